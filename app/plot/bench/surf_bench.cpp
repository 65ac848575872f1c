// Times a surface window's redraw as the paint routine does it (the image
// fitted to a quiet wireframe drawing, a new offscreen bitmap, the
// projection and the drawing) for a size x size dataset, type 1
// (wireframe) and type 4 (colour cells), each the mean of the repeats, with
// 50 grid lines each way. The dataset is sin(0.02 c) cos(0.026 r) in single
// precision, which surf_bench.sh computes again for matplotlib.
#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/model/Bit.h"
#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "core/model/win/Bit.h"
#include "core/symbols/Sym.h"
#include "plot/surface/SurfState.h"
#include "plot/surface/win/SurfDraw.h"
#include "plot/tests/PlotRecord.h"

static double redraw(Plan *plan, HDC screen, int type)
{
    auto t0 = std::chrono::steady_clock::now();
    Surf_SetType(plan, type);
    plan->surf->quiet = 1;
    Surf_FitImageToDrawing(plan, screen);
    BIT_CreateOffscreenBitmap(screen, plan->image_w, plan->image_h, &plan->colors, &plan->bitmap, nullptr);
    FillRect(plan->bitmap.dc, &plan->image_origin_rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    plan->surf->quiet = 1;
    Surf_RenderDC(plan, plan->bitmap.dc, 1);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int main(int argc, char **argv)
{
    int n = argc > 1 ? std::atoi(argv[1]) : 500;
    int repeats = argc > 2 ? std::atoi(argv[2]) : 10;
    if (n < 2 || n > 4096 || repeats < 1 || Sym_Init("Z:\\bench") != 0)
        return 1;
    Sym_SetString("surface_linemaxrow", "50");
    Sym_SetString("surface_linemaxcol", "50");
    Sym_SetString("surface_axistype", "1");
    DisplayDepth = 32;
    Dataset *d = new_dataset("bench", n, n);
    if (!d)
        return 1;
    PlotRecord_FillDataset(d, [](int c, int r) { return std::sin(c * 0.02f) * std::cos(r * 0.026f); });
    Plan *plan = plan_new(nullptr);
    plan->dataset = d;
    ++d->refcount;
    PlotRecord_Set(plan, d, PK_SURF, 600, 600, 0, 0);
    plan->partner = plan;
    if (Surf_Init(plan) != 0)
        return 1;
    HDC screen = GetDC(nullptr);
    redraw(plan, screen, 1);   // start-up: first bitmap and arrays
    const int types[2] = {1, 4};
    for (int type : types) {
        double sum = 0;
        for (int i = 0; i < repeats; ++i)
            sum += redraw(plan, screen, type);
        std::printf("type %d %.3f\n", type, sum / repeats * 1e3);
    }
    ReleaseDC(nullptr, screen);
    return 0;
}
