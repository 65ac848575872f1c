// mirel_render_bench: times the portable picture steps on a 1000 x 1000
// grid (a panel matrix, and the same grid as points with contours):
// ranges and geometry, level grid, colour map, contours. Prints seconds per
// step; not a test.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "ColourMap.h"
#include "PictureGeometry.h"
#include "PictureMap.h"
#include "RasterLayers.h"

using namespace mirel;
using Clock = std::chrono::steady_clock;

// Times one picture run in the order the steps depend on: ranges and geometry, lookup tables,
// level grid, colour map and contours, with the data and the layout shared through one RenderEnv.
// The program does this once for a panel matrix and once for points, both 1000 on a side, and
// prints one line of seconds for each run.
static double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

static void Run(bool panel, int n)
{
    ControlModel c;
    PlotData d;
    ImageLayout g;
    ColourBands bands;
    RenderEnv env;
    env.data = &d;
    env.layout = &g;
    env.controls = &c;
    env.bands = &bands;
    d.fileName = "bench";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            d.x.push_back(float(i));
            d.y.push_back(float(j));
            d.z.push_back(float(std::sin(i * 0.01) * std::cos(j * 0.013) * 100));
        }
    d.pointCount = n * n;
    d.hasZ = true;
    d.panelMode = panel;
    if (panel)
        c.SetChecked(Ctl::CBpanel, true);
    else
        c.SetChecked(Ctl::CBtoko, true);
    c.SetText(Ctl::SEsize, std::to_string(n));
    // A limit of 1000 M byte keeps the size question away; the ui of this run has no ask handler.
    c.SetText(Ctl::SEmaxbmp, "1000");
    UiHooks ui;
    env.ui = &ui;
    Clock::time_point t = Clock::now();
    ComputeDataRanges(d, c);
    // A panel covers x to x + 1, so the last column and row need one more unit of range, added
    // after the ranges are found.
    if (panel) {
        d.xMax += 1;
        d.yMax += 1;
    }
    PrepareImageGeometry(env, [](int, const std::string &) { return TextSize{100, 16}; });
    const double tGeom = Since(t);
    PictureState s;
    LevelLookup lookup;
    t = Clock::now();
    BeginPicture(env, &s);
    BuildLevelLookup(bands, s.levelOfZMin, s.levelOfZMax, &lookup);
    const double tTables = Since(t);
    t = Clock::now();
    FillLevelGrid(env);
    const double tFill = Since(t);
    Raster8 r;
    t = Clock::now();
    NewPaletteDib(c, bands, &r, g.plotWidth, g.plotHeight);
    CopyLevelsToDib(env, &r, lookup);
    const double tCopy = Since(t);
    t = Clock::now();
    // Panels skip the contours, so their contour time is just the cost of reading the clock.
    if (!panel)
        DrawContours(env, &r);
    const double tCont = Since(t);
    std::printf("%s %dx%d, picture %dx%d: ranges+geometry %.3f s, tables %.3f s, level grid %.3f s, "
                "colour map %.3f s, contours %.3f s\n",
                panel ? "panel" : "points", n, n, g.plotWidth, g.plotHeight, tGeom, tTables, tFill, tCopy, tCont);
}

int main()
{
    Run(true, 1000);
    Run(false, 1000);
    return 0;
}
