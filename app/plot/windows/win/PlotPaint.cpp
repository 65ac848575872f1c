// PlotPaint: the paint steps the plot kinds share and the selection frame
// of the raster-like kinds.
#include "plot/windows/win/PlotWindow.h"

#include "core/model/Dataset.h"
#include "core/feedback/MSG.h"
#include "core/bars/win/BTN.h"
#include "plot/axes/win/AxisDraw.h"
#include "plot/create/Geom.h"
#include "plot/windows/win/Pending.h"
#include "resource.h"
#include "core/model/win/Bit.h"

// ---- painting --------------------------------------------------------------------------------

static HWND g_blt_reported;   // the window whose failed copy was reported last

// Windows can reuse a destroyed window's handle. If the old value stayed in g_blt_reported, the
// first copy failure of a new window with that handle would go unreported.
void PlotWin_ForgetWindow(HWND window)
{
    if (g_blt_reported == window)
        g_blt_reported = nullptr;
}

// Return 1 means the paint may go on, which includes the common case where no bitmap was asked
// for.
int PlotWin_NewBitmap(Plan *p, HDC target, const char *failure_text)
{
    if (!p->need_new_bitmap)
        return 1;
    if (BIT_CreateOffscreenBitmap(target, p->image_w, p->image_h, &p->colors, p->surface ? p->surface : &p->bitmap,
                                  nullptr)) {
        // A fresh bitmap holds no drawing yet, so success forces the redraw that
        // PlotWin_PaintSurface does next.
        p->recompute = 1;
        p->need_new_bitmap = 0;
        return 1;
    }
    // Clearing need_new_bitmap here too keeps later paints from retrying and repeating the
    // message. They pass this step and go on to the copy, which reports its own failure once per
    // window.
    p->recompute = 0;
    p->need_new_bitmap = 0;
    MSG_SystemError(MSG_LastError(), MSG_LITERAL, "%s", failure_text);
    return 0;
}

void PlotWin_ClearSurface(Plan *p, uint16_t flags)
{
    if (!(flags & 1) || !p->surface || !p->surface->dc)
        return;
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(p->surface->dc, &p->image_origin_rect, brush);
    DeleteObject(brush);
}

// With no bitmap DC the blit is skipped and counts as a failure. The target is the image position
// in canvas coordinates less the scroll: an image at 60 with a scroll of 20 lands at client x 40.
int PlotWin_CopyBitmap(Plan *p, HDC target)
{
    BOOL ok = p->bitmap.dc && BitBlt(target, p->image_rect.left - p->scroll_x, p->image_rect.top - p->scroll_y,
                                     p->image_w, p->image_h, p->bitmap.dc, 0, 0, SRCCOPY);
    if (ok) {
        if (g_blt_reported == p->window)
            g_blt_reported = nullptr;
        return 1;
    }
    // A bitmap that could not be made would fail every paint; say so once.
    if (g_blt_reported != p->window) {
        g_blt_reported = p->window;
        MSG_SystemError(MSG_LastError(), IDS_NOBITBLT);
    }
    return 0;
}

// The order matters: a new bitmap sets recompute, so it has to come before the drawing, and the
// copy comes last so that it shows what was just drawn. Without flag 1 nothing is copied and the
// result is true.
bool PlotWin_PaintSurface(Plan *p, HDC target, uint16_t flags, const char *failure_text,
                          void (*draw)(Plan *plan, HDC surface), void (*update_scroll)(Plan *plan))
{
    if (!PlotWin_NewBitmap(p, target, failure_text))
        return false;
    if (p->recompute) {
        PlotWin_ClearSurface(p, flags);
        if (p->surface && p->surface->dc)
            draw(p, p->surface->dc);
        p->recompute = 0;
    }
    // Tested after the drawing, so scroll ranges flagged by draw are still handled in this same
    // paint.
    if (p->new_scroll_ranges)
        update_scroll(p);
    return !(flags & 1) || PlotWin_CopyBitmap(p, target);
}

// Fills a ring two pixels wide just outside the image, which is as far as the selection frame can
// reach past it. With image_rect.left at 100 and a scroll of 20, the left band covers client x 78
// and 79.
static void erase_border(Plan *p, HDC target)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    int L = p->image_rect.left - p->scroll_x, T = p->image_rect.top - p->scroll_y;
    int R = p->image_rect.right - p->scroll_x, B = p->image_rect.bottom - p->scroll_y;
    const RECT bands[4] = {{L - 2, T - 2, L, B + 2}, {L - 2, T - 2, R + 2, T}, {R, T - 2, R + 2, B + 2},
                           {L - 2, B, R + 2, B + 2}};
    for (const RECT &r : bands)
        FillRect(target, &r, brush);
    DeleteObject(brush);
}

