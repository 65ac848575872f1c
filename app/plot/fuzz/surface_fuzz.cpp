// Fuzz target of the surface geometry and drawing on raw numbers: a small
// dataset (scales and heights as raw floats, NaN and infinities included),
// box sides, parallax, view angles, line steps, type, axis type, axis
// ranges and drag pixels; the projection, painter's order, cells and
// decorations run on them. Every drawn point must stay within the 16-bit
// range, nothing may read outside the arrays or convert an unusable float.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/surface/SurfCanvas.h"
#include "plot/surface/SurfGeom.h"
#include "plot/surface/SurfProject.h"
#include "plot/surface/SurfState.h"

#include "FuzzReader.h"

namespace {

// Every point of every primitive within reach of the 16-bit offsets.
struct Checker : SurfCanvas {
    void check(const SurfPoint *p, int n)
    {
        if (n < 2 || n > 100000)
            std::abort();
        for (int i = 0; i < n; ++i)
            if (std::abs(p[i].x) > 4 * SURF_COORD_MAX || std::abs(p[i].y) > 4 * SURF_COORD_MAX)
                std::abort();
    }
    void Polyline(const SurfPoint *p, int n) override { check(p, n); }
    void FillCell(const SurfPoint *p, int n, int index, bool) override
    {
        check(p, n);
        if (index < 0 || index > 255)
            std::abort();
    }
    void FillWall(const SurfPoint *p, int n, int) override { check(p, n); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReader in = {data, size};
    int ncols = 2 + in.byte() % 14, nrows = 2 + in.byte() % 14;
    std::vector<float> cs(static_cast<size_t>(ncols)), rs(static_cast<size_t>(nrows));
    std::vector<float> vals(static_cast<size_t>(ncols) * nrows);
    for (float &v : cs)
        v = in.real();
    for (float &v : rs)
        v = in.real();
    for (float &v : vals)
        v = in.real();
    Dataset d;
    std::memset(&d, 0, sizeof d);
    d.ncols = ncols;
    d.nrows = nrows;
    d.col_scale = cs.data();
    d.row_scale = rs.data();
    d.values = vals.data();

    Plan plan;
    std::memset(&plan, 0, sizeof plan);
    plan.kind = PK_SURF;
    plan.dataset = &d;
    plan.partner = &plan;
    plan.iScaleMethod = 1 + in.byte() % 2;
    plan.first_index = 1;
    plan.last_index = 254;
    plan.display_min = in.real();
    plan.display_max = in.real();
    plan.image_origin_rect = {0, 0, 400, 400};
    plan.image_rect = {0, 0, 400, 400};
    for (int a : {int(AXIS_COLUMN), int(AXIS_ROW), int(AXIS_DATA)}) {
        AxisSettings &ax = plan.axes[a];
        ax.shown = in.byte() & 1;
        ax.autorange = in.byte() & 1;
        ax.autospacing = in.byte() & 1;
        ax.tickinout = in.byte() & 3;
        ax.intervals = in.i16();
        ax.majorticks = in.i16();
        ax.minorticks = in.i16();
        ax.min = in.real();
        ax.max = in.real();
        ax.labelmin = in.real();
        ax.labelmax = in.real();
        ax.labelspacing = in.real();
        ax.majorlength = in.real();
        ax.minorlength = in.real();
    }

    std::vector<int16_t> px(vals.size()), py(vals.size());
    SurfaceState s;
    std::memset(&s, 0, sizeof s);
    plan.surf = &s;
    s.rows = nrows;
    s.cols = ncols;
    s.points = nrows * ncols;
    s.quarter = (nrows + ncols) >> 2;
    s.proj_x = px.data();
    s.proj_y = py.data();
    s.heights = s.colors = vals.data();
    s.clamp_range[0] = plan.display_min;
    s.clamp_range[1] = plan.display_max;
    s.side_first = in.i16();
    s.side_second = in.i16();
    s.height = in.i16();
    s.parallax = in.real();
    s.angle_x = in.real();
    s.angle_y = in.real();
    s.angle_z = in.real();
    s.row_step = in.byte() % 16;
    s.col_step = in.byte() % 16;
    s.row_lines = in.byte() & 1;
    s.col_lines = in.byte() & 1;
    s.no_average = in.byte() & 1;
    s.skirt_on = in.byte() & 1;
    s.skirt_index = in.i16();
    s.backstop_on = in.byte() & 1;
    s.backstop_index = in.i16();
    s.backstop_lines = in.byte() & 1;
    s.quiet = 1;
    Surf_SetType(&plan, in.byte() % 8);
    Surf_SetAxisType(&plan, in.byte() % 6);
    Surf_RotationFromAngles(&s);
    Surf_UpdateEye(&s);

    int bx[SURF_BOX_POINTS], by[SURF_BOX_POINTS];
    Surf_ProjectBox(&s, in.i16(), in.i16(), bx, by);
    Surf_RotateDrag(&s, in.i16(), in.i16(), in.i16(), in.i16(), in.i16(), in.i16(), in.i16(), in.i16());
    float a, b, c;
    Quat_ToAngles(s.rotation, &a, &b, &c);

    Checker canvas;
    Surf_Render(&plan, &canvas, 1);
    return 0;
}
