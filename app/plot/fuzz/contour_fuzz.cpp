// Fuzz target of the contour levels and search: the input gives a levels
// text, a small grid (raw floats with NaN and infinities, or small whole
// numbers so that levels meet grid values and saddles), scales, a display
// range, an image size and the drawing styles; the levels are parsed, the
// default levels made, the grid searched, every line drawn plain, dashed
// and smoothed, and labels placed and remapped. Nothing may hang, read
// outside the grid or let a line grow past the trace bound.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/contour/ContDialog.h"
#include "plot/contour/ContLabels.h"
#include "plot/contour/ContLevels.h"
#include "plot/contour/ContPath.h"
#include "plot/contour/ContSearch.h"
#include "plot/contour/ContState.h"

#include "FuzzReader.h"

namespace {

long g_points = 0;

void count(void *, const ContPixel *, int n)
{
    if (n < 2)
        std::abort();
    g_points += n;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MSG_SetCapture([](const char *, const char *, unsigned) { return 1; });
    FuzzReader in = {data, size};
    size_t tl = in.byte();
    std::vector<char> text(tl + 1, 0);
    for (size_t i = 0; i < tl; ++i)
        text[i] = char(in.byte());
    int ncols = 2 + in.byte() % 24, nrows = 2 + in.byte() % 24;
    uint8_t mode = in.byte();
    bool small = mode & 1, raw_scales = mode & 2;
    std::vector<float> cs(static_cast<size_t>(ncols)), rs(static_cast<size_t>(nrows)), vals(static_cast<size_t>(ncols) * nrows);
    for (int i = 0; i < ncols; ++i)
        cs[i] = raw_scales ? in.real() : float(i);
    for (int i = 0; i < nrows; ++i)
        rs[i] = raw_scales ? in.real() : float(i);
    for (float &v : vals)
        v = in.value(small);

    Dataset d;
    std::memset(&d, 0, sizeof d);
    d.ncols = ncols;
    d.nrows = nrows;
    d.col_scale = cs.data();
    d.row_scale = rs.data();
    d.values = vals.data();
    dataset_update_extents(&d);
    std::strcpy(d.data_format, "%7.1f");

    Plan plan;
    std::memset(&plan, 0, sizeof plan);
    plan.kind = PK_CONT;
    plan.dataset = &d;
    plan.display_min = small ? -2 : in.real();
    plan.display_max = small ? 6 : in.real();
    plan.image_w = 1 + in.byte() % 200;
    plan.image_h = 1 + in.byte() % 200;
    auto *st = static_cast<ContourState *>(std::calloc(1, sizeof(ContourState)));
    plan.contour = st;
    st->rows = nrows;
    st->cols = ncols;
    st->window[0] = d.y_first;
    st->window[1] = d.x_left;
    st->window[2] = d.y_last;
    st->window[3] = d.x_right;
    st->smoothed = mode & 4 ? 1 : 0;
    st->dashed = mode & 8 ? 1 : 0;
    st->dash_length = int(in.byte()) - 100;
    st->dash_split = in.value(small);
    st->auto_levels = in.byte();
    std::strcpy(st->label_format, "%7.1f");
    std::strncpy(st->levels_text, text.data(), CONT_TEXT_MAX - 1);

    if (mode & 16 || !Cont_ParseLevels(&plan, text.data()))
        Cont_SetDefaultLevels(&plan);
    Cont_AddLevel(&plan, in.value(small), 1, 0);
    ContGrid g{vals.data(), rs.data(), cs.data(), nrows, ncols};
    Cont_SearchGrid(st, &g);
    const long bound = 16L * (nrows - 1) * (ncols - 1) + 17;   // 4 steps a cell, 4 points a step
    ContSink sink{nullptr, count};
    for (const ContourLine *l = st->lines; l; l = l->next) {
        if (l->length < 1 || l->length > bound)
            std::abort();
        Cont_DrawLine(&plan, l, &sink);
        Cont_DrawDashed(&plan, l, &sink);
        Cont_DrawSmoothed(&plan, l, &sink);
    }
    for (int i = 0; i < 3; ++i) {
        int x = int(in.byte()) - 20, y = int(in.byte()) - 20;
        Cont_PlaceLabel(&plan, x, y);
        if (st->labels)
            Cont_SetLabelBox(st->labels, x, y, in.byte() % 40, in.byte() % 20);
    }
    Cont_RemapLabels(&plan);
    // The level dialog's check and preview row on the same text.
    std::vector<char> edited(text);
    size_t at = 0, len = 0;
    if (!Cont_ValidateLevelText(edited.data(), &at, &len) && (at > tl || len > tl - at))
        std::abort();
    int width = int(in.byte()) * 3;
    std::vector<uint8_t> row(Cont_PreviewRowBytes(width));
    Cont_PreviewRow(text.data(), plan.display_min, plan.display_max, width, row.data());
    Cont_FreeLevels(st);
    Cont_FreeLines(st);
    Cont_FreeLabels(st);
    std::free(st);
    MSG_SetCapture(nullptr);
    return 0;
}
