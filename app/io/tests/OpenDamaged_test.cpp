// File > Open of damaged project files: small HDF files with each byte in
// turn set to 0x00, 0xff and 0x7f go through the open path (project-file
// test, then the import). Each copy either opens or is refused with
// "Unable to import file"; none crashes, overruns or leaks (the sanitizer
// build runs this), since HDF4 sees only files that pass the structure
// check.
#include "ImportFixture.h"

#include "core/base/File.h"
#include "macro/project/HdfMacro.h"

// HDF4's FAIL and SUCCEED are gtest's macros too.
#include <hdf.h>
#undef FAIL
#undef SUCCEED

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::string read_bytes(const std::string &unix_path)
{
    std::ifstream in(unix_path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

class OpenDamaged : public ImportTest {
protected:
    // Opens every one-byte change of good; the numbers opened and refused.
    void sweep(const std::string &good, int *opened, int *refused)
    {
        *opened = *refused = 0;
        for (size_t i = 0; i < good.size(); ++i) {
            for (unsigned char v : {0x00, 0xff, 0x7f}) {
                if (static_cast<unsigned char>(good[i]) == v)
                    continue;
                std::string bad = good;
                bad[i] = static_cast<char>(v);
                std::string path = write_temp("sweep.hdf", bad);
                boxes.clear();
                int r = IMP_OpenFile(path.c_str(), HdfFile_OpenOwn);
                if (r == -1) {
                    ++*refused;
                    ASSERT_FALSE(boxes.empty()) << i << " " << int(v);
                    EXPECT_EQ("Unable to import file", boxes.back().text) << i << " " << int(v);
                    EXPECT_EQ(nullptr, Plan_ListHead()) << "nothing is created";
                } else {
                    ++*opened;   // the record ran (a changed line may have failed with its own box)
                }
                close_all_plans();
            }
        }
    }
};

// The fuzz corpus's project file holds a Vdata (so it is imported, and the
// V interface reads its header) besides its record and notes.
TEST_F(OpenDamaged, ProjectFileWithAVdata)
{
    const std::string good = read_bytes(VP_APP_DIR "/macro/fuzz/hdf_macro_fuzz/project.hdf");
    ASSERT_EQ(386u, good.size());
    EXPECT_EQ(-1, IMP_OpenFile(write_temp("sweep.hdf", good).c_str(), HdfFile_OpenOwn));
    int opened = 0, refused = 0;
    sweep(good, &opened, &refused);
    EXPECT_GT(refused, 0);

    // The reproducer: the version element's length made negative.
    std::string bad = good;
    bad[0x12] = static_cast<char>(0xff);
    boxes.clear();
    EXPECT_EQ(-1, IMP_OpenFile(write_temp("sweep.hdf", bad).c_str(), HdfFile_OpenOwn));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ("Unable to import file", boxes.back().text);
}

// A project file of the program's own (record only), which opens.
TEST_F(OpenDamaged, OwnProjectFile)
{
    std::string windows = write_temp("own.hdf", "");
    char unix_path[512];
    ASSERT_EQ(1, FILE_NativePath(windows.c_str(), unix_path, sizeof unix_path));
    int32 fid = Hopen(unix_path, DFACC_CREATE, 0);
    ASSERT_NE(-1, fid);
    const char record[] = "*\n* # Veltrix 3.1\nq = 1\n";
    ASSERT_NE(-1, Hputelement(fid, HDF_TAG_STARTUP, Hnewref(fid), reinterpret_cast<const uint8 *>(record),
                              static_cast<int32>(std::strlen(record))));
    ASSERT_NE(-1, Hclose(fid));
    const std::string good = read_bytes(unix_path);
    ASSERT_EQ(0, IMP_OpenFile(windows.c_str(), HdfFile_OpenOwn));
    EXPECT_TRUE(boxes.empty());
    int opened = 0, refused = 0;
    sweep(good, &opened, &refused);
    EXPECT_GT(refused, 0);
    EXPECT_GT(opened, 0);
}
