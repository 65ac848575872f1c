/*
 * Computes the 8-bit pixels of raster and interpolated images from a dataset. Image_Fill and
 * Interp_Fill share one path: prepare readies the buffer and decides whether work is needed, then
 * fill runs the chosen pixel routine under a progress record. Both routines first call sample,
 * which works out a cell index and weight for each pixel row and column, so the inner loops only
 * look up and blend values.
 */
#include "plot/raster/Raster.h"

#include <cmath>
#include <cstdlib>

#include "core/feedback/MSG.h"
#include "core/feedback/PROG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/create/Geom.h"

// k only moves forward, so the scale must run in the direction of the extents. For scale 0, 10, 20
// over extents 0 to 20 and 4 pixels, y is 0, 5, 10, 15, giving k = 0, 0, 0, 1 and weights 1, 0.5,
// 0, 0.5.
void Raster_SampleAxis(const float *scale, int count, float first_extent, float last_extent, int pixels,
                       int *index, float *weight)
{
    if (pixels < 1)
        return;
    float step = (last_extent - first_extent) / float(pixels);
    bool ascending = last_extent >= first_extent;
    int k = 0;
    for (int h = 0; h < pixels; ++h) {
        float y = first_extent + float(h) * step;
        if (count < 2) {
            index[h] = 0;
            weight[h] = 1.0f;
            continue;
        }
        // Stopping at count - 2 keeps scale[k + 1] inside the array, even for positions past the
        // last value.
        if (ascending)
            while (k < count - 2 && scale[k + 1] < y)
                ++k;
        else
            while (k < count - 2 && scale[k + 1] > y)
                ++k;
        float span = scale[k + 1] - scale[k];
        index[h] = k;
        // Not limited to 0..1: an extent half a cell before the first scale value gives 1.5.
        weight[h] = span != 0.0f ? (scale[k + 1] - y) / span : 1.0f;
    }
}

// Work arrays of one fill: index and weight per pixel row and column.
struct Sampling {
    // Null from the start, so the destructor can free a partly allocated set; the early returns in
    // sample rely on it.
    int *row_index = nullptr, *col_index = nullptr;
    float *row_weight = nullptr, *col_weight = nullptr;
    ~Sampling()
    {
        std::free(row_index);
        std::free(col_index);
        std::free(row_weight);
        std::free(col_weight);
    }
};

// The sampling of both sides for a fill of pixels; false for unusable
// arguments or when the work arrays cannot be allocated (message 65295).
static bool sample(const Plan *plan, const uint8_t *pixels, int width, int height, Sampling *s)
{
    if (!plan || !plan->dataset || !pixels || width < 1 || height < 1)
        return false;
    const Dataset *d = plan->dataset;
    s->row_index = static_cast<int *>(std::malloc(sizeof(int) * (size_t(height) + 1)));
    s->row_weight = static_cast<float *>(std::malloc(sizeof(float) * size_t(height)));
    s->col_index = static_cast<int *>(std::malloc(sizeof(int) * size_t(width)));
    s->col_weight = static_cast<float *>(std::malloc(sizeof(float) * size_t(width)));
    if (!s->row_index || !s->row_weight || !s->col_index || !s->col_weight) {
        MSG_SystemError(MSG_LastError(), IDS_NOMEMORY);
        return false;
    }
    PROG_SetRange(0, 25, 1);
    Raster_SampleAxis(d->row_scale, d->nrows, d->y_first, d->y_last, height, s->row_index, s->row_weight);
    PROG_SetRange(25, 50, 1);
    Raster_SampleAxis(d->col_scale, d->ncols, d->x_left, d->x_right, width, s->col_index, s->col_weight);
    // One step per pixel row, matching the single tick each fill makes after a row.
    PROG_SetRange(50, 100, height);
    return true;
}

// Rounds up to a multiple of 4 bytes, as Windows bitmap rows require: 5 gives 8, and 8 stays 8.
static int stride_of(int width) { return (width + 3) & ~3; }

