// Benchmark of kriging (run by hand, not by ctest):
//   krig_bench [samples [grid [runs [global_samples]]]]
// (KRIG_BENCH_DIGEST set in the environment prints a digest of each result.)
// kriges `samples` (5000) scattered samples onto a grid x grid (200 x 200)
// grid with variances, as the column import and the kriging fill call
// krige_grid, beside R's gstat krige on the same samples in the same run:
//   1. 30 desired samples per block against gstat's nmax = 30 (spherical);
//   2. one window holding every sample (desired >= samples) against gstat's
//      global neighbourhood, spherical (range 0.3) and linear (range 1.5,
//      beyond every distance, since gstat's linear model has no sill), on `global_samples`
//      (1000) samples, with the largest differences of the predictions and
//      variances (global_samples 0 leaves these out).
// Ours runs on the number of workers the programs use by default
// (KrigThreads_DefaultWorkers; KRIG_BENCH_WORKERS set in the environment
// takes another), printed in the heading. Each side's time is the median of `runs` (3) calls of the kriging routine
// alone (reading the samples is left out on both sides). Without Rscript
// and gstat (Debian r-cran-gstat) only our times are printed; with
// --install-peer the bench installs r-cran-gstat through apt-get first;
// KRIG_BENCH_NO_PEER set in the environment leaves the peer out.
#include "macro/numerics/Krig.h"
#include "macro/numerics/KrigThreads.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

struct Samples {
    std::vector<float> v, x, y;
};

Samples make_samples(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(0, 1);
    Samples s;
    for (int i = 0; i < n; ++i) {
        const float x = u(gen), y = u(gen);
        s.x.push_back(x);
        s.y.push_back(y);
        s.v.push_back(std::sin(6 * x) + y + 0.1f * u(gen));
    }
    return s;
}

void write_f32(const std::string &path, const std::vector<float> &v)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(v.data(), sizeof(float), v.size(), f) != v.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
}

double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

struct Ours {
    double seconds;
    std::vector<float> est, var;
};

Ours run_ours(const Samples &s, int grid, int desired, int model, double range, int runs)
{
    std::vector<float> scale(static_cast<size_t>(grid));
    for (int i = 0; i < grid; ++i)
        scale[static_cast<size_t>(i)] = grid > 1 ? static_cast<float>(i) / (grid - 1) : 0.0f;
    Ours o;
    o.est.resize(static_cast<size_t>(grid) * grid);
    o.var.resize(o.est.size());
    KrigParams p = {};
    p.model = model;
    p.sample_count = static_cast<int>(s.v.size());
    p.system_size = p.sample_count + 1;
    p.desired = desired;
    p.nugget = 0.1;
    p.sill = 1.0;
    p.col_range = p.row_range = range;
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        KrigGrid g = {};
        g.nx = g.ny = grid;
        g.nz = 1;
        g.xscale = g.yscale = scale.data();
        g.values = o.est.data();
        g.variances = o.var.data();
        const auto t0 = std::chrono::steady_clock::now();
        const int result = krige_grid(&g, &p, s.v.data(), s.x.data(), s.y.data(), nullptr);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (result != KRIG_DONE) {
            std::fprintf(stderr, "krige_grid returned %d\n", result);
            std::exit(1);
        }
    }
    o.seconds = median(times);
    if (std::getenv("KRIG_BENCH_DIGEST")) {
        // A digest of the results' bytes, to compare builds.
        uint64_t h = 1469598103934665603ull;
        for (const std::vector<float> *v : {&o.est, &o.var})
            for (float f : *v) {
                uint32_t u;
                std::memcpy(&u, &f, sizeof u);
                h = (h ^ u) * 1099511628211ull;
            }
        std::printf("  (results digest %016llx)\n", static_cast<unsigned long long>(h));
    }
    return o;
}

bool have_gstat()
{
    if (std::getenv("KRIG_BENCH_NO_PEER"))
        return false;
    return std::system("Rscript -e 'suppressMessages(library(gstat))' >/dev/null 2>&1") == 0;
}

