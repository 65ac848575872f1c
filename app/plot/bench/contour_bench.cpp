// Times the contour search of a random field (1000 x 1000 by default, 10
// levels) against contourpy's serial algorithm on the same field and levels,
// run in the same benchmark (the Debian python: $VP_PYTHON, else
// /usr/bin/python3), and the drawing of the found lines plain, smoothed and
// dashed (the point generation, into a sink that only sums the points).
// Both searches are timed after their start-up, as means over the same
// number of repeats; each prints its vertices per second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/contour/ContLevels.h"
#include "plot/contour/ContPath.h"
#include "plot/contour/ContSearch.h"
#include "plot/contour/ContState.h"

using Clock = std::chrono::steady_clock;

static double seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

static long g_sum = 0;
static unsigned long long g_hash = 1469598103934665603ull;   // FNV-1a over every call and point

static void mix(unsigned long long v)
{
    // Xor before multiply makes the result depend on order, so the same points drawn in another
    // sequence give another fingerprint, which g_sum would not show.
    g_hash = (g_hash ^ v) * 1099511628211ull;
}

static void sum(void *, const ContPixel *p, int n)
{
    // Hashing the count first makes piece boundaries matter: one call with four points differs
    // from two calls with two.
    mix(unsigned(n));
    for (int i = 0; i < n; ++i) {
        g_sum += p[i].x + p[i].y;
        // Packs both coordinates into one value in which they are not interchangeable: (1, 2)
        // gives 65601 and (2, 1) gives 131199.
        mix(unsigned(p[i].x) * 65599ull + unsigned(p[i].y));
    }
}

static long vertices(const ContourState *cs)
{
    long n = 0;
    for (const ContourLine *l = cs->lines; l; l = l->next)
        n += l->length;
    return n;
}

// Puts each level at the head, so the list runs opposite to the vector, from 94.5 down to 4.5. The
// nodes belong to cs until main calls Cont_FreeLevels.
static void add_levels(ContourState *cs, const std::vector<float> &levels)
{
    for (float v : levels) {
        auto *l = static_cast<ContourLevel *>(std::calloc(1, sizeof(ContourLevel)));
        l->value = v;
        l->pending = 1;
        l->next = cs->levels;
        cs->levels = l;
    }
}

