// Times the raw binary and HDF readers the way File > Open runs them (the
// engine's identification, record scan and read, then the conversion of the
// array into dataset values) on a 4000 x 4000 float32 raw file and a
// 4000 x 4000 float32 HDF data set, beside numpy.fromfile and pyhdf's
// SD(...).select(...).get() on the same files in the same run. The runs
// alternate in rounds of five, ours then the peer's, each side reading its
// file once untimed per round (so both find it in the page cache); the
// medians of every run are printed, and the ratio is the median of the
// rounds' ratios, so a drift of the machine's speed hits both sides alike.
//   readers_bench [runs [side]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "core/model/Dataset.h"
#include "core/symbols/Sym.h"
#include "io/import/Import.h"

static const int kSide = 4000;

static double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

static std::string python()
{
    const char *env = std::getenv("VP_PYTHON");
    return env && *env ? env : "/usr/bin/python3";
}

// One File > Open of path as type (0: identify); the seconds, or -1.
static double open_once(const std::string &path, int type, int side)
{
    const double t0 = now();
    ImportRequest r;
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.path, sizeof r.path, "%s", path.c_str());
    r.file_type = uint32_t(type);
    r.x = r.y = side;
    r.z = 1;
    r.num_type = NT_FLOAT;
    r.slices_wanted = 1;
    r.non_interactive = 1;
    r.record = 1;
    ImportJob *job = IMP_NewJob();
    std::snprintf(job->path, sizeof job->path, "%s", r.path);
    int result = type == 0 ? IMP_Identify(job, &r) : (job->file_type = r.file_type, 0);
    if (result == 0)
        result = IMP_ScanRecords(job, &r);
    if (result == 0 && r.records_found > 0)
        result = IMP_SelectRecord(job, &r);
    IMP_Find3D(job, &r);
    if (result == 0)
        result = IMP_ReadByType(job, &r);
    // The dataset the engine makes of the array (without its window).
    ImportedArray *a = result == 0 ? IMP_NthArray(job, 1) : nullptr;
    Dataset *d = a && a->x == side && a->y == side ? new_dataset("bench", a->x, a->y) : nullptr;
    if (d)
        IMP_ArrayToDataset(d, a);
    IMP_FreeJob(job);
    const bool ok = d && d->values[1] == (d->values[0] + 1 == 500 ? -500 : d->values[0] + 1);
    if (d)
        Dataset_Release(d);   // timed, as the peer's array is freed inside its timing
    const double t = now() - t0;
    return ok ? t : -1;
}

// The seconds of each of the peer's runs, printed by python after one
// untimed read; false when the peer cannot run.
static bool peer(const std::string &code, const std::string &path, int runs, std::vector<double> *out)
{
    const std::string cmd = python() + " -c \"import sys,time\n" + code +
                            "\nrd(sys.argv[1])\nfor i in range(int(sys.argv[2])):\n t=time.perf_counter(); rd(sys.argv[1]); "
                            "print(time.perf_counter()-t)\" '" + path + "' " + std::to_string(runs) + " 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    int got = 0;
    double t;
    while (got < runs && std::fscanf(p, "%lf", &t) == 1) {
        out->push_back(t);
        ++got;
    }
    pclose(p);
    return got == runs;
}

static double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Our runs of path as type beside the peer's, in alternating rounds; prints
// both medians and the median of the rounds' ratios.
static void compare(const char *what, const std::string &path, int type, int side, int runs, const char *peer_name,
                    const std::string &peer_code)
{
    enum { ROUND = 5 };
    std::vector<double> ours, theirs, ratios;
    bool peer_ok = true;
    for (int done = 0; done < runs;) {
        const int n = std::min(int(ROUND), runs - done);
        if (open_once(path, type, side) < 0) {   // the untimed first read
            std::printf("%s\n  the reader failed\n", what);
            return;
        }
        std::vector<double> mine, peers;
        for (int i = 0; i < n; ++i) {
            const double t = open_once(path, type, side);
            if (t < 0) {
                std::printf("%s\n  the reader failed\n", what);
                return;
            }
            mine.push_back(t);
        }
        if (peer_ok && peer(peer_code, path, n, &peers)) {
            ratios.push_back(median(mine) / median(peers));
            theirs.insert(theirs.end(), peers.begin(), peers.end());
        } else {
            peer_ok = false;
        }
        ours.insert(ours.end(), mine.begin(), mine.end());
        done += n;
    }
    std::printf("%s\n  reader as File > Open runs it: %.4f s (median)\n", what, median(ours));
    if (!peer_ok) {
        std::printf("  %s: not available\n", peer_name);
        return;
    }
    std::printf("  %s: %.4f s (median)\n", peer_name, median(theirs));
    const double r = median(ratios);
    if (r <= 1)
        std::printf("  -> %.2f times faster than %s (median of %zu rounds)\n", 1 / r, peer_name, ratios.size());
    else
        std::printf("  -> %.2f times slower than %s (median of %zu rounds)\n", r, peer_name, ratios.size());
}

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 25;
    const int side = argc > 2 ? std::atoi(argv[2]) : kSide;
    if (runs < 1 || side < 1)
        return 1;
    ImportHost host = {};
    host.busy = [] { return 0; };
    IMP_SetHost(&host);
    if (Sym_Init("Z:\\prog") != 0)
        return 1;
    const char *tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp && *tmp ? tmp : P_tmpdir);
    const std::string raw = dir + "/vp_readers_bench.f32", hdf = dir + "/vp_readers_bench.hdf";
    // The files: numpy writes the raw floats, pyhdf the data set.
    const std::string make = python() + " -c \"import sys,numpy as np\nfrom pyhdf.SD import SD,SDC\n"
                             "n=int(sys.argv[3]); a=(np.arange(n*n,dtype=np.float32)%1000-500).reshape(n,n)\n"
                             "a.tofile(sys.argv[1])\nsd=SD(sys.argv[2],SDC.WRITE|SDC.CREATE|SDC.TRUNC)\n"
                             "s=sd.create('bench',SDC.FLOAT32,(n,n)); s[:]=a; s.endaccess(); sd.end()\" '" +
                             raw + "' '" + hdf + "' " + std::to_string(side);
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "cannot make the files (needs python3-numpy and python3-hdf4)\n");
        return 1;
    }
    char what[128];
    std::snprintf(what, sizeof what, "raw float32 %d x %d, %d runs", side, side, runs);
    compare(what, raw, IMP_TYPE_BIN_MATRIX, side, runs, "numpy.fromfile",
            "import numpy\nrd=lambda p: numpy.fromfile(p, dtype='<f4')");
    std::snprintf(what, sizeof what, "HDF data set float32 %d x %d, %d runs", side, side, runs);
    compare(what, hdf, 0, side, runs, "pyhdf SD(path).select(0).get()",
            "from pyhdf.SD import SD\ndef rd(p):\n s=SD(p); d=s.select(0).get(); s.end()");
    std::remove(raw.c_str());
    std::remove(hdf.c_str());
    return 0;
}