// gstat's median time, or a negative value when it failed; fills pred/var.
double run_gstat(const std::string &dir, const Samples &s, int grid, const char *model, double range, int nmax,
                 int runs, std::vector<double> *out)
{
    std::vector<float> triples, scale(static_cast<size_t>(grid));
    for (size_t i = 0; i < s.v.size(); ++i)
        triples.insert(triples.end(), {s.v[i], s.x[i], s.y[i]});
    for (int i = 0; i < grid; ++i)
        scale[static_cast<size_t>(i)] = grid > 1 ? static_cast<float>(i) / (grid - 1) : 0.0f;
    write_f32(dir + "/s", triples);
    write_f32(dir + "/g", scale);
    const std::string cmd = "Rscript " VP_BENCH_DIR "/krig_gstat.R " + dir + "/s " + dir + "/g " + dir + "/g " + model +
                            " 0.1 1 " + std::to_string(range) + " " + std::to_string(nmax) + " " + std::to_string(runs) + " " + dir + "/o";
    FILE *p = popen(cmd.c_str(), "r");
    double t = -1;
    if (!p || std::fscanf(p, "%lf", &t) != 1)
        t = -1;
    if (p)
        pclose(p);
    out->clear();
    if (FILE *f = std::fopen((dir + "/o").c_str(), "rb")) {
        double d;
        while (std::fread(&d, sizeof d, 1, f) == 1)
            out->push_back(d);
        std::fclose(f);
    }
    return t;
}

void ratio(const char *what, double ours, double peer)
{
    if (peer <= 0) {
        std::printf("  %-44s ours %8.3f s\n", what, ours);
        return;
    }
    const double r = peer / ours;
    std::printf("  %-44s ours %8.3f s, gstat %8.3f s: %.1f times %s than gstat\n", what, ours, peer,
                r >= 1 ? r : 1 / r, r >= 1 ? "faster" : "slower");
}

} // namespace

int main(int argc, char **argv)
{
    int a = 1;
    if (a < argc && std::strcmp(argv[a], "--install-peer") == 0) {
        ++a;
        if (!have_gstat() &&
            std::system("apt-get install -y --no-install-recommends r-cran-gstat >/dev/null") != 0)
            std::fprintf(stderr, "could not install r-cran-gstat\n");
    }
    const int n = a < argc ? std::atoi(argv[a++]) : 5000;
    const int grid = a < argc ? std::atoi(argv[a++]) : 200;
    const int runs = a < argc ? std::max(1, std::atoi(argv[a++])) : 3;
    const int nglobal = a < argc ? std::atoi(argv[a++]) : 1000;
    char tmpl[] = "/tmp/krig_bench_XXXXXX";
    const char *dir = mkdtemp(tmpl);
    if (!dir)
        return 1;
    const bool peer = have_gstat();
    if (!peer)
        std::printf("Rscript with gstat not found (Debian r-cran-gstat): our times only\n");
    int workers = KrigThreads_DefaultWorkers();
    if (const char *w = std::getenv("KRIG_BENCH_WORKERS"))
        workers = std::max(1, std::atoi(w));
    KrigThreads_Install(workers);
    std::printf("kriging onto %d x %d cells with variances, spherical unless told; median of %d runs; ours on %d "
                "worker%s%s\n",
                grid, grid, runs, workers, workers == 1 ? "" : "s",
                std::getenv("KRIG_BENCH_WORKERS") ? "" : " (the programs' default)");
    std::vector<double> ref;
    const Samples local = make_samples(n, 1);
    const Ours o1 = run_ours(local, grid, 30, 1, 0.3, runs);
    const double g1 = peer ? run_gstat(dir, local, grid, "Sph", 0.3, 30, runs, &ref) : -1;
    ratio((std::to_string(n) + " samples, 30 desired vs nmax = 30").c_str(), o1.seconds, g1);
    const Samples global = make_samples(nglobal, 2);
    for (int model : {1, 0}) {
        if (nglobal < 1)
            break;
        // gstat's linear model has no sill (it grows on beyond its range):
        // with a range beyond every distance of the unit square the two
        // models are the same.
        const double range = model ? 0.3 : 1.5;
        const Ours o = run_ours(global, grid, nglobal, model, range, runs);
        const double g = peer ? run_gstat(dir, global, grid, model ? "Sph" : "Lin", range, 0, runs, &ref) : -1;
        ratio((std::to_string(nglobal) + " samples, one window vs global, " + (model ? "spherical" : "linear")).c_str(),
              o.seconds, g);
        if (peer && ref.size() == 2 * o.est.size()) {
            double de = 0, dv = 0;
            for (size_t i = 0; i < o.est.size(); ++i) {
                de = std::fmax(de, std::fabs(ref[2 * i] - o.est[i]));
                dv = std::fmax(dv, std::fabs(ref[2 * i + 1] - o.var[i]));
            }
            std::printf("  %-44s largest difference: predictions %.2e, variances %.2e\n", "", de, dv);
        }
    }
    std::string rm = std::string("rm -rf ") + dir;
    std::system(rm.c_str());
    return 0;
}
