/*
 * Computes the geometry and scrolling of a text sheet from plain numbers, without calling a
 * window. For the layout the order matters: Text_ComputeCellMetrics sets the cell and header
 * sizes, Text_LayoutAreas places the areas from them, and Text_ComputeVisibleCells divides the
 * cell area by the cell size. The scroll, autoscroll and hit-test rules then work with those
 * counts and rectangles. Text_PrintPages stands apart and does similar arithmetic for paper,
 * taking its sizes as arguments.
 */
#include "core/sheet/Text.h"

#include "core/model/Dataset.h"
#include "core/base/Fmt.h"
#include "core/base/Num.h"
#include "core/model/Plan.h"

#include <cmath>
#include <cstdio>
#include <cstring>

static int min_of(int a, int b) { return a < b ? a : b; }
static int max_of(int a, int b) { return a > b ? a : b; }

char *Text_CellText(char *out, size_t out_size, const char *fmt, float value)
{
    if (!out || out_size == 0)
        return out;
    format_float(out, out_size, fmt, value);
    int width = FMT_PrintfWidth(fmt);
    // A format without a width never overflows. With width 6, a text of 7 characters becomes
    // "******", so a cut-off number cannot be mistaken for a smaller one.
    if (width > 0 && std::strlen(out) > static_cast<size_t>(width)) {
        // The stars are also limited by the buffer, leaving one byte for the end zero.
        size_t n = static_cast<size_t>(width) < out_size - 1 ? static_cast<size_t>(width) : out_size - 1;
        std::memset(out, '*', n);
        out[n] = 0;
    }
    return out;
}

void Text_LayoutAreas(TextLayout *t, const TextRect *c, int u)
{
    // Header width and cell height serve directly as right and bottom coordinates, which suits a
    // client rectangle that starts at 0, 0. With rw 60, ch 16 and u 1 the vertical separator
    // covers x 60 and the cells start at 61, 17.
    int rw = t->row_header_width, ch = t->cell_height;
    t->corner = {c->left, c->top, rw, ch};
    t->column_headers = {rw + u, c->top, c->right, ch};
    t->row_headers = {c->left, ch + u, rw, c->bottom};
    t->cell_area = {rw + u, ch + u, c->right, c->bottom};
    t->vertical_separator = {rw, c->top, rw + u, c->bottom};
    t->horizontal_separator = {c->left, ch, c->right, ch + u};
    t->width = c->right - c->left + 1;
    t->height = c->bottom - c->top + 1;
}

void Text_SetScrollCounts(TextLayout *t, int ncols, int nrows)
{
    // Keeps each count at 32767 or less, the signed 16-bit range: 40000 columns give divisor 2 and
    // count 20000, while 32767 columns keep divisor 1.
    t->h_scroll_divisor = (ncols >> 15) + 1;
    t->v_scroll_divisor = (nrows >> 15) + 1;
    t->h_scroll_count = ncols / t->h_scroll_divisor;
    t->v_scroll_count = nrows / t->v_scroll_divisor;
}

int Text_ScrollTarget(int code, int first, int visible, int count, int thumb, int divisor)
{
    switch (code) {
    case TS_LINEBACK:
        return first > 0 ? first - 1 : first;
    case TS_LINEON:
        return first + 1 >= count ? first : first + 1;
    case TS_PAGEBACK:
        // A page is one cell less than the visible count, so one cell of the old view stays as
        // context: from 20 with 10 visible the target is 11.
        return first == 0 ? first : first - min_of(first, visible - 1);
    case TS_PAGEON:
        if (first + 1 >= count)
            return first;
        // Near the end the step shrinks to reach the last index: first 95, 10 visible and count
        // 100 give 95 + 4 = 99.
        return first + min_of(visible - 1, count - first - 1);
    case TS_THUMBPOSITION: {
        // The thumb counts in units of the divisor, so position 15000 with divisor 2 means index
        // 30000. The product is formed in 64 bits and limited before it is narrowed to int.
        long long to = static_cast<long long>(thumb) * divisor;
        return static_cast<int>(to < 0 ? 0 : to > count - 1 ? count - 1 : to);
    }
    case TS_START:
        return 0;
    case TS_END:
        return count - 1;   // only the last index stays in view
    default:
        return first;       // thumb tracking and the end of a scroll move nothing
    }
}

