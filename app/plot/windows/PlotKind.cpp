/*
 * Answers questions about a plot kind from two constant tables: one row of properties per kind,
 * and a matrix of what each command id does in each kind. A kind value is first turned into a row
 * index by column_of, and that same index picks the column of the command matrix, so both tables
 * must keep one order. The remaining functions are small rules on axis numbers and tool masks that
 * work on their arguments alone. Nothing here changes after start-up, so calls may come in any
 * order.
 */
#include "plot/windows/PlotKind.h"

#include <cstdio>

static const char kProduct[] = "Veltrix";
static const char kTitlePrefix[] = "";   // the build's title prefix

// Kind order of the member table and of the command matrix columns.
enum { K_CONT, K_IMAGE, K_INTERP, K_HIST, K_LINE, K_SURF, K_VECT };

// Pastes the PTP_ prefix onto a tool name, so T(SELECT, 4) is {PTP_SELECT, 4}.
#define T(p, s) {PTP_##p, s}
// Bit i of the two masks stands for tool row i, counted from 0, and must agree with the rows. The
// vector kind's absent mask 0xFFFFFEC4 has bits 2, 6 and 7 set, which are its NONE rows, and bit 8
// clear because its ninth tool exists.
static const PlotKindInfo kKinds[PLOT_KINDS] = {
    {256, "Cont", "%s_Cont", 264, 32595, 32531, 0xFFFFFF00u, 0xFFFFFF14u,
     {T(SELECT, 4), T(SELECT, 27), T(FIDDLE, 19), T(RESIZE, 9), T(OVERLAY, 13), T(CLASS, 10), T(LABEL, 26),
      T(CONTOUR, 25), T(NONE, 0)},
     1, PSEL_FRAME, 1, PIDX_CONTOUR, 1, 1, 1},
    {2, "Image", "%s_Image", 259, 32595, 32531, 0xFFFFFFC0u, 0xFFFFFFD0u,
     {T(SELECT, 4), T(SELECT, 5), T(FIDDLE, 19), T(RESIZE, 9), T(OVERLAY, 13), T(CLASS, 10), T(NONE, 0),
      T(NONE, 0), T(NONE, 0)},
     1, PSEL_FRAME, 1, PIDX_CELL, 1, 1, 1},
    {4, "Interp", "%s_Interp", 265, 32595, 32531, 0xFFFFFFC0u, 0xFFFFFFD0u,
     {T(SELECT, 4), T(SELECT, 5), T(FIDDLE, 19), T(RESIZE, 9), T(OVERLAY, 13), T(CLASS, 10), T(NONE, 0),
      T(NONE, 0), T(NONE, 0)},
     1, PSEL_FRAME, 1, PIDX_CELL, 1, 1, 1},
    {4096, "Hist", "%s_Hist", 262, 32595, 32531, 0xFFFFFFC0u, 0xFFFFFFD4u,
     {T(HISTSELECT, 16), T(HISTMINMAX, 17), T(FIDDLE, 19), T(RESIZE, 28), T(OVERLAY, 13), T(CLASS, 18),
      T(NONE, 0), T(NONE, 0), T(NONE, 0)},
     1, PSEL_NONE, 0, PIDX_BIN, 0, 1, 0},
    {32, "Line", "%s_%s_Line", 261, 32593, 32531, 0xFFFFFFC4u, 0xFFFFFFD4u,
     {T(LINESELECT, 14), T(LINESELECT, 27), T(NONE, 0), T(RESIZE, 28), T(OVERLAY, 13), T(CLASS, 15),
      T(NONE, 0), T(NONE, 0), T(NONE, 0)},
     0, PSEL_LINE, 1, PIDX_NONE, 0, 0, 1},
    {512, "Surf", "%s_Surf", 260, 32595, 32531, 0xFFFFFFC0u, 0xFFFFFFD4u,
     {T(SURFROTATE, 7), T(CLASS, 8), T(FIDDLE, 20), T(SURFRESIZE, 12), T(OVERLAY, 13), T(CLASS, 11),
      T(NONE, 0), T(NONE, 0), T(NONE, 0)},
     1, PSEL_NONE, 0, PIDX_SURFACE, 0, 1, 0},
    {128, "Vect", "%s_Vect", 263, 32593, 32531, 0xFFFFFEC4u, 0xFFFFFED4u,
     {T(SELECT, 21), T(SELECT, 22), T(NONE, 0), T(RESIZE, 9), T(OVERLAY, 13), T(CLASS, 23), T(NONE, 0),
      T(NONE, 0), T(CLASS, 24)},
     0, PSEL_FRAME, 1, PIDX_NONE, 1, 0, 1},
};
#undef T

