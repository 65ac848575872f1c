// PlotScroll: scrolling a plot window by code, to a position, to a cell,
// and fitting the image to the window.
#include "plot/windows/win/PlotWindow.h"

#include "core/bars/win/TBar.h"
#include "plot/create/Geom.h"

// ---- scrolling ----------------------------------------------------------------------------------

void PlotWin_OnScroll(HWND w, int bar, int code, int thumb)
{
    Plan *p = WND_GetPlan(w);
    if (!p)
        return;
    RECT rc;
    GetClientRect(w, &rc);
    bool horz = bar == SB_HORZ;
    int size = (horz ? rc.right - rc.left : rc.bottom - rc.top) + 1;
    int line = size >> 3, page = size - line;
    int range = horz ? p->canvas_w : p->canvas_h;
    // A reference, so the assignment below updates the Plan's own scroll field.
    int &pos = horz ? p->scroll_x : p->scroll_y;
    int next;
    switch (code) {
    case SB_LINEUP: next = pos - line; break;
    case SB_LINEDOWN: next = pos + line; break;
    case SB_PAGEUP: next = pos - page; break;
    case SB_PAGEDOWN: next = pos + page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = thumb; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = range; break;
    default: return;   // SB_ENDSCROLL and unknown codes change nothing
    }
    // The upper limit is applied first, so an empty or negative range still ends at 0.
    if (next > range)
        next = range;
    if (next < 0)
        next = 0;
    if (next == pos)
        return;
    int old = pos;
    // Stored before UpdateWindow, because the paint it triggers places the image by this value.
    pos = next;
    SetScrollPos(w, bar, next, TRUE);
    if (horz)
        ScrollWindow(w, old - next, 0, nullptr, &rc);
    else
        ScrollWindow(w, 0, old - next, nullptr, &rc);
    UpdateWindow(w);
}

void PlotWin_ScrollTo(HWND w, Plan *p, int x, int y)
{
    // Positions are taken as given, with no clamping here; PlotWin_MakeVisible limits its own
    // before calling.
    if (x == p->scroll_x && y == p->scroll_y)
        return;
    RECT rc;
    GetClientRect(w, &rc);
    // Moves the pixels by old minus new, so a growing position shifts the content left or up and
    // only the uncovered strip needs painting. It must run while the Plan still holds the old
    // position.
    ScrollWindow(w, p->scroll_x - x, p->scroll_y - y, nullptr, &rc);
    if (x != p->scroll_x)
        SetScrollPos(w, SB_HORZ, x, TRUE);
    if (y != p->scroll_y)
        SetScrollPos(w, SB_VERT, y, TRUE);
    p->scroll_x = x;
    p->scroll_y = y;
    UpdateWindow(w);
}

static int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// An axis is changed only when the cell lies outside the view on it, and the cell edge is then
// centred. With W 400 and scroll 100, a cell ending at 700 gives 700 - 200 = 500; one starting at
// 50 gives -150, which is clamped to 0.
void PlotWin_MakeVisible(HWND w, Plan *p, int col, int row)
{
    RECT rc;
    GetClientRect(w, &rc);
    int W = rc.right - rc.left, H = rc.bottom - rc.top;
    int left = col, top = row, right = col, bottom = row;
    CellEdges(p, &left, &top);
    CellFarEdges(p, &right, &bottom);
    int x = p->scroll_x, y = p->scroll_y;
    if (static_cast<unsigned>(left) < static_cast<unsigned>(x))
        x = left - W / 2;
    else if (right >= x + W)
        x = right - W / 2;
    if (static_cast<unsigned>(top) < static_cast<unsigned>(y))
        y = top - H / 2;
    else if (bottom >= y + H)
        y = bottom - H / 2;
    // The upper limit is the last image pixel, so centring cannot scroll past the image. The inner
    // test keeps that limit from going below 0.
    x = clamp(x, 0, p->image_rect.right - 1 > 0 ? p->image_rect.right - 1 : 0);
    y = clamp(y, 0, p->image_rect.bottom - 1 > 0 ? p->image_rect.bottom - 1 : 0);
    if (x != p->scroll_x || y != p->scroll_y)
        PlotWin_ScrollTo(w, p, x, y);
}

void PlotWin_FitToWindow(HWND w, Plan *p)
{
    RECT r;
    GetClientRect(w, &r);
    // Turns the client rectangle into canvas coordinates, the system image_rect and drawn_bounds
    // use.
    OffsetRect(&r, p->scroll_x, p->scroll_y);
    if (!p->axes_hidden) {
        // Leaves room for what is drawn around the image by shrinking each side by the current gap
        // between image_rect and drawn_bounds. A client 600 wide with gaps of 50 on the left and
        // 20 on the right leaves 50 to 580, an image width of 530.
        r.left += p->image_rect.left - p->drawn_bounds.left;
        r.top += p->image_rect.top - p->drawn_bounds.top;
        r.right += p->image_rect.right - p->drawn_bounds.right;
        r.bottom += p->image_rect.bottom - p->drawn_bounds.bottom;
    }
    set_image_margins(p, r.left, r.top, 0);
    set_image_size(p, r.right - r.left, r.bottom - r.top, 0);
    InvalidateRect(w, nullptr, TRUE);
    TBar_Refresh(p);
}
