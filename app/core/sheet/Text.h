// Text: the rules of the spreadsheet (text-sheet) window that need no
// window: cell texts, the layout of its areas, scrolling in whole cells,
// bringing a cell into view, the drag autoscroll, hit tests and the pages
// of a printout. The window itself is win/Text.h.
//
// Positions are cell indexes (first visible column and row); pixel values
// are client coordinates.
#pragma once
#include <cstddef>

#include "core/sheet/TextLayout.h"

struct Plan;

// The text of value in the printf format fmt (format_float: Inf, -Inf and
// NaN as words); a text longer than the format's width becomes that many
// "*". Returns out.
char *Text_CellText(char *out, size_t out_size, const char *fmt, float value);

// The areas of the layout for a client rectangle and the border unit u;
// the cell width and height and the row-header width must be set. Also the
// width and height fields (client size + 1).
void Text_LayoutAreas(TextLayout *layout, const TextRect *client, int u);
// Text-window metrics (they fill the window's TextLayout), from the
// window's measured font (FONT_Measure): the character width is the
// maximum width for a fixed-pitch font, else the widest of the characters
// used in numbers ("0"-"9", "+", "-", ".", "d", "e", "D", "E", blank, "*"),
// the maximum width when those measure 0. Cell width = (FMT_PrintfWidth of
// the data format + 1) x character width, likewise for the scale format,
// both becoming the larger; row height = text height + external leading
// (also the header height); the external leading and half the character
// width are the text offsets. Nothing without a dataset or layout.
void Text_ComputeCellMetrics(Plan *plan);
// Visible columns = ceiling(cell-area width / cell width), visible rows =
// ceiling(cell-area height / row height), each at least 1 (1 for a zero
// cell size); the scroll position is limited to ncols and nrows.
void Text_ComputeVisibleCells(Plan *plan);

// Scroll divisors ((count >> 15) + 1) and counts (count / divisor).
void Text_SetScrollCounts(TextLayout *layout, int ncols, int nrows);

// Scroll-bar codes (the Win32 values).
enum TextScrollCode {
    TS_LINEBACK = 0, TS_LINEON = 1, TS_PAGEBACK = 2, TS_PAGEON = 3, TS_THUMBPOSITION = 4,
    TS_THUMBTRACK = 5, TS_START = 6, TS_END = 7, TS_ENDSCROLL = 8,
};
// The first visible index after a scroll-bar code along an axis of count
// cells with visible cells in view; thumb and divisor serve
// TS_THUMBPOSITION. Equal to first when nothing scrolls.
int Text_ScrollTarget(int code, int first, int visible, int count, int thumb, int divisor);
// The first visible column and row that bring (col, row) into view.
void Text_VisibleTarget(int col, int row, int first_col, int first_row, int visible_cols, int visible_rows,
                        int ncols, int nrows, int *new_col, int *new_row);
// One axis of the drag autoscroll: the pointer p against the client's low
// edge, the cell area [cell_lo, cell_hi), the first visible index, the
// visible count, the count and the cell size. *cell is the index under the
// pointer, *delta the scroll step (2^k cells k cell sizes away from the
// edge, never past the ends).
void Text_AxisAutoscroll(int p, int client_lo, int cell_lo, int cell_hi, int first, int visible, int count,
                         int cell_size, int *cell, int *delta);

// What a button press at (x, y) selects: 1 with the moving corner and the
// whole flags (cells, row headers, column headers, the corner), 0 elsewhere.
int Text_HitTest(const TextLayout *layout, int first_col, int first_row, int ncols, int nrows, int x, int y,
                 int *col, int *row, int *whole_rows, int *whole_cols);

// The pages of a printout.
struct TextPrintPages {
    int cell_width, header_width, cell_height;   // cw, rw, ch
    int left, top, right, bottom;                // L, T, R, B
    int cols_per_page, rows_per_page;            // at least 1
    int pages_across, pages_down;
};
// page_w x page_h pixels at dpi_x x dpi_y; margins in inches; char_w the
// character width, line_h tmHeight + tmExternalLeading; data_width and
// scale_width the formats' widths; ncols x nrows cells to print.
void Text_PrintPages(int page_w, int page_h, int dpi_x, int dpi_y, float margin_left, float margin_right,
                     float margin_top, float margin_bottom, int char_w, int line_h, int data_width,
                     int scale_width, int ncols, int nrows, TextPrintPages *out);

// True when the window list holds more than one text sheet whose dataset
// has the column and row counts of plan's dataset (its own counts).
bool HasVectorPartner(const Plan *plan);