const PlotKindInfo *PlotKind_At(int i) { return i >= 0 && i < PLOT_KINDS ? &kKinds[i] : nullptr; }

// The index found here is used for kKinds and for by_kind alike; -1 means the kind is no plot and
// must not be used as an index.
static int column_of(int kind)
{
    for (int i = 0; i < PLOT_KINDS; ++i)
        if (kKinds[i].kind == kind)
            return i;
    return -1;
}

const PlotKindInfo *PlotKind_Info(int kind)
{
    int i = column_of(kind);
    return i < 0 ? nullptr : &kKinds[i];
}

char *PlotKind_ClassName(int kind, char *out, int size)
{
    if (!out || size <= 0)
        return out;
    // Emptied before the lookup, so an unknown kind leaves a terminated empty string.
    out[0] = 0;
    const PlotKindInfo *k = PlotKind_Info(kind);
    if (!k)
        return out;
    // The line format holds two %s and the others one, so the argument lists must differ; a new
    // format with two fields needs this branch too.
    if (kind == 32)
        std::snprintf(out, static_cast<size_t>(size), k->class_format, kTitlePrefix, kProduct);
    else
        std::snprintf(out, static_cast<size_t>(size), k->class_format, kProduct);
    return out;
}

char *PlotKind_CommandRoutine(int kind, char *out, int size)
{
    if (!out || size <= 0)
        return out;
    const PlotKindInfo *k = PlotKind_Info(kind);
    // An unknown kind still gets a name to show, "Plot_OnCommand". Text longer than the buffer is
    // cut and terminated by snprintf.
    std::snprintf(out, static_cast<size_t>(size), "%s_OnCommand", k ? k->prefix : "Plot");
    return out;
}

