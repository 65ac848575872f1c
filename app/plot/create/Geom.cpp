/*
 * Places a plot's image in its window and converts between dataset cells and window pixels. Size
 * and margins are clamped and then stored in the plan as image_w, image_h and image_rect, from
 * which the conversions work. Cell to pixel goes through side_pixel, which maps scale values over
 * the plan's extents; the way back scans the scale and then corrects the result with the cell
 * edges, so both directions agree on uneven scales. Most conversions take a pointer for each side,
 * replace the value in place and skip a null pointer.
 */
#include "plot/create/Geom.h"

#include <cmath>

#include "core/base/Num.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"

int Geom_ClampImageSide(int side)
{
    if (side < IMAGE_SIZE_MIN)
        return IMAGE_SIZE_MIN;
    if (side > IMAGE_SIZE_MAX)
        return IMAGE_SIZE_MAX;
    return side;
}

int Geom_Pixel(double v)
{
    // The negated test is also true for NaN, which becomes 0. Limits are checked before the cast
    // because converting an out-of-range double to int is undefined; the cast itself drops the
    // fraction, so 12.9 gives 12.
    if (!(v > -GEOM_PIXEL_LIMIT))
        return std::isnan(v) ? 0 : -GEOM_PIXEL_LIMIT;
    if (v > GEOM_PIXEL_LIMIT)
        return GEOM_PIXEL_LIMIT;
    return int(v);
}

static int clamp_margin(int v)
{
    return v < -GEOM_MARGIN_LIMIT ? -GEOM_MARGIN_LIMIT : v > GEOM_MARGIN_LIMIT ? GEOM_MARGIN_LIMIT : v;
}

static bool has_picture(const Plan *plan) { return plan && !(plan->kind & PK_MASK_NO_PICTURE); }

// Moves the image without resizing it. For a plan without a picture the rectangles stay untouched,
// but save still stores the margins.
void set_image_margins(Plan *plan, int left, int top, int save)
{
    left = clamp_margin(left);
    top = clamp_margin(top);
    if (has_picture(plan)) {
        plan->image_rect = {left, top, left + plan->image_w, top + plan->image_h};
        plan->drawn_bounds = plan->image_rect;
        plan->new_scroll_ranges = 1;
    }
    if (save) {
        // The clamped values are stored, not the ones passed in.
        Sym_SetInt("image_marginleft", left);
        Sym_SetInt("image_margintop", top);
    }
    DS_SetModified(plan, 1);
}

// Resizes the image around its fixed top left corner: with left 40, a width of 500 puts the right
// side at 540. The bitmap and the scroll ranges depend on the size, so both are flagged for
// renewal.
void set_image_size(Plan *plan, int width, int height, int save)
{
    width = Geom_ClampImageSide(width);
    height = Geom_ClampImageSide(height);
    if (has_picture(plan)) {
        plan->image_w = width;
        plan->image_h = height;
        plan->image_origin_rect = {0, 0, width, height};
        plan->image_rect.right = plan->image_rect.left + width;
        plan->image_rect.bottom = plan->image_rect.top + height;
        plan->drawn_bounds = plan->image_rect;
        plan->need_new_bitmap = 1;
        plan->new_scroll_ranges = 1;
    }
    if (save) {
        // The suffixes mean horizontal and vertical: image_h takes the width and image_v the
        // height.
        Sym_SetInt("image_h", width);
        Sym_SetInt("image_v", height);
    }
    DS_SetModified(plan, 1);
}

