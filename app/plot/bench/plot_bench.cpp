// Times the raster and interpolated image fills with their axes against
// matplotlib's imshow + savefig (Agg) of the same array, run in the same
// benchmark on the same data (the Debian python: $VP_PYTHON, else
// /usr/bin/python3). Both sides are timed after their start-up (our
// symbol table, python's imports and the first figure), as medians of the
// same number of repeats.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/axes/AxisLayout.h"
#include "plot/create/PlotSetup.h"
#include "plot/raster/Raster.h"
#include "plot/tests/PlotRecord.h"
#include "core/prefs/Prefs.h"
#include "macro/lang/Macro.h"

// Takes the vector by value, so the sort leaves the caller's order alone. An even count gives the
// upper of the two middle values (the third of four) rather than their mean, and an empty vector
// gives 0.
static double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One paint's computation as the window does it: the fill, then the layout
// of every decoration.
static double time_once(Plan *plan, int (*fill)(Plan *))
{
    // The steady clock cannot be set back, so a change of the system time during a run does not
    // spoil a sample.
    auto t0 = std::chrono::steady_clock::now();
    // Raised again before every fill, so each repeat starts with the same flag whatever the
    // previous one left there.
    plan->recompute = 1;
    fill(plan);
    AxisOps ops;
    AXIS_LayoutAll(plan, 1, &ops);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// matplotlib medians (nearest png, bilinear png, nearest raw) in seconds,
// or empty when python cannot run them.
static std::vector<double> matplotlib_times(const std::string &python, const std::string &path, int size,
                                            int repeats)
{
    // With -c, sys.argv[0] is "-c" itself, so the path, size and repeats are arguments 1 to 3. For
    // n = 1000 the figure is 12 inches at 100 dpi, 1200 pixels, and the axes are requested at
    // 10/12 of that, one pixel per value before the colour bar takes its room. The lone once()
    // call absorbs the first figure's cost. A file that is not n * n floats makes reshape fail, so
    // nothing is printed.
    std::string script =
        "import sys, io, time, statistics\n"
        "import numpy as np, matplotlib\n"
        "matplotlib.use('Agg')\n"
        "import matplotlib.pyplot as plt\n"
        "n, reps = int(sys.argv[2]), int(sys.argv[3])\n"
        "a = np.fromfile(sys.argv[1], dtype='<f4').reshape(n, n)\n"
        "def once(interp, fmt):\n"
        "    t = time.perf_counter()\n"
        "    fig = plt.figure(figsize=(n / 100 + 2, n / 100 + 2), dpi=100)\n"
        "    ax = fig.add_axes([0.1, 0.1, n / 100 / (n / 100 + 2), n / 100 / (n / 100 + 2)])\n"
        "    im = ax.imshow(a, interpolation=interp, cmap='jet')\n"
        "    fig.colorbar(im)\n"
        "    fig.savefig(io.BytesIO(), format=fmt)\n"
        "    plt.close(fig)\n"
        "    return time.perf_counter() - t\n"
        "once('nearest', 'png')\n"
        "print(*[statistics.median(once(i, f) for _ in range(reps))\n"
        "        for i, f in (('nearest', 'png'), ('bilinear', 'png'), ('nearest', 'raw'))])\n";
    // The shell does not parse the result of a quoted variable again, so the script's own quotes,
    // parentheses and line breaks reach python unchanged. Discarding stderr keeps python's error
    // text out of the report.
    std::string cmd = python + " -c \"$VP_BENCH_SCRIPT\" '" + path + "' " + std::to_string(size) + " " +
                      std::to_string(repeats) + " 2>/dev/null";
    // Must be set before popen, because the child shell takes its environment from this process.
    setenv("VP_BENCH_SCRIPT", script.c_str(), 1);
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return {};
    double a = 0, b = 0, c = 0;
    // Waits until python prints its line or exits. A failed start or import leaves no numbers to
    // read, so the count is not 3 and the caller gets an empty vector.
    int got = std::fscanf(p, "%lf %lf %lf", &a, &b, &c);
    pclose(p);
    if (got != 3)
        return {};
    return {a, b, c};
}

int main(int argc, char **argv)
{
    int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    int repeats = argc > 2 ? std::atoi(argv[2]) : 9;
    // Text that is not a number becomes 0 in atoi, so this check rejects it as well.
    if (n < 2 || n > 8191 || repeats < 1)
        return 1;
    Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
    if (Sym_Init("Z:\\bench") != 0)
        return 1;
    Sym_SetBool("user_interactive", true);
    Dataset *d = new_dataset("bench", n, n);
    if (!d)
        return 1;
    // The fixed seed repeats the same noise on every run. The lambda holds the generator by
    // reference, so its state advances from one value to the next.
    std::mt19937 rng(11);
    std::normal_distribution<float> noise(0, 0.1f);
    PlotRecord_FillDataset(d, [&](int c, int r) { return std::sin(c * 0.01f) * std::cos(r * 0.013f) + noise(rng); });

    Plan *plan = plan_new(nullptr);
    plan->dataset = d;
    ++d->refcount;
    PlotRecord_Set(plan, d, PK_IMAGE, n, n, 60, 40);
    // The text measures are constants, 8 per character and 16 high, so the label layout does not
    // depend on an installed font.
    for (int &w : plan->font.widths)
        w = 8;
    plan->font.metrics.tmHeight = 16;
    plan->font.type_bits = 4;
    Plan_InitAxes(plan);
    plan->axes[AXIS_COLORBAR].shown = 1;
    plan->need_new_bitmap = 1;
    Image_Fill(plan);   // allocates the buffer (start-up, not timed)

    std::vector<double> raster, interp;
    for (int i = 0; i < repeats; ++i) {
        // The two fills alternate, so a slow change in the machine's load falls on both medians.
        // The kind is switched to match the fill and set back to PK_IMAGE for the next pass.
        raster.push_back(time_once(plan, Image_Fill));
        plan->kind = PK_INTERP;
        interp.push_back(time_once(plan, Interp_Fill));
        plan->kind = PK_IMAGE;
    }
    double ours_r = median(raster), ours_i = median(interp);

    // An empty TMPDIR counts as unset.
    const char *tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : P_tmpdir) + "/vp_plot_bench.f32";
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        // Raw floats without a header, which is the layout np.fromfile expects. The file must be
        // closed before python starts, or buffered values could be absent from it.
        std::fwrite(d->values, sizeof(float), size_t(n) * n, f);
        std::fclose(f);
    }
    const char *py = std::getenv("VP_PYTHON");
    std::vector<double> mpl = matplotlib_times(py && *py ? py : "/usr/bin/python3", path, n, repeats);
    std::remove(path.c_str());

    std::printf("plot fill + axes, %d x %d dataset onto a %d x %d image, median of %d\n", n, n, n, n, repeats);
    std::printf("  raster image (Image_Fill + AXIS_LayoutAll):       %8.2f ms\n", ours_r * 1e3);
    std::printf("  interpolated image (Interp_Fill + AXIS_LayoutAll): %8.2f ms\n", ours_i * 1e3);
    if (mpl.size() != 3) {
        std::printf("  matplotlib: not run (needs python3-numpy and python3-matplotlib)\n");
    } else {
        std::printf("  matplotlib imshow(nearest) + colorbar + savefig png (Agg):  %8.2f ms\n", mpl[0] * 1e3);
        std::printf("  matplotlib imshow(bilinear) + colorbar + savefig png (Agg): %8.2f ms\n", mpl[1] * 1e3);
        std::printf("  matplotlib imshow(nearest) + colorbar + savefig raw (Agg):  %8.2f ms\n", mpl[2] * 1e3);
        // Each ratio is matplotlib's time over ours: 30 ms against 10 ms prints 3.0, and a value
        // below 1 means ours was slower. The raw figure leaves out the png compression.
        std::printf("  raster: %.1f times faster than matplotlib (png), %.1f times faster than matplotlib (raw)\n",
                    mpl[0] / ours_r, mpl[2] / ours_r);
        std::printf("  interpolated: %.1f times faster than matplotlib (bilinear, png)\n", mpl[1] / ours_i);
    }
    // The plan is released with plain free, which does not touch the dataset, so the reference
    // taken above is cancelled by hand before the dataset's own release.
    plan->dataset = nullptr;
    std::free(plan->pixels);
    std::free(plan);
    d->refcount = 0;
    Dataset_Release(d);
    return 0;
}
