// The line graph class ("%s_%s_Line"): one data row or column as a curve;
// its selection feedback is an exclusive-or outline along the plotted line,
// so a selection change within that line moves only the outline.
#include "plot/windows/win/PlotClasses.h"

#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/bars/win/BTN.h"
#include "core/bars/win/TBar.h"
#include "plot/line/Line.h"
#include "plot/line/win/LineDraw.h"
#include "plot/windows/win/Pending.h"
#include "plot/windows/win/PlotWindow.h"
#include "resource.h"
#include "core/model/win/Bit.h"

static bool line_command(PlotClass *cls, HWND w, Plan *p, int id, PlotCommand cmd);
// line_command sees a command before the shared handler does, and Line_OnSelectionChanged is the
// hook that answers a changed selection.
static PlotClass g_line = {nullptr, {}, {}, 0, 0, nullptr, nullptr, line_command, Line_OnSelectionChanged, nullptr};

// Draws from the plan's own copy of the selection, not the dataset's, so a visible outline has to
// be removed before sel_* or the scroll position changes; otherwise the second pass hits other
// pixels and leaves the first outline behind.
void Line_DrawSelectionXor(Plan *p, HDC hdc)
{
    if (!p || !hdc)
        return;
    CellRect cells = {p->sel_first_col, p->sel_first_row, p->sel_last_col, p->sel_last_row};
    RECT r;
    Line_SelectionBounds(p, &cells, &r);
    HGDIOBJ old_pen = SelectObject(hdc, GetStockObject(WHITE_PEN));
    int old_rop = SetROP2(hdc, R2_XORPEN);
    Rect_DrawOutline(hdc, r.left - p->scroll_x, r.top - p->scroll_y, r.right - p->scroll_x - 1,
                     r.bottom - p->scroll_y - 1);
    SetROP2(hdc, old_rop);
    SelectObject(hdc, old_pen);
}

// The dataset's selection narrowed to the plotted line.
static void take_selection(Plan *p)
{
    const Dataset *d = p->dataset;
    p->sel_first_col = d->sel_first_col;
    p->sel_first_row = d->sel_first_row;
    p->sel_last_col = d->sel_last_col;
    p->sel_last_row = d->sel_last_row;
    // Only the first row or column survives. With columns 2-5 and rows 3-7 selected, a row graph
    // keeps row 3 and columns 2-5, a column graph column 2 and rows 3-7. A plan without line
    // settings counts as a row graph.
    if (p->line && p->line->vertical)
        p->sel_last_col = p->sel_first_col;
    else
        p->sel_last_row = p->sel_first_row;
}

void Line_OnSelectionChanged(HWND w)
{
    Plan *p = WND_GetPlan(w);
    if (!p || !p->dataset)
        return;
    const Dataset *d = p->dataset;
    if (p->sel_first_col != d->sel_first_col || p->sel_first_row != d->sel_first_row ||
        p->sel_last_col != d->sel_last_col || p->sel_last_row != d->sel_last_row)
        p->selminmax_valid = 0;
    bool vertical = p->line && p->line->vertical;
    // Comparing the first index is enough, since the plan's copy holds a single row or column.
    // Extending rows 3-7 to 3-9 still plots row 3, so the curve stays.
    bool same = vertical ? p->sel_first_col == d->sel_first_col : p->sel_first_row == d->sel_first_row;
    if (same) {
        HDC dc = GetDC(w);
        if (p->show_selection)
            Line_DrawSelectionXor(p, dc);   // removes the old outline
        // Must sit between the two drawings: the first needs the old bounds, the second the new
        // ones.
        take_selection(p);
        if (p->show_selection)
            Line_DrawSelectionXor(p, dc);
        ReleaseDC(w, dc);
        return;
    }
    take_selection(p);
    p->recompute = 1;
    InvalidateRect(w, nullptr, TRUE);
    // With the selection shown, the new curve is painted at once instead of waiting for the next
    // paint message.
    if (p->show_selection)
        UpdateWindow(w);
}

static void relayout(HWND w, Plan *p)
{
    // The whole window is repainted, so whatever outline Line_OnSelectionChanged toggles on screen
    // meanwhile is replaced by the paint.
    InvalidateRect(w, nullptr, TRUE);
    Line_OnSelectionChanged(w);
    TBar_Refresh(p);
}

static bool line_command(PlotClass *, HWND w, Plan *p, int id, PlotCommand cmd)
{
    switch (cmd) {
    case PCMD_LINE_SHOWSEL:
        p->show_selection = !p->show_selection;
        relayout(w, p);
        return true;
    case PCMD_LINE_LOCK:
        // Returning true marks the command as handled; false would send it on to the shared
        // commands, which report an unknown one as not implemented.
        if (!p->line)
            return true;
        p->line->lock = !p->line->lock;
        if (p->line->lock)
            TBar_Refresh(p);
        else
            relayout(w, p);
        return true;
    case PCMD_LINE_ROWCOL: {
        if (!p->line)
            return true;
        bool vertical = id == IDM_PLOTCOLUMN;
        p->line->vertical = vertical ? 1 : 0;
        p->axes[AXIS_ROW].shown = vertical ? 1 : 0;
        p->axes[AXIS_COLUMN].shown = vertical ? 0 : 1;
        // Set here because Line_OnSelectionChanged may find the first row or column unchanged and
        // then only move the outline, although the curve now runs in the other direction. The
        // vertical flag is already switched, so the selection is narrowed along the new line.
        p->recompute = 1;
        relayout(w, p);
        return true;
    }
    default:
        return false;
    }
}

void Line_DoPaint(HWND w, HDC target, uint16_t flags)
{
    Plan *p = WND_GetPlan(w);
    if (!p || !PlotWin_PaintSurface(p, target, flags, "Line_DoPaint: Cannot create offscreen bitmap", Line_DrawCurve))
        return;
    if (!PlotWin_Decorate(p, target, flags, false))
        return;
    if (p->tool == TOOL_SELECT || p->tool == TOOL_MINMAX) {
        if (p->show_selection)
            Line_DrawSelectionXor(p, target);
    } else {
        PlotWin_HandleFrames(p);
    }
}

VP_PLOT_CLASS_ROUTINES(Line, g_line, PK_LINE, Line_Create)
