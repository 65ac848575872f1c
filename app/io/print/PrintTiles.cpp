// PrintTiles: tile plan and crop-mark geometry.
#include "io/print/PrintTiles.h"

#include <cmath>

namespace {

// The printable span of one direction: [lo, hi) inside the margins, or the
// whole page when the margins leave nothing.
void span(int page, int dpi, float m_lo, float m_hi, int *lo, int *hi)
{
    // Inches become whole pixels by truncation, but stay doubles until they are known to fit,
    // since converting a huge margin to int would be undefined.
    double a = std::trunc(static_cast<double>(m_lo) * dpi), b = std::trunc(static_cast<double>(m_hi) * dpi);
    // The negated comparisons are also true for NaN. On a page of 2550 pixels at 300 per inch, two
    // margins of 0.25 take 75 each and leave 75 to 2475; margins adding up to 2550 or more give 0
    // to 2550.
    if (!(a >= 0) || !(b >= 0) || a + b >= page) {   // also NaN and huge margins
        *lo = 0;
        *hi = page;
        return;
    }
    *lo = static_cast<int>(a);
    *hi = page - static_cast<int>(b);
}

int tiles(int extent, int size)
{
    if (size <= 0 || extent <= 0)
        return 1;
    // Rounds up, so 2400 pixels on a width of 2400 need one tile and 2401 need two. The 64-bit sum
    // keeps a large extent from overflowing.
    return static_cast<int>((static_cast<long long>(extent) + size - 1) / size);
}

}  // namespace

void PRINT_PlanTiles(int page_w, int page_h, int dpi_x, int dpi_y, float margin_left, float margin_right,
                     float margin_top, float margin_bottom, int extent_x, int extent_y, PrintTilePlan *out)
{
    span(page_w, dpi_x, margin_left, margin_right, &out->left, &out->right);
    span(page_h, dpi_y, margin_top, margin_bottom, &out->top, &out->bottom);
    out->width = out->right - out->left;
    out->height = out->bottom - out->top;
    out->columns = tiles(extent_x, out->width);
    out->rows = tiles(extent_y, out->height);
    out->pages = out->columns * out->rows;
}

int PRINT_CropMarks(const PrintTilePlan *p, int dpi_x, int dpi_y, int col, int row, PrintMark marks[4])
{
    // The marks run outward from the printable area into the margins. Columns and rows count from
    // 0: with three columns and one row, tiles 0 and 1 get two marks each and tile 2 gets none.
    int n = 0, hx = dpi_x / 2, hy = dpi_y / 2;
    if (col + 1 < p->columns) {
        marks[n++] = {p->right, p->top - hy, p->right, p->top};
        marks[n++] = {p->right, p->bottom, p->right, p->bottom + hy};
    }
    if (row + 1 < p->rows) {
        marks[n++] = {p->left - hx, p->bottom, p->left, p->bottom};
        marks[n++] = {p->right, p->bottom, p->right + hx, p->bottom};
    }
    return n;
}
