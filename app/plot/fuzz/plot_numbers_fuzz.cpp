// Fuzz target of the plot computation on numbers from macros, files and
// project records: the input gives a small dataset (counts, scales and
// values as raw floats, NaN and infinities included), an image size, a
// display range and an axis record, and every fill, mapping, tick search,
// layout, curve and arrow grid runs on them. Nothing may read outside the
// dataset or the buffers, divide by zero or convert an unusable float.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/axes/AxisLayout.h"
#include "plot/axes/AxisTicks.h"
#include "plot/create/Geom.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/raster/Raster.h"
#include "plot/vector/Vect.h"

#include "FuzzReader.h"

namespace {

}   // namespace

// Builds one small dataset and one window record from the input and passes them through the
// raster, axis, line and vector code in turn, switching the record's kind on the way. Apart from
// the explicit range check on PixelToCell, it detects trouble only through crashes or the tools
// the fuzzer is built with. Input bytes are consumed in a running order, so adding or moving a
// read changes what every later field gets from a saved input. Exhausted input reads as zeros, so
// an empty one still runs, with a single cell.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReader in = {data, size};
    int ncols = 1 + in.byte() % 12, nrows = 1 + in.byte() % 12;
    std::vector<float> cs(static_cast<size_t>(ncols)), rs(static_cast<size_t>(nrows)), vals(static_cast<size_t>(ncols) * nrows);
    for (float &v : cs) v = in.real();
    for (float &v : rs) v = in.real();
    for (float &v : vals) v = in.real();
    Dataset d;
    std::memset(&d, 0, sizeof d);
    d.ncols = ncols;
    d.nrows = nrows;
    d.col_scale = cs.data();
    d.row_scale = rs.data();
    d.values = vals.data();
    // Needs the counts and scales in place, and must precede the mappings that use the extents.
    dataset_update_extents(&d);
    d.display_min = in.real();
    d.display_max = in.real();

    Plan plan;
    std::memset(&plan, 0, sizeof plan);
    plan.kind = PK_IMAGE;
    plan.dataset = &d;
    plan.iScaleMethod = 1 + in.byte() % 2;
    plan.first_index = in.byte();
    plan.last_index = in.byte();
    plan.display_min = d.display_min;
    plan.display_max = d.display_max;
    int w = 1 + in.byte() % 64, h = 1 + in.byte() % 64;
    // A side of 1 is raised to 2 by the clamp, so later calls use plan.image_w and plan.image_h
    // instead of w and h. Not saving keeps one input from changing the stored defaults for the
    // next.
    set_image_size(&plan, w, h, 0);
    set_image_margins(&plan, in.byte() - 128, in.byte() - 128, 0);
    // Fixed character sizes give the text layout something to measure with, as no real font is
    // loaded here.
    for (int &cw : plan.font.widths)
        cw = 7;
    plan.font.metrics.tmHeight = 13;
    plan.font.type_bits = in.byte();
    plan.colorbar_w = in.i16();
    plan.colorbar_h = in.i16();
    plan.line_width = in.real();

    if (Plan_AllocPixels(&plan)) {
        Raster_FillNearest(&plan, plan.pixels, plan.image_w, plan.image_h);
        Raster_FillInterpolated(&plan, plan.pixels, plan.image_w, plan.image_h);
    }
    for (int i = 0; i < 4; ++i) {
        int x = in.i16(), y = in.i16();
        PixelToCell(&plan, &x, &y);
        // The mapping promises an index inside the dataset for any pixel, even one far outside the
        // image.
        if (x < 0 || x >= ncols || y < 0 || y >= nrows)
            std::abort();
        // Cells may be negative or beyond the counts. The pixels CellEdges writes into c and r
        // then serve as cell indexes for CellFarEdges, which adds further odd values.
        int c = in.i16(), r = in.i16();
        CellEdges(&plan, &c, &r);
        CellFarEdges(&plan, &c, &r);
    }

    float first = 0, last = 0, step = 0;
    int count = 0;
    char format[AXIS_FORMAT_MAX];
    float a = in.real(), b = in.real();
    AXIS_NiceTicks(a, b, in.i16(), in.byte() & 1, in.byte() & 1, &first, &last, &step, &count, format);
    int16_t k = in.i16();
    AXIS_PlainStep(a, b, &step, &k, format);

    for (int i = 0; i < AXIS_NUM; ++i) {
        AxisSettings &ax = plan.axes[i];
        ax.shown = in.byte() & 1;
        ax.placement = in.byte() % 6;
        ax.mirror = in.byte() & 1;
        ax.tickinout = in.byte() & 3;
        ax.gridlines = in.byte() & 1;
        ax.autorange = in.byte() & 1;
        ax.autospacing = in.byte() & 1;
        ax.labelinterval = in.i16();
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
        ax.majorwidth = in.real();
        // The whole field is filled, so the format may lack a terminator when the layout reads it.
        for (size_t j = 0; j < sizeof ax.format; ++j)
            ax.format[j] = char(in.byte());
        // Only the first bytes are set; the zeros from the memset behind them end the title.
        for (size_t j = 0; j < 8; ++j)
            ax.title[j] = char(in.byte());
    }
    AxisOps ops;
    AXIS_LayoutAll(&plan, 1, &ops);

    // Braced initialisers are evaluated left to right, so the fields take their bytes in the order
    // written.
    LineSettings ls = {in.byte() & 1, 1, in.i16()};
    plan.kind = PK_LINE;
    plan.line = &ls;
    // Sized for the longer side, so a curve along either direction fits: 3 columns and 9 rows give
    // 9 points.
    std::vector<POINT> pts(static_cast<size_t>(ncols > nrows ? ncols : nrows));
    Line_CurvePoints(&plan, pts.data(), int(pts.size()));
    CellRect cells = {in.i16(), in.i16(), in.i16(), in.i16()};
    RECT bounds;
    Line_SelectionBounds(&plan, &cells, &bounds);
    Line_PixelToIndex(&plan, in.i16());
    // The settings are a local of this function, so the pointer is dropped once the line calls are
    // done.
    plan.line = nullptr;

    VectorSettings vs = {in.i16(), in.byte(), in.real(), in.real(), in.real(), in.byte() & 1, 0};
    plan.kind = PK_VECT;
    plan.vect = &vs;
    std::vector<VectArrow> arrows;
    Vect_FieldArrows(&plan, &arrows);
    AxisOps ref;
    RECT rb = plan.image_rect;
    Vect_LayoutReferenceArrow(&plan, &rb, &ref);
    plan.vect = nullptr;

    // The pixels belong to this record; if allocation left the pointer null, free does nothing.
    std::free(plan.pixels);
    return 0;
}
