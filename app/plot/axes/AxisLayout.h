// AxisLayout: where the decorations of a plot window go.
//
// The decorations (axes with labelled major and minor ticks or grid lines,
// axis titles, the colour bar, the vector reference arrow, the plot title,
// the image frame) are laid out here as a list of drawing operations in
// drawing-surface coordinates, measured with the window's font widths and
// metrics; win/AxisDraw.cpp replays the list with GDI. Each item is placed
// against the drawn bounds as they stand when it is laid out, so the order
// decides the layout: axes x, y, data, count; their titles; the colour bar
// or the reference arrow; the plot title; the image. Laying out rewrites
// the axis records as drawing does (auto ranges, nice labels, raised
// counts) and, with keep-bounds, the window's drawn bounds.
#pragma once
#include <string>
#include <vector>

#include "core/base/W32Types.h"
#include "plot/vector/Vect.h"

struct Plan;
struct AxisSettings;

enum AxisOpKind {
    AXOP_LINE = 1,     // a from a to b with a black pen of width pen
    AXOP_TEXT,         // text at a with align
    AXOP_VTEXT,        // text turned 90 degrees, centred at a (TrueType fonts)
    AXOP_STRIP,        // the colour strip filling box
    AXOP_STRIP_FRAME,  // a one-pixel black frame (FrameRect) of box
    AXOP_OUTLINE,      // closed outline of box (Rect_DrawOutline) with pen
    AXOP_GLYPH,        // an arrow glyph in the line colour with pen
};
// Text alignment bits of AXOP_TEXT (as SetTextAlign takes them).
enum AxisAlign {
    AXA_LEFT = 0,
    AXA_RIGHT = 2,
    AXA_CENTER = 6,
    AXA_TOP = 0,
    AXA_BOTTOM = 8,
};

struct AxisOp {
    int kind;
    int pen;          // pen width in pixels (0 the thinnest)
    POINT a, b;
    int align;
    RECT box;
    std::string text;
    VectGlyph glyph;
};
typedef std::vector<AxisOp> AxisOps;

// Limits of the counts that macros and files may set.
enum {
    AXIS_INTERVALS_MAX = 1000,
    AXIS_TICKS_MAX = 100,
    AXIS_TICKS_TOTAL_MAX = 10000,   // intervals x major x minor ticks of one axis
};

// Line height of the window's font (at least 1).
int AXIS_LineHeight(const Plan *plan);
// Text width with the window's font.
int AXIS_TextWidth(const Plan *plan, const char *text);

// Every decoration of the window (see the header comment); without the
// keep-bounds flag the window's drawn bounds are put back afterwards.
void AXIS_LayoutAll(Plan *plan, int keep_bounds, AxisOps *ops);
// One axis against bounds (grown by every end point, label and strip).
void AXIS_LayoutAxis(Plan *plan, AxisSettings *axis, int upward, RECT *bounds, AxisOps *ops);
// The title of an axis: under bounds for placements 0 and 3, turned left of
// them for 4, none for 1 and 2.
void AXIS_LayoutTitle(Plan *plan, const AxisSettings *axis, RECT *bounds, AxisOps *ops);
// Text beginning at x and centred on y, turned 90 degrees when the font is
// TrueType (bit 4 of its kind), else one character a line; box receives its
// rectangle.
void AXIS_LayoutVerticalText(const Plan *plan, const char *text, int x, int y, RECT *box, AxisOps *ops);
// The vector reference arrow and its "= <max>" text under bounds (nothing
// when _pref_noarrow is true or the window has no vector record).
void Vect_LayoutReferenceArrow(Plan *plan, RECT *bounds, AxisOps *ops);
// The image frame's outline in drawing-surface coordinates and its pen.
void Plan_ImageFrameOutline(const Plan *plan, RECT *outline, int *pen);
// Whether a contour window colours its lines by level (the contour module
// installs the test; without one the colour bar is not drawn for contours).
void AXIS_SetContourColorTest(bool (*by_level)(const Plan *plan));
// The dialog caption of axis n (1..5), "#ERROR!" otherwise.
const char *AXIS_Caption(int n);