// Later steps paint over earlier ones, so the border is erased before the axes are drawn and
// overlays end up on top of the image frame.
bool PlotWin_Decorate(Plan *p, HDC target, uint16_t flags, bool erase)
{
    if (erase)
        erase_border(p, target);
    AXIS_DrawAll(p, 1, target);
    if (p->image_frame && !p->axes_hidden)
        Plan_DrawImageFrame(target, p);
    if (flags & 2)
        Overlay_DrawAll(p, target);
    return !(flags & 8);
}

RECT PlotWin_SelectionFrameRect(const Plan *p)
{
    int l = p->sel_first_col, t = p->sel_first_row, r = p->sel_last_col, b = p->sel_last_row;
    CellEdges(p, &l, &t);
    CellFarEdges(p, &r, &b);
    // A cell can be narrower than a pixel when the image is shrunk, so the frame keeps at least
    // one pixel inside it.
    if (r < l + 1)
        r = l + 1;
    if (b < t + 1)
        b = t + 1;
    RECT out;
    // Clips to the image, converts to client coordinates and grows by two pixels. Edges 100 to 110
    // with a scroll of 30 give 68 to 82.
    out.left = (l > p->image_rect.left ? l : p->image_rect.left) - p->scroll_x - 2;
    out.top = (t > p->image_rect.top ? t : p->image_rect.top) - p->scroll_y - 2;
    out.right = (r < p->image_rect.right ? r : p->image_rect.right) - p->scroll_x + 2;
    out.bottom = (b < p->image_rect.bottom ? b : p->image_rect.bottom) - p->scroll_y + 2;
    return out;
}

void PlotWin_HandleFrames(Plan *p)
{
    if (p->tool == TOOL_RESIZE)
        DrawHandleFrame(p, &p->image_rect);
    else if (p->tool == TOOL_OVERLAY)
        DrawHandleFrame(p, &p->overlay_rect);
}

void PlotWin_ToolFeedback(Plan *p, HDC target)
{
    if (p->tool == TOOL_SELECT || p->tool == TOOL_MINMAX) {
        if (!p->show_selection)
            return;
        RECT f = PlotWin_SelectionFrameRect(p);
        // A white outline with a black one inside it stays visible on light and dark data. The old
        // pen is put back because a CS_OWNDC window's DC keeps its selected objects between
        // paints.
        HGDIOBJ old = SelectObject(target, GetStockObject(WHITE_PEN));
        Rect_DrawOutline(target, f.left, f.top, f.right - 1, f.bottom - 1);
        SelectObject(target, GetStockObject(BLACK_PEN));
        Rect_DrawOutline(target, f.left + 1, f.top + 1, f.right - 2, f.bottom - 2);
        SelectObject(target, old);
        return;
    }
    PlotWin_HandleFrames(p);
}

// ---- selection feedback -----------------------------------------------------------------------

static void invalidate_frame(HWND w, const RECT &f)
{
    // Only the four edges are invalidated, not the inside, so a large selection repaints little.
    // The strips cover both outlines drawn by PlotWin_ToolFeedback.
    const RECT strips[4] = {{f.left, f.top, f.left + 2, f.bottom}, {f.left, f.top, f.right, f.top + 2},
                            {f.right - 3, f.top, f.right, f.bottom}, {f.left, f.bottom - 3, f.right, f.bottom}};
    for (const RECT &s : strips)
        InvalidateRect(w, &s, FALSE);
}

void PlotWin_OnSelectionChanged(HWND w)
{
    Plan *p = WND_GetPlan(w);
    if (!p || !p->dataset)
        return;
    const Dataset *d = p->dataset;
    if (p->sel_first_col != d->sel_first_col || p->sel_first_row != d->sel_first_row ||
        p->sel_last_col != d->sel_last_col || p->sel_last_row != d->sel_last_row) {
        p->selminmax_valid = 0;
        // The frame still on screen is found from the Plan's old copy of the selection, so it must
        // be invalidated before the new values are taken over.
        invalidate_frame(w, PlotWin_SelectionFrameRect(p));
        p->sel_first_col = d->sel_first_col;
        p->sel_first_row = d->sel_first_row;
        p->sel_last_col = d->sel_last_col;
        p->sel_last_row = d->sel_last_row;
    }
    // Runs even when the selection is unchanged, so a call can also refresh the frame where it
    // stands.
    invalidate_frame(w, PlotWin_SelectionFrameRect(p));
    UpdateWindow(w);
}

void PlotWin_SelectionFeedback(PlotClass *cls, HWND w)
{
    if (cls->selection_changed)
        cls->selection_changed(w);
    else
        PlotWin_OnSelectionChanged(w);
}
