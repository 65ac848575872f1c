/*
 * Holds a line graph's settings and computes the pixel positions of its curve. Line_Init settles
 * which row or column is plotted, and Line_PlottedIndex supplies that index to the point
 * calculations. Curve and selection geometry temporarily replace the plan's image rectangle and
 * size, because CellToPixel works from the plan, and put them back before returning.
 * Line_PieceCount and Line_Piece then divide a long curve for drawing.
 */
#include "plot/line/Line.h"

#include <cmath>
#include <cstdlib>

#include "core/base/Num.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/create/Geom.h"

static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Stores the values unchecked; Line_Init clamps the index afterwards, and Line_PlottedIndex clamps
// it again on every read.
void Prefs_ApplyLine(Plan *plan)
{
    if (!plan || !plan->line)
        return;
    plan->line->lock = Sym_GetBool("lineplot_lock");
    plan->line->vertical = Sym_GetBool("lineplot_vertical");
    plan->line->index = Sym_GetInt("lineplot_number");
}

bool Line_IsLocked(const Plan *plan) { return plan && plan->kind == PK_LINE && plan->line && plan->line->lock; }

int Line_Init(Plan *plan)
{
    if (!plan || !plan->dataset)
        return -1;
    auto *ls = static_cast<LineSettings *>(std::calloc(1, sizeof(LineSettings)));
    if (!ls)
        return -1;
    plan->line = ls;
    ls->index = -1;
    Prefs_ApplyLine(plan);
    DS_SetSelectionLockTest(Line_IsLocked);
    const Dataset *d = plan->dataset;
    // lineplot_number counts only for a locked graph. With 100 rows, a locked horizontal graph and
    // number 250 end up at row 99 after the clamp; unlocked, the selection's first row is taken
    // instead.
    if (ls->index < 0 || !ls->lock)
        ls->index = ls->vertical ? plan->sel_first_col : plan->sel_first_row;
    // lineplot_number and the selection come from macros and files unchecked.
    ls->index = clamp(ls->index, 0, (ls->vertical ? d->ncols : d->nrows) - 1);
    if (ls->vertical)
        plan->sel_first_col = plan->sel_last_col = ls->index;
    else
        plan->sel_first_row = plan->sel_last_row = ls->index;
    AxisSettings *ax = plan->axes;
    if (ls->vertical)
        ax[AXIS_COLUMN].shown = 0;
    else
        ax[AXIS_ROW].shown = 0;
    ax[AXIS_ROW].placement = 3;
    ax[AXIS_DATA].shown = 1;
    ax[AXIS_COLORBAR].shown = 0;
    // Must follow the assignments above, since it overrides the axes they have just shown.
    if (!Sym_GetBool("user_interactive"))
        ax[AXIS_COLUMN].shown = ax[AXIS_ROW].shown = ax[AXIS_DATA].shown = 0;
    // The selection was narrowed on one side only; the other may still start at a negative cell.
    if (plan->sel_first_col < 0)
        plan->sel_first_col = 0;
    if (plan->sel_first_row < 0)
        plan->sel_first_row = 0;
    return 0;
}

void Line_Free(Plan *plan)
{
    if (!plan)
        return;
    std::free(plan->line);
    plan->line = nullptr;
}

int Line_PlottedIndex(const Plan *plan)
{
    if (!plan || !plan->line || !plan->dataset)
        return 0;
    const Dataset *d = plan->dataset;
    return clamp(plan->line->index, 0, (plan->line->vertical ? d->ncols : d->nrows) - 1);
}

int Line_PointCount(const Plan *plan)
{
    if (!plan || !plan->line || !plan->dataset)
        return 0;
    return plan->line->vertical ? plan->dataset->nrows : plan->dataset->ncols;
}

enum { LINE_Y_LIMIT = 16383 };

// The larger the value, the smaller y: with a range of 0 to 10 and H = 200, the value 2.5 gives
// 200 - 2.5 x 200 / 10 = 150.
int Line_ValueToY(const Plan *plan, float v, int H)
{
    if (std::isnan(v))
        return H;
    // Doubles keep the difference of two large floats from overflowing. The test below also
    // catches NaN, reversed and infinite bounds.
    double lo = plan->display_min, hi = plan->display_max;
    if (!(hi > lo) || !std::isfinite(hi - lo))
        return H / 2;
    double y = H - (double(v) - lo) * H / (hi - lo);
    // Saturating before the cast matters because converting an out-of-range double to int is
    // undefined. An infinite value gives an infinite y and stops here or at the next test; the
    // negated form also catches NaN.
    if (!(y > -LINE_Y_LIMIT))
        return -LINE_Y_LIMIT;
    if (y > H + LINE_Y_LIMIT)
        return H + LINE_Y_LIMIT;
    return int(y);
}

// The swapped geometry of the curve: the image at the origin, its height
// set to its width. Saved and restored around every use.
struct SavedGeometry {
    RECT image_rect;
    int image_w, image_h;
};
// Each call needs a matching swap_out before the caller returns, or the window keeps the square
// geometry. The height is set to the width so that point_x can spread rows across the image.
static SavedGeometry swap_in(Plan *plan)
{
    SavedGeometry s = {plan->image_rect, plan->image_w, plan->image_h};
    plan->image_rect = plan->image_origin_rect;
    int w = plan->image_origin_rect.right - plan->image_origin_rect.left;
    plan->image_w = plan->image_h = w;
    return s;
}
static void swap_out(Plan *plan, const SavedGeometry &s)
{
    plan->image_rect = s.image_rect;
    plan->image_w = s.image_w;
    plan->image_h = s.image_h;
}

