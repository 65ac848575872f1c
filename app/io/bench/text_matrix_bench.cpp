// Times the text-matrix reader on a large generated file and compares it
// with numpy.loadtxt of the same file (when a Python with numpy is found:
// $VP_PYTHON, python3, /usr/bin/python3 are tried in turn).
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

// Runs numpy.loadtxt on path under python; the seconds it took, or -1.
static double numpy_time(const std::string &python, const std::string &path)
{
    std::string cmd = python +
                      " -c \"import sys,time,numpy; t=time.perf_counter(); "
                      "a=numpy.loadtxt(sys.argv[1],dtype='f4'); "
                      "print(time.perf_counter()-t, a.shape[1], a.shape[0])\" '" + path + "' 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return -1;
    double t = -1;
    int cols = 0, rows = 0;
    if (std::fscanf(p, "%lf %d %d", &t, &cols, &rows) != 3)
        t = -1;
    pclose(p);
    return t;
}

int main(int argc, char **argv)
{
    int cols = argc > 1 ? std::atoi(argv[1]) : 2000;
    int rows = argc > 2 ? std::atoi(argv[2]) : 2000;
    if (cols < 1 || rows < 1)
        return 1;
    const char *tmp = std::getenv("TMPDIR");
    std::string unix_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/vp_text_matrix_bench.txt";

    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> dist(-1000.0f, 1000.0f);
    FILE *f = std::fopen(unix_path.c_str(), "w");
    if (!f)
        return 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            std::fprintf(f, "%.6g%c", dist(rng), c + 1 == cols ? '\n' : ' ');
    long bytes = std::ftell(f);
    std::fclose(f);

    ImportHost host = {};
    host.busy = [] { return 0; };
    IMP_SetHost(&host);
    ImportRequest r;
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.path, sizeof r.path, "%s", unix_path.c_str());
    r.file_type = IMP_TYPE_TEXT_MATRIX;
    r.x = cols;
    r.y = rows;
    r.z = 1;
    r.slices_wanted = 1;
    r.non_interactive = 1;

    auto t0 = std::chrono::steady_clock::now();
    ImportJob *job = IMP_NewJob();
    std::snprintf(job->path, sizeof job->path, "%s", r.path);
    int result = IMP_ReadTextKinds(job, &r);
    double ours = seconds_since(t0);
    IMP_FreeJob(job);
    if (result != 0)
        return 1;

    std::printf("text matrix %d x %d (%ld bytes)\n", cols, rows, bytes);
    std::printf("  IMP_ReadTextKinds (read, normalise, scan): %.3f s\n", ours);
    double theirs = -1;
    const char *env = std::getenv("VP_PYTHON");
    for (std::string py : {std::string(env ? env : ""), std::string("python3"), std::string("/usr/bin/python3")}) {
        if (py.empty())
            continue;
        theirs = numpy_time(py, unix_path);
        if (theirs >= 0)
            break;
    }
    if (theirs >= 0)
        std::printf("  numpy.loadtxt(dtype='f4'):                 %.3f s  (%.1fx)\n", theirs, theirs / ours);
    else
        std::printf("  numpy.loadtxt: no Python with numpy found\n");
    std::remove(unix_path.c_str());
    return 0;
}
