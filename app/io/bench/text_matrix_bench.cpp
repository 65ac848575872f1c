// Times the text import as File > Open runs it (identification with its
// dimension scan, then the reader of the estimated layout) on a text file,
// and numpy.loadtxt and pandas.read_csv on the same file in the same run.
//
//   text_matrix_bench [-n runs] [file | columns rows]
//
// Without a file a columns x rows matrix of random "%.7g" values (4000 x
// 4000 by default) is written to $TMPDIR and removed afterwards. Every
// reader is timed inside its own process around the read alone; the
// figures are means over the runs (5 by default). Peak memory is the growth
// of the maximum resident size over the first read.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "io/import/Import.h"
#include "io/text/ImportText.h"

static double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

static double max_rss_bytes()
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) * 1024.0;
}

static bool write_matrix(const std::string &path, int cols, int rows)
{
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> dist(-1000.0f, 1000.0f);
    FILE *f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            std::fprintf(f, "%.7g%c", dist(rng), c + 1 == cols ? '\n' : ' ');
    return std::fclose(f) == 0;
}

struct Result {
    double seconds = -1, peak = 0;
    int cols = 0, rows = 0;
    int skip = 0;
    bool comma = false;
};

// One import as File > Open does it: the job, identification (whole-file
// dimension scan), the reader. False when any step fails.
static bool import_once(const std::string &path, Result *out)
{
    ImportRequest r;
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.path, sizeof r.path, "%s", path.c_str());
    r.delimiter = DELIM_TAB_SPACE;
    r.slices_wanted = 1;
    ImportJob *job = IMP_NewJob();
    if (!job)
        return false;
    std::snprintf(job->path, sizeof job->path, "%s", path.c_str());
    // 1: a text file whose estimate the format dialog would show; taken as is.
    bool ok = IMP_Identify(job, &r) >= 0 && IMP_ReadByType(job, &r) == 0 && job->array && job->array->data;
    if (ok) {
        out->cols = job->array->x;
        out->rows = job->array->y;
        out->skip = r.skip;
    }
    IMP_FreeJob(job);
    return ok;
}

// Runs text_peers.py for peer; false when no Python with it answers.
static bool peer_time(const char *peer, const std::string &path, int runs, const Result &ours, Result *out)
{
    const char *env = std::getenv("VP_PYTHON");
    std::string python = env && *env ? env : "/usr/bin/python3";
    std::string cmd = python + " '" VP_BENCH_DIR "/text_peers.py' " + peer + " '" + path + "' " +
                      std::to_string(runs) + " " + std::to_string(ours.skip) + (ours.comma ? " comma" : " ws") +
                      " 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    bool ok = std::fscanf(p, "%lf %lf %d %d", &out->seconds, &out->peak, &out->cols, &out->rows) == 4;
    pclose(p);
    return ok;
}

static void compare(const char *peer, const Result &ours, const Result &theirs)
{
    if (theirs.seconds <= 0 || ours.seconds <= 0)
        return;
    double ratio = theirs.seconds / ours.seconds;
    if (ratio >= 1)
        std::printf("  velplot3 is %.2f times faster than %s\n", ratio, peer);
    else
        std::printf("  velplot3 is %.2f times slower than %s\n", 1 / ratio, peer);
}

int main(int argc, char **argv)
{
    int runs = 5;
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "-n") == 0) {
        runs = std::atoi(argv[arg + 1]);
        arg += 2;
    }
    if (runs < 1)
        runs = 1;
    std::string path;
    bool generated = false;
    int cols = 4000, rows = 4000;
    if (arg < argc && argc - arg == 1) {
        path = argv[arg];
    } else {
        if (arg + 1 < argc) {
            cols = std::atoi(argv[arg]);
            rows = std::atoi(argv[arg + 1]);
        }
        if (cols < 1 || rows < 1)
            return 1;
        const char *tmp = std::getenv("TMPDIR");
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/vp_text_matrix_bench.txt";
        if (!write_matrix(path, cols, rows)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        generated = true;
    }
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    char head[4096] = {0};
    size_t got = std::fread(head, 1, sizeof head - 1, f);
    std::fseek(f, 0, SEEK_END);
    long bytes = std::ftell(f);
    std::fclose(f);

    ImportHost host = {};
    host.busy = [] { return 0; };
    IMP_SetHost(&host);

    Result ours;
    ours.comma = std::memchr(head, ',', got) != nullptr;
    double base = max_rss_bytes();
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        if (!import_once(path, &ours)) {
            std::fprintf(stderr, "the import of %s failed\n", path.c_str());
            return 1;
        }
        total += seconds_since(t0);
        if (i == 0)
            ours.peak = max_rss_bytes() - base;
    }
    ours.seconds = total / runs;
    double array = 4.0 * ours.cols * ours.rows;

    std::printf("%s: %ld bytes, %d x %d values, mean of %d runs each\n", generated ? "generated \"%.7g\" matrix" : path.c_str(),
                bytes, ours.cols, ours.rows, runs);
    std::printf("  velplot3 (identify with dimension scan + read): %.3f s, peak memory %.1f MB = %.2f times the %.1f MB array\n",
                ours.seconds, ours.peak / 1e6, ours.peak / array, array / 1e6);
    Result np, pd;
    if (peer_time("numpy", path, runs, ours, &np))
        std::printf("  numpy.loadtxt(dtype=float32):                   %.3f s, peak memory %.1f MB (%d x %d)\n", np.seconds,
                    np.peak / 1e6, np.cols, np.rows);
    else
        std::printf("  numpy.loadtxt: no Python with numpy answered\n");
    if (peer_time("pandas", path, runs, ours, &pd))
        std::printf("  pandas.read_csv(dtype=float32):                 %.3f s, peak memory %.1f MB (%d x %d)\n", pd.seconds,
                    pd.peak / 1e6, pd.cols, pd.rows);
    else
        std::printf("  pandas.read_csv: no Python with pandas answered\n");
    compare("numpy.loadtxt", ours, np);
    compare("pandas.read_csv", ours, pd);
    if (generated)
        std::remove(path.c_str());
    return 0;
}