static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Leaves an axis alone while the cell is in view and otherwise places the cell near the middle.
// With first 0 and 10 visible, column 9 already counts as outside and gives first column 9 - 4 =
// 5, whereas row 9 stays and row 10 gives first row 6.
void Text_VisibleTarget(int col, int row, int first_col, int first_row, int visible_cols, int visible_rows,
                        int ncols, int nrows, int *new_col, int *new_row)
{
    int c = first_col, r = first_row;
    // Columns are tested against first + visible - 1, rows against first + visible.
    if (col < first_col || col >= first_col + visible_cols - 1)
        c = col - (visible_cols - 1) / 2;
    if (row < first_row || row >= first_row + visible_rows)
        r = row - (visible_rows - 1) / 2;
    *new_col = clamp(c, 0, ncols - 1);
    *new_row = clamp(r, 0, nrows - 1);
}

// 2^k for k cell sizes of distance d (d > 0), k clamped so the step fits.
static int power_step(int distance, int cell_size)
{
    if (cell_size <= 0)
        cell_size = 1;
    // Rounds the distance up to whole cells: with cells of 20 pixels, distance 1 gives k = 1 and a
    // step of 2, distance 45 gives k = 3 and a step of 8. The 64-bit sum cannot overflow.
    long long k = (static_cast<long long>(distance) + cell_size - 1) / cell_size;
    // 2^30 is the largest power of two that an int holds.
    if (k > 30)
        k = 30;
    return 1 << k;
}

// The pointer falls into one of five zones, tested from low to high: before the client area, over
// the header, over the cells, past them with the end in view, and past them with more to come. The
// header zone keeps the first visible cell and does not scroll. Steps are cut to the cells that
// remain on that side, so *cell stays within the axis.
void Text_AxisAutoscroll(int p, int client_lo, int cell_lo, int cell_hi, int first, int visible, int count,
                         int cell_size, int *cell, int *delta)
{
    if (p < client_lo) {
        *delta = -min_of(power_step(client_lo - p, cell_size), first);
        *cell = first + *delta;
    } else if (p < cell_lo) {
        *cell = first;
        *delta = 0;
    } else if (p < cell_hi) {
        *cell = min_of(first + (p - cell_lo) / (cell_size > 0 ? cell_size : 1), count - 1);
        *delta = 0;
    } else if (first + visible >= count) {
        *cell = count - 1;
        // The visible count is rounded up, so the last cell may be cut off; one extra step shows
        // it whole. With count 100, 10 visible and first 90, the new first is 91. The maximum
        // keeps a view that is already further on from moving back.
        int new_first = visible <= 1 ? count - 1 : max_of(first, count - visible + 1);
        *delta = new_first - first;
    } else {
        *delta = min_of(power_step(p - cell_hi + 1, cell_size), count - (first + visible));
        *cell = first + visible - 1 + *delta;
    }
}

static bool inside(const TextRect &r, int x, int y)
{
    // Right and bottom edges are exclusive, so a pixel on a shared border belongs to one area
    // only.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int Text_HitTest(const TextLayout *t, int first_col, int first_row, int ncols, int nrows, int x, int y, int *col,
                 int *row, int *whole_rows, int *whole_cols)
{
    int cw = t->cell_width > 0 ? t->cell_width : 1, ch = t->cell_height > 0 ? t->cell_height : 1;
    // Both indexes are computed before the area is known; a branch uses just the one that is valid
    // for it. The minimum turns a press beyond the last column or row into a press on the last
    // one.
    int c = min_of(first_col + (x - t->cell_area.left) / cw, ncols - 1);
    int r = min_of(first_row + (y - t->cell_area.top) / ch, nrows - 1);
    *whole_rows = *whole_cols = 0;
    if (inside(t->cell_area, x, y)) {
        *col = c;
        *row = r;
    } else if (inside(t->row_headers, x, y)) {
        *col = 0;
        *row = r;
        *whole_rows = 1;
    } else if (inside(t->column_headers, x, y)) {
        *col = c;
        *row = 0;
        *whole_cols = 1;
    } else if (inside(t->corner, x, y)) {
        *col = *row = 0;
        *whole_rows = *whole_cols = 1;
    } else {
        // The separators belong to none of the four areas. A press there leaves *col and *row
        // unwritten, with both whole flags 0.
        return 0;
    }
    return 1;
}