// Keeps the shorter side and recomputes the other from the spans of the scales. With spans 10 by
// 5, an image of 600 x 400 becomes 800 x 400; a square of 400 keeps its width and becomes 400 x
// 200.
void Plan_FitAspect(Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    const Dataset *d = plan->dataset;
    double xspan, yspan;
    if (d->ncols >= 2 && d->nrows >= 2) {
        // The absolute value lets descending scales through; a side with a single entry has no
        // span, so the cell counts are used below instead.
        xspan = std::fabs(double(d->col_scale[d->ncols - 1]) - d->col_scale[0]);
        yspan = std::fabs(double(d->row_scale[d->nrows - 1]) - d->row_scale[0]);
    } else {
        xspan = d->ncols;
        yspan = d->nrows;
    }
    int w = plan->image_w, h = plan->image_h;
    // Equal end values (or infinite ones) give no aspect to fit.
    if (xspan > 0 && yspan > 0 && std::isfinite(xspan) && std::isfinite(yspan)) {
        if (h < w)
            w = float_to_int_sat(float(h * xspan / yspan));
        else
            h = float_to_int_sat(float(w * yspan / xspan));
    }
    // Not saved as a preference. The size is clamped there, so an extreme aspect may not be met
    // exactly.
    set_image_size(plan, w, h, 0);
}

// Strictly rising or falling, with the direction taken from the end values: 1, 3, 2, 4 fails at 2,
// and 1, 2, 2, 3 fails at the repeat. The negated comparisons make a NaN fail as well. A scale of
// at most one entry passes, even a null one.
static bool monotonic(const float *s, int n)
{
    if (n <= 1)
        return true;
    if (!s)
        return false;
    bool up = s[n - 1] > s[0];
    if (!up && !(s[n - 1] < s[0]))
        return false;   // equal ends, or NaN
    for (int i = 1; i < n; ++i)
        if (up ? !(s[i] > s[i - 1]) : !(s[i] < s[i - 1]))
            return false;
    return true;
}

bool DS_ScalesMonotonic(const float *col_scale, const float *row_scale, int ncols, int nrows,
                        int check_cols, int check_rows)
{
    if (check_cols && !monotonic(col_scale, ncols))
        return false;
    if (check_rows && !monotonic(row_scale, nrows))
        return false;
    return true;
}

// Position along one side: index at or beyond count gives the full length,
// a negative index 0, otherwise the scale value mapped over the extents.
static float side_pixel(const float *scale, int count, float first, float last, int length, int index)
{
    if (index >= count)
        return float(length);
    if (index < 0)
        return 0.0f;
    float span = last - first;
    // Equal extents would divide by zero.
    if (span == 0.0f)
        span = 0.01f;
    // Works in both directions: at length 500, value 4 lands on 200 with extents 0 to 10 and on
    // 300 with extents 10 to 0.
    return float(length) * (scale[index] - first) / span;
}

void CellToPixel(const Plan *plan, int col, int row, float *x, float *y)
{
    if (!plan || !plan->dataset)
        return;
    const Dataset *d = plan->dataset;
    if (x)
        *x = side_pixel(d->col_scale, d->ncols, d->x_left, d->x_right, plan->image_w, col) + plan->image_rect.left;
    if (y)
        *y = side_pixel(d->row_scale, d->nrows, d->y_first, d->y_last, plan->image_h, row) + plan->image_rect.top;
}

void CellToPixelInt(const Plan *plan, int *col_x, int *row_y)
{
    // These zeros become the results when there is no plan or dataset, as CellToPixel then writes
    // nothing.
    float x = 0, y = 0;
    CellToPixel(plan, col_x ? *col_x : 0, row_y ? *row_y : 0, &x, &y);
    if (col_x)
        *col_x = Geom_Pixel(x);
    if (row_y)
        *row_y = Geom_Pixel(y);
}