// The command matrix: ids first..last and what each kind does with them,
// in the kind order above. The commands every kind shares come first.
struct CommandRow {
    // Both ends are included; a single command has first equal to last.
    int first, last;
    PlotCommand by_kind[PLOT_KINDS];
};
#define ALL(c) {c, c, c, c, c, c, c}
#define N PCMD_NONE
// The id ranges do not overlap, so the order of rows does not affect the result. Keep it that way
// when adding one, because the lookup stops at the first row that matches.
static const CommandRow kCommands[] = {
    {57, 65, ALL(PCMD_TOOL)},
    {8, 8, ALL(PCMD_PRINT)},
    {13, 13, {PCMD_COPY, PCMD_COPY, PCMD_COPY, PCMD_COPY, PCMD_COPY, PCMD_SURF_COPY, PCMD_COPY}},
    {14, 14, ALL(PCMD_PASTE)},
    {15, 15, ALL(PCMD_CLEAR)},
    {16, 16, ALL(PCMD_FONT)},
    {20, 20, ALL(PCMD_PASTEAS)},
    {38, 38, ALL(PCMD_CREATEMACRO)},
    //          contour            image              interp             hist               line               surface             vector
    {45, 45, {N, N, N, N, N, PCMD_SURF_MOVE, N}},
    {47, 47, {N, N, N, N, N, PCMD_SURF_MOVE, N}},
    {70, 70, {PCMD_SHOWSELECTION, PCMD_SHOWSELECTION, PCMD_SHOWSELECTION, N, PCMD_LINE_SHOWSEL, N, PCMD_SHOWSELECTION}},
    {71, 71, {N, N, N, N, PCMD_LINE_LOCK, N, N}},
    {72, 73, {N, N, N, N, PCMD_LINE_ROWCOL, N, N}},
    {77, 82, {N, N, N, N, N, PCMD_SURF_TYPE, N}},
    {83, 83, {N, N, N, N, N, PCMD_SURF_PARAMS, N}},
    {84, 84, {PCMD_FITTOWINDOW, PCMD_FITTOWINDOW, PCMD_FITTOWINDOW, PCMD_FITTOWINDOW, PCMD_FITTOWINDOW, PCMD_SURF_FIT, PCMD_FITTOWINDOW}},
    {85, 85, {PCMD_IMAGESIZE, PCMD_IMAGESIZE, PCMD_IMAGESIZE, PCMD_IMAGESIZE, PCMD_IMAGESIZE, N, PCMD_IMAGESIZE}},
    {86, 86, {PCMD_SHOWAXES, PCMD_SHOWAXES, PCMD_SHOWAXES, PCMD_SHOWAXES, PCMD_SHOWAXES, N, PCMD_SHOWAXES}},
    {87, 88, {PCMD_AXIS, PCMD_AXIS, PCMD_AXIS, N, PCMD_AXIS, PCMD_AXIS, PCMD_AXIS}},
    {89, 89, {N, N, N, PCMD_AXIS, PCMD_AXIS, PCMD_AXIS, N}},
    {90, 90, {PCMD_AXIS, PCMD_AXIS, PCMD_AXIS, N, N, PCMD_AXIS, N}},
    {91, 91, ALL(PCMD_TITLE)},
    {92, 96, {N, N, N, N, N, PCMD_SURF_AXISTYPE, N}},
    {98, 98, {PCMD_COLORBAR, PCMD_COLORBAR, PCMD_COLORBAR, N, N, PCMD_SURF_COLORBAR, N}},
    {102, 102, {N, N, N, N, N, PCMD_SURF_DECOR, N}},
    {103, 103, {N, N, N, N, N, PCMD_SURF_SCALING, N}},
    {104, 104, {PCMD_FIXASPECT, PCMD_FIXASPECT, PCMD_FIXASPECT, N, N, N, PCMD_FIXASPECT}},
    {110, 110, {PCMD_RESETMINMAX, PCMD_RESETMINMAX, PCMD_RESETMINMAX, PCMD_RESETMINMAX, PCMD_RESETMINMAX, PCMD_RESETMINMAX, PCMD_VECT_RESET}},
    {111, 111, {PCMD_UPDATEALL, PCMD_UPDATEALL, PCMD_UPDATEALL, PCMD_UPDATEALL, PCMD_UPDATEALL, PCMD_UPDATEALL, N}},
    {112, 112, {N, PCMD_OUTLIERS, PCMD_OUTLIERS, PCMD_OUTLIERS, N, PCMD_OUTLIERS, N}},
    {113, 113, {N, N, N, PCMD_COLORHIST, N, N, N}},
    {123, 123, {N, N, N, PCMD_AXIS, N, N, N}},
    {125, 130, {N, N, N, N, N, N, PCMD_VECT_ARROW}},
    {131, 132, {N, N, N, N, N, N, PCMD_VECT_DIRECTION}},
    {135, 135, {PCMD_CONTOURCOLOR, N, N, N, N, N, N}},
};
#undef N
#undef ALL

PlotCommand PlotKind_Command(int kind, int id)
{
    int col = column_of(kind);
    if (col < 0)
        return PCMD_NONE;
    // A matching row ends the search even when its entry is PCMD_NONE. Id 89 for an image finds
    // the row 89..89 and returns PCMD_NONE from column 1; for a histogram, column 3 gives
    // PCMD_AXIS.
    for (const CommandRow &r : kCommands)
        if (id >= r.first && id <= r.last)
            return r.by_kind[col];
    return PCMD_NONE;
}

int PlotKind_CommandAxis(int id)
{
    // The first two ids run against the axis numbers: 88 opens axis 1 and 87 opens axis 2.
    switch (id) {
    case 88: return 1;
    case 87: return 2;
    case 89: return 3;
    case 90: return 4;
    case 123: return 5;
    default: return 0;
    }
}

// DlgAxis_RunDialog uses this number to choose the axis that exchanges its bounds with the
// window's display range.
int PlotKind_RangeAxis(int kind) { return (kind == 32 || kind == 512 || kind == 4096) ? 3 : 4; }

uint32_t PlotKind_OverlayRule(uint32_t greyed, int has_overlays)
{
    // Bit 4 is the Overlay row, which sits at index 4 in all seven kinds. With overlays 0xFFFFFFD0
    // becomes 0xFFFFFFC0; the caller has to store the result.
    return has_overlays ? (greyed & ~0x10u) : (greyed | 0x10u);
}

// Bit 2 is the Fiddle row of the five kinds that have one. Row 2 is absent for line and vector,
// whose masks in the table carry this bit.
uint32_t PlotKind_FiddleRule(uint32_t greyed, int grey) { return grey ? (greyed | 0x4u) : (greyed & ~0x4u); }
