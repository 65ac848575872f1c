// Line: the line graph's record and curve geometry.
//
// A line graph plots one data row across the columns (horizontal graph) or
// one column down the rows (vertical graph) as a polyline over the scale
// values, the display range spanning the image from bottom to top. The
// curve is drawn in the image area placed at the origin, with the row
// positions of a vertical graph spread over the image width too
// (win/LineDraw.cpp draws it).
#pragma once

#include "core/base/W32Types.h"

struct Plan;
struct CellRect;

struct LineSettings {
    int vertical;   // plot one column along the rows; else one row along the columns
    int lock;       // keep the row or column when the selection changes
    int index;      // plotted row or column; -1: from the selection
};

enum { LINE_POLYLINE_MAX = 10000 };   // points of one Polyline call

// lineplot_lock, lineplot_vertical and lineplot_number into the record.
void Prefs_ApplyLine(Plan *plan);
// Kind-record set-up: the record (index -1), Prefs_ApplyLine; an unlocked
// graph or a negative index takes the selection's first column (vertical)
// or row (horizontal); the index is clamped into the dataset; the window's
// remembered selection is narrowed to that column or row. Axes: vertical
// hides x, horizontal hides y; y at the bottom, data shown, colour bar
// hidden; outside interactive mode x, y and data hidden. 0, or -1 when the
// record cannot be allocated. Also installs the selection-lock test.
int Line_Init(Plan *plan);
// Frees the record (nothing without).
void Line_Free(Plan *plan);
// True for a line graph whose record has lock set.
bool Line_IsLocked(const Plan *plan);
// The plotted row (horizontal) or column (vertical), clamped into the
// dataset; 0 without a record.
int Line_PlottedIndex(const Plan *plan);
// Number of curve points: rows of a vertical graph, columns of a horizontal.
int Line_PointCount(const Plan *plan);
// The pixel y of value v in an image of height H over the display range:
// trunc(H - (v - min) x H / (max - min)), saturated to +-16383 pixels beyond
// the image; NaN lies on the bottom edge (H); a display range of zero width
// puts every value at H / 2.
int Line_ValueToY(const Plan *plan, float v, int H);
// The curve's vertices (count = Line_PointCount, room for that many) in
// the swapped geometry: x = CellToPixel of each column (row) with the image
// at the origin and its height set to its width, y = Line_ValueToY of the
// plotted row's (column's) values. Returns the count written, 0 without a
// dataset or record. The window's geometry is restored.
int Line_CurvePoints(Plan *plan, POINT *points, int count);
// A curve of n points is drawn as pieces of at most LINE_POLYLINE_MAX
// points, each beginning at the last point of the one before so that the
// curve stays joined: the number of pieces (0 below 2 points), and the
// first point and point count of piece i.
int Line_PieceCount(int n);
void Line_Piece(int n, int i, int *start, int *count);
// Pixel bounds of the curve over the given cells (the plotted row's columns
// first .. last, or the plotted column's rows), grown by 2 pixels across
// and 4 along, each edge pulled into the image as the line window redraws
// selections. Cells outside the dataset are left out.
void Line_SelectionBounds(Plan *plan, const CellRect *cells, RECT *out);
// The data index under a client coordinate along the graph's axis
// (PixelToCell of x, or of y with the image's vertical extent replaced by
// its horizontal one for a vertical graph).
int Line_PixelToIndex(Plan *plan, int coordinate);
