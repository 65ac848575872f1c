// A bare plot record for tests and benchmarks: no window, linear colour
// scaling of the dataset's display range onto indexes 1..254, black line,
// a grey ramp as its colour table. Header only, so that native tests,
// winelib tests and the benchmark share it.
#pragma once
#include "core/model/Dataset.h"
#include "core/model/Plan.h"

// Sets kind, the image of w x h pixels at (left, top) and the colours of p,
// a record (plan_new) on d.
inline void PlotRecord_Set(Plan *p, const Dataset *d, int kind, int w, int h, int left, int top)
{
    p->kind = kind;
    p->image_w = w;
    p->image_h = h;
    p->image_origin_rect = {0, 0, w, h};
    p->image_rect = {left, top, left + w, top + h};
    p->iScaleMethod = 1;
    p->first_index = 1;
    p->last_index = 254;
    p->low_outlier = 255;
    p->high_outlier = 0;
    p->display_min = d->display_min;
    p->display_max = d->display_max;
    p->line_color = 255;
    p->line_width = 0;
    p->colorbar_w = 256;
    p->colorbar_h = 24;
    for (int i = 0; i < 256; ++i)
        p->colors.rgb[i][0] = p->colors.rgb[i][1] = p->colors.rgb[i][2] = uint8_t(i);
}

// Scales 0, 1, ..., values from value(c, r), extents, data and display
// range of the dataset.
template <typename F> inline void PlotRecord_FillDataset(Dataset *d, F value)
{
    for (int c = 0; c < d->ncols; ++c)
        d->col_scale[c] = float(c);
    for (int r = 0; r < d->nrows; ++r)
        d->row_scale[r] = float(r);
    for (int r = 0; r < d->nrows; ++r)
        for (int c = 0; c < d->ncols; ++c)
            d->values[size_t(r) * d->ncols + c] = value(c, r);
    dataset_update_extents(d);
    RangeMinMax(d->values, size_t(d->ncols) * d->nrows, &d->data_max, &d->data_min);
    d->display_min = d->data_min;
    d->display_max = d->data_max;
}