int main(int argc, char **argv)
{
    int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
    // atoi returns 0 for text that is not a number, so such arguments end here too. A grid needs
    // two points a side to have a cell.
    if (n < 2 || repeats < 1)
        return 2;
    // The fixed seed repeats the same field on each run with the same standard library, which
    // keeps timings and fingerprints comparable.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(0, 100);
    // The cast comes before the multiplication, so a large n does not overflow int.
    std::vector<float> v(static_cast<size_t>(n) * n), scale(static_cast<size_t>(n));
    for (float &x : v)
        x = u(rng);
    for (int i = 0; i < n; ++i)
        scale[size_t(i)] = float(i);
    std::vector<float> levels;
    for (int i = 0; i < 10; ++i)
        levels.push_back(4.5f + 10 * i);

    // The grid is square with points at 0 to n - 1, so one scale array serves both axes.
    ContGrid g{v.data(), scale.data(), scale.data(), n, n};
    ContourState cs{};
    double search = 0;
    long verts = 0, lines = 0;
    for (int r = 0; r < repeats; ++r) {
        Cont_FreeLines(&cs);
        Cont_FreeLevels(&cs);
        add_levels(&cs, levels);
        // The clock starts after the old lines are freed and the levels rebuilt, so only the
        // search is timed.
        auto t0 = Clock::now();
        Cont_SearchGrid(&cs, &g);
        search += seconds(t0);
    }
    search /= repeats;
    // Each repeat frees the lines of the one before, so these counts describe one search, not the
    // sum of all.
    verts = vertices(&cs);
    for (const ContourLine *l = cs.lines; l; l = l->next)
        ++lines;

    // The drawing's point generation on a 1000 x 1000 pixel image.
    Plan plan;
    std::memset(&plan, 0, sizeof plan);
    plan.contour = &cs;
    plan.image_w = plan.image_h = 1000;
    // The window reaches half a cell beyond the outer points. With n = 1000 it spans -0.5 to
    // 999.5, one cell per pixel of the image.
    cs.window[0] = cs.window[1] = -0.5f;
    cs.window[2] = cs.window[3] = n - 0.5f;
    cs.dash_length = 5;
    cs.dash_split = 1000;   // every level dashed
    ContSink sink{nullptr, sum};
    // Each repeat feeds the same hash, so a fingerprint depends on the repeat count as well as on
    // n; compare only runs with equal arguments. The timing includes the sink's summing and
    // hashing.
    auto draw = [&](int smoothed, int dashed) {
        cs.smoothed = smoothed;
        cs.dashed = dashed;
        double t = 0;
        for (int r = 0; r < repeats; ++r) {
            auto t0 = Clock::now();
            for (const ContourLine *l = cs.lines; l; l = l->next)
                Cont_DrawLine(&plan, l, &sink);
            t += seconds(t0);
        }
        return t / repeats;
    };
    double plain = draw(0, 0);
    unsigned long long plain_hash = g_hash;
    // Restarts the hash so that the second fingerprint stands alone. g_sum is not reset, so the
    // printed checksum covers both drawings.
    g_hash = 1469598103934665603ull;
    double smooth_dash = draw(1, 1);
    unsigned long long smooth_dash_hash = g_hash;

    // contourpy's serial algorithm on the same field and levels.
    const char *tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/contour_bench_field.bin";
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 1;
    // Writes bare floats with no header; the script reads them as little-endian and takes the
    // shape from n.
    std::fwrite(v.data(), sizeof(float), v.size(), f);
    std::fclose(f);
    std::string levels_arg;
    // The levels are joined without spaces to stay one shell argument. std::to_string writes six
    // decimals, which is exact for values such as 4.5.
    for (float l : levels)
        levels_arg += (levels_arg.empty() ? "" : ",") + std::to_string(l);
    const char *py = std::getenv("VP_PYTHON");
    // The shell passes the script in double quotes, so the Python code uses only single quotes.
    // With -c, sys.argv[1] to [4] are the path, n, the repeats and the levels. Loading and
    // widening the field happen before the timer starts, and the vertex total comes from the last
    // repeat.
    std::string cmd = std::string(py && *py ? py : "/usr/bin/python3") + " -c \"\n"
                      "import sys, time, numpy as np, contourpy\n"
                      "n, reps = int(sys.argv[2]), int(sys.argv[3])\n"
                      "z = np.fromfile(sys.argv[1], dtype='<f4').reshape(n, n).astype(np.float64)\n"
                      "levels = [float(x) for x in sys.argv[4].split(',')]\n"
                      "total = 0.0\n"
                      "for r in range(reps):\n"
                      "    t = time.perf_counter()\n"
                      "    gen = contourpy.contour_generator(z=z, name='serial', corner_mask=False)\n"
                      "    out = [gen.lines(l) for l in levels]\n"
                      "    total += time.perf_counter() - t\n"
                      "print(total / reps, sum(len(a) for o in out for a in o))\n"
                      "\" " + path + " " + std::to_string(n) + " " + std::to_string(repeats) + " " + levels_arg;
    double peer = 0;
    long peer_verts = 0;
    if (FILE *p = popen(cmd.c_str(), "r")) {
        // If Python or contourpy cannot run, the two numbers are missing and a peer of 0 selects
        // the "not run" message below.
        if (std::fscanf(p, "%lf %ld", &peer, &peer_verts) != 2)
            peer = 0;
        pclose(p);
    }
    // pclose has waited for the script by now, so the field file is no longer needed.
    std::remove(path.c_str());

    std::printf("contour search of a %d x %d random field at 10 levels, mean of %d runs\n", n, n, repeats);
    std::printf("  velplot3 search:    %8.1f ms  %9ld vertices in %ld lines  %6.2f M vertices/s\n", search * 1e3, verts,
                lines, verts / search / 1e6);
    if (peer > 0) {
        std::printf("  contourpy serial:   %8.1f ms  %9ld vertices             %6.2f M vertices/s\n", peer * 1e3,
                    peer_verts, peer_verts / peer / 1e6);
        // Below 1 the ratio is inverted so that the printed factor is at least 1: 0.5 prints as
        // 2.00 times slower.
        double ratio = peer / search;
        std::printf("  the search is %.2f times %s than contourpy serial\n", ratio >= 1 ? ratio : 1 / ratio,
                    ratio >= 1 ? "faster" : "slower");
    } else {
        std::printf("  contourpy serial: not run (python3-contourpy from scripts/deps.sh)\n");
    }
    std::printf("  drawing, plain:             %8.1f ms\n", plain * 1e3);
    std::printf("  drawing, smoothed + dashed: %8.1f ms (%.2f times the search)\n", smooth_dash * 1e3,
                smooth_dash / search);
    // The fingerprints of the drawn pieces: equal across builds when the
    // drawing's output is unchanged.
    std::printf("  (checksum %ld, pieces plain %016llx, smoothed + dashed %016llx)\n", g_sum, plain_hash,
                smooth_dash_hash);
    // Frees what the last repeat left; the drawings above still needed these lines.
    Cont_FreeLines(&cs);
    Cont_FreeLevels(&cs);
    return 0;
}
