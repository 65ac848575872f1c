// Runs a libFuzzer entry point over every file of a corpus folder (or over
// the files named on the command line), so the normal test run replays the
// inputs the fuzzers found and kept. A path that does not exist, or a run
// that replays nothing, fails: a mistyped corpus path or an emptied corpus
// must not pass as a clean replay.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

static bool run_one(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", p.string().c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    return true;
}

int main(int argc, char **argv)
{
    size_t count = 0;
    int failures = 0;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder or input>...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            for (const auto &e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) {
                    if (run_one(e.path()))
                        ++count;
                    else
                        ++failures;
                }
        } else if (std::filesystem::is_regular_file(p, ec)) {
            if (run_one(p))
                ++count;
            else
                ++failures;
        } else {
            std::fprintf(stderr, "no such corpus or input: %s\n", argv[i]);
            ++failures;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    if (count == 0) {
        std::fprintf(stderr, "nothing replayed\n");
        return 1;
    }
    return failures ? 1 : 0;
}