// One side of CellEdges / CellFarEdges; horizontal picks x, else y.
static int edge(const Plan *plan, int cell, bool horizontal, bool far)
{
    int count = horizontal ? plan->dataset->ncols : plan->dataset->nrows;
    auto at = [&](int c) {
        float x = 0, y = 0;
        CellToPixel(plan, horizontal ? c : 0, horizontal ? 0 : c, &x, &y);
        return horizontal ? x : y;
    };
    // Edges lie halfway between neighbouring cell positions, and the outermost ones extend by half
    // the adjoining gap. With positions 0, 100 and 200, cell 0 starts at -50, cell 1 runs from 50
    // to 150, and cell 2 ends at 250. A single cell reaches from its own position to the full
    // image length.
    float p = at(cell);
    float v;
    if (!far) {
        if (count == 1)
            v = p;
        else if (cell > 0)
            v = (p + at(cell - 1)) / 2;
        else
            v = p - (at(cell + 1) - p) / 2;
    } else {
        if (count == 1)
            v = at(cell + 1);
        else if (cell < count - 1)
            v = (p + at(cell + 1) + 1) / 2;
        else
            v = p + (p - at(cell - 1)) / 2;
    }
    return Geom_Pixel(v);
}

void CellEdges(const Plan *plan, int *col_x, int *row_y)
{
    if (!plan || !plan->dataset)
        return;
    if (col_x)
        *col_x = edge(plan, *col_x, true, false);
    if (row_y)
        *row_y = edge(plan, *row_y, false, false);
}

void CellFarEdges(const Plan *plan, int *col_x, int *row_y)
{
    if (!plan || !plan->dataset)
        return;
    if (col_x)
        *col_x = edge(plan, *col_x, true, true);
    if (row_y)
        *row_y = edge(plan, *row_y, false, true);
}

// The scan of one side: the last scale index before the pixel's position.
static int scan_index(const float *scale, int count, float first, float last, int length, int pixel)
{
    // Keeps the division below defined for an image without extent.
    if (length < 1)
        length = 1;
    float pos = first + (last - first) * float(pixel) / float(length);
    // Stops at the first entry not before the position and steps back one. For the scale 0, 10,
    // 20, 30, position 15 gives index 1, and so does exactly 20. Even a position past the end
    // gives 2, so the last index is not returned here; PixelToCell makes up for that.
    int i = 0;
    if (last >= first) {
        while (i < count - 1 && scale[i] < pos)
            ++i;
    } else {
        while (i < count - 1 && scale[i] > pos)
            ++i;
    }
    return i - 1 < 0 ? 0 : i - 1;
}

void PixelToScaleIndex(const Plan *plan, int *x_col, int *y_row)
{
    if (!plan || !plan->dataset)
        return;
    const Dataset *d = plan->dataset;
    if (y_row)
        *y_row = scan_index(d->row_scale, d->nrows, d->y_first, d->y_last, plan->image_h,
                            *y_row - plan->image_rect.top);
    if (x_col)
        *x_col = scan_index(d->col_scale, d->ncols, d->x_left, d->x_right, plan->image_w,
                            *x_col - plan->image_rect.left);
}

void PixelToCell(const Plan *plan, int *x_col, int *y_row)
{
    if (!plan || !plan->dataset)
        return;
    const Dataset *d = plan->dataset;
    // The original pixels are kept because the calls below overwrite their arguments.
    int px = x_col ? *x_col : 0, py = y_row ? *y_row : 0;
    int col = px, row = py;
    PixelToScaleIndex(plan, &col, &row);
    int far_x = col, far_y = row;
    CellFarEdges(plan, &far_x, &far_y);
    // The scan gives the entry before the pixel, which may already lie in the next cell. With
    // positions 0, 100 and 200, pixel 170 scans to cell 1, whose far edge 150 is less, so it
    // becomes cell 2; pixel 150 stays in cell 1.
    if (far_x < px && col < d->ncols - 1)
        ++col;
    if (far_y < py && row < d->nrows - 1)
        ++row;
    if (x_col)
        *x_col = col;
    if (y_row)
        *y_row = row;
}

void DataRectToPixels(const Plan *plan, RECT *out)
{
    if (!plan || !plan->dataset || !out)
        return;
    // Spans the positions of the first and last cells, not their outer edges, so the outer half
    // cells are left out.
    int l = 0, t = 0, r = plan->dataset->ncols - 1, b = plan->dataset->nrows - 1;
    CellToPixelInt(plan, &l, &t);
    CellToPixelInt(plan, &r, &b);
    *out = {l, t, r, b};
}