// Works across as in this example: a page 2550 pixels wide at 300 dpi with margins of 0.75 inch
// leaves 2100. With char_w 25, data_width 9 and scale_width 7, a cell takes 250 and the header
// 200, so (2100 - 200) / 250 gives 7 columns per page, and 20 columns need 3 pages.
void Text_PrintPages(int page_w, int page_h, int dpi_x, int dpi_y, float margin_left, float margin_right,
                     float margin_top, float margin_bottom, int char_w, int line_h, int data_width,
                     int scale_width, int ncols, int nrows, TextPrintPages *o)
{
    o->cell_width = (data_width + 1) * char_w;
    o->header_width = (scale_width + 1) * char_w;
    o->cell_height = line_h;
    int cw = o->cell_width > 0 ? o->cell_width : 1, ch = o->cell_height > 0 ? o->cell_height : 1;
    o->left = float_to_int_sat(margin_left * dpi_x);
    o->right = page_w - float_to_int_sat(margin_right * dpi_x);
    // If the margins leave no room for the header and one column, both are dropped and the full
    // page width is used. Height is treated separately and needs two rows, the header and one line
    // of data.
    if (o->right - o->left < o->header_width + o->cell_width) {
        o->left = 0;
        o->right = page_w;
    }
    o->top = float_to_int_sat(margin_top * dpi_y);
    o->bottom = page_h - float_to_int_sat(margin_bottom * dpi_y);
    if (o->bottom - o->top < 2 * o->cell_height) {
        o->top = 0;
        o->bottom = page_h;
    }
    // At least one column and row per page, even on a tiny page; the page counts below divide by
    // these.
    o->cols_per_page = max_of(1, (o->right - o->left - o->header_width) / cw);
    o->rows_per_page = max_of(1, (o->bottom - o->top - o->cell_height) / ch);
    o->pages_across = ncols > 0 ? (ncols + o->cols_per_page - 1) / o->cols_per_page : 0;
    o->pages_down = nrows > 0 ? (nrows + o->rows_per_page - 1) / o->rows_per_page : 0;
}

bool HasVectorPartner(const Plan *plan)
{
    if (!plan || !plan->dataset)
        return false;
    int n = 0;
    for (const Plan *p = Plan_ListHead(); p; p = p->next)
        if (p->kind == PK_TEXT && p->dataset && p->dataset->ncols == plan->dataset->ncols &&
            p->dataset->nrows == plan->dataset->nrows)
            ++n;
    // A listed text sheet matches itself, so a partner exists only from a count of two.
    return n > 1;
}

void Text_ComputeCellMetrics(Plan *plan)
{
    if (!plan || !plan->dataset || !plan->text)
        return;
    const FontInfo &f = plan->font;
    int width = 0;
    // Equal maximum and average widths are taken as the sign of a fixed-pitch font, which spares
    // the search through the width table.
    if (f.metrics.tmMaxCharWidth == f.metrics.tmAveCharWidth) {
        width = f.metrics.tmMaxCharWidth;
    } else {
        for (const char *c = "0123456789+-.deDE *"; *c; ++c)
            if (f.widths[static_cast<unsigned char>(*c)] > width)
                width = f.widths[static_cast<unsigned char>(*c)];
    }
    if (width == 0)
        width = f.metrics.tmMaxCharWidth;
    int data_w = (FMT_PrintfWidth(plan->dataset->data_format) + 1) * width;
    int scale_w = (FMT_PrintfWidth(plan->dataset->scale_format) + 1) * width;
    // Cells and headers share the larger width so that headings line up with their columns: format
    // widths 8 and 6 at 7 pixels a character give 63 and 49, so both become 63.
    int cell_w = data_w > scale_w ? data_w : scale_w;
    TextLayout *t = plan->text;
    t->cell_width = cell_w;
    t->row_header_width = cell_w;
    t->cell_height = t->line_height = f.metrics.tmHeight + f.metrics.tmExternalLeading;
    t->text_y_offset = f.metrics.tmExternalLeading;
    t->text_x_offset = width / 2;
}

// ceiling(extent / cell), at least 1; 1 for a cell size that is not positive.
static int cells_that_fit(int extent, int cell)
{
    if (cell <= 0 || extent <= 0)
        return 1;
    // A partly shown cell counts as visible: 395 pixels with cells of 63 hold 6 whole cells and
    // part of a seventh, giving 7. The 64-bit sum avoids overflow for large extents.
    int n = static_cast<int>((static_cast<int64_t>(extent) + cell - 1) / cell);
    return n < 1 ? 1 : n;
}

// Needs the cell sizes and the cell area to be current, so it belongs after the metrics and the
// layout whenever the font or the window size changes.
void Text_ComputeVisibleCells(Plan *plan)
{
    if (!plan || !plan->dataset || !plan->text)
        return;
    TextLayout *t = plan->text;
    t->visible_columns = cells_that_fit(t->cell_area.right - t->cell_area.left, t->cell_width);
    t->visible_rows = cells_that_fit(t->cell_area.bottom - t->cell_area.top, t->cell_height);
    if (plan->scroll_x > plan->dataset->ncols)
        plan->scroll_x = plan->dataset->ncols;
    if (plan->scroll_y > plan->dataset->nrows)
        plan->scroll_y = plan->dataset->nrows;
}