// Value of curve point i (the plotted row's column i, or column's row i).
static float point_value(const Plan *plan, int i)
{
    const Dataset *d = plan->dataset;
    int k = Line_PlottedIndex(plan);
    // Values are stored row by row: with 4 columns, point 2 of a vertical graph on column 1 is
    // element 2 x 4 + 1 = 9.
    return plan->line->vertical ? d->values[size_t(i) * d->ncols + k] : d->values[size_t(k) * d->ncols + i];
}

// x of curve point i in the current geometry.
static int point_x(const Plan *plan, int i)
{
    float x = 0, y = 0;
    // A vertical graph still draws its points from left to right, so the row's y position is used
    // as the curve's x.
    if (plan->line->vertical) {
        CellToPixel(plan, 0, i, &x, &y);
        return Geom_Pixel(y);
    }
    CellToPixel(plan, i, 0, &x, &y);
    return Geom_Pixel(x);
}

int Line_CurvePoints(Plan *plan, POINT *points, int count)
{
    int n = Line_PointCount(plan);
    if (!n || !points || count < n)
        return 0;
    // The real image height, untouched by swap_in, so values span the picture and not the square.
    int H = plan->image_origin_rect.bottom;
    SavedGeometry s = swap_in(plan);
    for (int i = 0; i < n; ++i) {
        points[i].x = point_x(plan, i);
        points[i].y = Line_ValueToY(plan, point_value(plan, i), H);
    }
    swap_out(plan, s);
    return n;
}

void Line_SelectionBounds(Plan *plan, const CellRect *cells, RECT *out)
{
    if (!out)
        return;
    *out = {32000, 32000, -32000, -32000};
    // Without points or cells the caller gets the inverted rectangle set above, whose left exceeds
    // its right.
    int n = Line_PointCount(plan);
    if (!n || !cells)
        return;
    int from = plan->line->vertical ? cells->first_row : cells->first_col;
    int to = plan->line->vertical ? cells->last_row : cells->last_col;
    // A range wholly outside the data collapses onto the nearest end point: cells 12 to 15 of 10
    // points become point 9 alone.
    from = clamp(from, 0, n - 1);
    to = clamp(to, 0, n - 1);
    int H = plan->image_origin_rect.bottom;
    // Read before swap_in replaces image_rect; it moves y from the origin to the image's place in
    // the window.
    int top = plan->image_rect.top;
    SavedGeometry s = swap_in(plan);
    for (int i = from; i <= to; ++i) {
        int x = point_x(plan, i), y = Line_ValueToY(plan, point_value(plan, i), H) + top;
        if (x < out->left) out->left = x;
        if (x > out->right) out->right = x;
        if (y < out->top) out->top = y;
        if (y > out->bottom) out->bottom = y;
    }
    swap_out(plan, s);
    out->left -= 2;
    out->right += 2;
    out->top -= 4;
    out->bottom += 4;
    // The window's own rectangle again, after swap_out. An edge on or past its near border is set
    // 2 pixels outside it, and one past the opposite border 2 pixels inside that, so a strip of
    // the image stays covered.
    const RECT &im = plan->image_rect;
    if (out->left <= im.left) out->left = im.left - 2;
    else if (out->left >= im.right) out->left = im.right - 2;
    if (out->top <= im.top) out->top = im.top - 2;
    else if (out->top >= im.bottom) out->top = im.bottom - 2;
    if (out->right >= im.right) out->right = im.right + 2;
    else if (out->right <= im.left) out->right = im.left + 2;
    if (out->bottom >= im.bottom) out->bottom = im.bottom + 2;
    else if (out->bottom <= im.top) out->bottom = im.top + 2;
}

int Line_PixelToIndex(Plan *plan, int coordinate)
{
    if (!plan || !plan->line || !plan->dataset)
        return 0;
    if (!plan->line->vertical) {
        int x = coordinate, y = plan->image_rect.top;
        PixelToCell(plan, &x, &y);
        return x;
    }
    // Rows run along the window's x here, so the horizontal extent stands in for the vertical one
    // while PixelToCell converts, and is then restored.
    RECT saved = plan->image_rect;
    int saved_h = plan->image_h;
    plan->image_rect.top = plan->image_rect.left;
    plan->image_rect.bottom = plan->image_rect.right;
    plan->image_h = plan->image_w;
    int x = plan->image_rect.left, y = coordinate;
    PixelToCell(plan, &x, &y);
    plan->image_rect = saved;
    plan->image_h = saved_h;
    return y;
}

// Pieces share a point, so each one after the first adds LINE_POLYLINE_MAX - 1 points: 10000
// points make one piece, 10001 make two, the second starting at point 9999 with 2 points.
int Line_PieceCount(int n)
{
    if (n < 2)
        return 0;
    return (n - 2) / (LINE_POLYLINE_MAX - 1) + 1;
}

// i must be below Line_PieceCount(n); beyond that the count would fall to 1 or less.
void Line_Piece(int n, int i, int *start, int *count)
{
    int s = i * (LINE_POLYLINE_MAX - 1);
    int c = n - s < LINE_POLYLINE_MAX ? n - s : LINE_POLYLINE_MAX;
    if (start)
        *start = s;
    if (count)
        *count = c;
}