int Raster_FillNearest(const Plan *plan, uint8_t *pixels, int width, int height)
{
    Sampling s;
    if (!sample(plan, pixels, width, height, &s))
        return 0;
    const Dataset *d = plan->dataset;
    // The nearest cell depends on the row and the column separately.
    int last_col = d->ncols - 1, last_row = d->nrows - 1;
    // From here col_index holds the nearest column itself, so the row loop needs no column
    // weights.
    for (int w = 0; w < width; ++w) {
        int j = s.col_index[w] + (s.col_weight[w] > 0.5f ? 0 : 1);
        s.col_index[w] = j > last_col ? last_col : j;
    }
    int stride = stride_of(width);
    for (int h = 0; h < height; ++h) {
        int k = s.row_index[h] + (s.row_weight[h] > 0.5f ? 0 : 1);
        if (k > last_row)
            k = last_row;
        const float *row = d->values + size_t(k) * d->ncols;
        // Pixel row 0 is the top of the picture and goes into the last buffer row.
        uint8_t *out = pixels + size_t(height - 1 - h) * stride;
        for (int w = 0; w < width; ++w)
            out[w] = uint8_t(value_to_colour_index(plan, row[s.col_index[w]]));
        PROG_Tick(1);
    }
    return 1;
}

static float clamp01(float w)
{
    // Without this, positions outside the scale would extrapolate beyond the neighbouring values.
    if (!(w > 0))
        return 0.0f;   // NaN too
    return w > 1 ? 1.0f : w;
}

int Raster_FillInterpolated(const Plan *plan, uint8_t *pixels, int width, int height)
{
    Sampling s;
    if (!sample(plan, pixels, width, height, &s))
        return 0;
    const Dataset *d = plan->dataset;
    for (int w = 0; w < width; ++w)
        s.col_weight[w] = clamp01(s.col_weight[w]);
    // With a single column or row the neighbour offset is 0, so the cell blends with itself and
    // nothing past the data is read.
    int next_col = d->ncols > 1 ? 1 : 0;
    size_t next_row = d->nrows > 1 ? size_t(d->ncols) : 0;
    int stride = stride_of(width);
    for (int h = 0; h < height; ++h) {
        float wy = clamp01(s.row_weight[h]);
        const float *rk = d->values + size_t(s.row_index[h]) * d->ncols;
        const float *rk1 = rk + next_row;
        uint8_t *out = pixels + size_t(height - 1 - h) * stride;
        for (int w = 0; w < width; ++w) {
            int j = s.col_index[w];
            float wx = s.col_weight[w];
            float M = rk[j], O = rk[j + next_col], P = rk1[j], Q = rk1[j + next_col];
            // The expanded bilinear form, where M has weight wx x wy and Q has (1 - wx)(1 - wy).
            // For M, O, P, Q = 10, 20, 30, 40 and both weights 0.5 it gives 40 - 5 - 10 = 25. A
            // NaN in one of the four makes v NaN even at weight 0.
            float v = Q + (M - P - O + Q) * wx * wy + wx * (P - Q) + wy * (O - Q);
            out[w] = uint8_t(value_to_colour_index(plan, v));
        }
        PROG_Tick(1);
    }
    return 1;
}

// Steps 1 and 2 of both fills; -1 to go on computing, else the result.
static int prepare(Plan *plan)
{
    if (!plan || !plan->dataset)
        return 0;
    if (plan->need_new_bitmap || !plan->pixels) {
        // Placement and size come before the allocation because they may change the dimensions the
        // buffer needs.
        set_image_margins(plan, plan->image_rect.left, plan->image_rect.top, 0);
        set_image_size(plan, plan->image_w, plan->image_h, 0);
        if (!Plan_AllocPixels(plan))
            return 0;
        // Cleared only after the allocation succeeded, so a failed attempt is repeated on the next
        // call.
        plan->need_new_bitmap = 0;
        plan->recompute = 1;
        plan->new_scroll_ranges = 1;
    }
    return plan->recompute ? -1 : 1;
}

static int fill(Plan *plan, const char *title, int (*fill_pixels)(const Plan *, uint8_t *, int, int))
{
    int r = prepare(plan);
    if (r >= 0)
        return r;
    ProgressRecord rec;
    ProgressRecord *prev = PROG_Push(&rec, 0, title);
    // The size is read after prepare, which may have changed it. A failed fill still reaches
    // PROG_Pop, keeping the progress records balanced.
    r = fill_pixels(plan, plan->pixels, plan->image_w, plan->image_h);
    PROG_Pop(prev);
    return r;
}

int Image_Fill(Plan *plan) { return fill(plan, "Computing raster image", Raster_FillNearest); }

int Interp_Fill(Plan *plan) { return fill(plan, "Computing interpolated image", Raster_FillInterpolated); }
