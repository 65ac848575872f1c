// The Resize and Overlay tools: one rectangle drag each (the mouse capture
// allows one drag at a time), differing in the rectangle, the timer, what
// a move keeps and how the result is applied.
#include <windows.h>

#include "core/bars/win/TBar.h"
#include "core/frame/UM.h"
#include "core/model/win/Plan.h"
#include "plot/create/Geom.h"
#include "res/resource.h"
#include "tools/mouse/win/Tool.h"
#include "tools/mouse/win/ToolView.h"

namespace {

// Each tool has its own id, so rect_tool can pass on a WM_TIMER that belongs to something else.
enum { IDT_ResizeScroll = 43970, IDT_OverlayScroll = 43971 };

// What one tool keeps between messages. The handlers take it by reference, so both tools run the
// same code on separate drags.
struct RectTool {
    UINT_PTR timer;
    bool overlay;
    GripDrag drag;
    HCURSOR cursor;
};
RectTool g_resize{IDT_ResizeScroll, false, {}, nullptr};
RectTool g_overlay{IDT_OverlayScroll, true, {}, nullptr};

RECT to_rect(const RectI &r) { return RECT{r.left, r.top, r.right, r.bottom}; }
RectI to_recti(const RECT &r) { return RectI{r.left, r.top, r.right, r.bottom}; }

// Grips are combined edge bits: a corner is two edges joined, and opposite corners share a
// diagonal arrow. A grip without a case of its own, such as GRIP_MOVE, gets the four-way arrow.
LPCSTR cursor_of(int grip)
{
    switch (grip) {
    case GRIP_TOP | GRIP_LEFT:
    case GRIP_BOTTOM | GRIP_RIGHT: return IDC_SIZENWSE;
    case GRIP_TOP | GRIP_RIGHT:
    case GRIP_BOTTOM | GRIP_LEFT: return IDC_SIZENESW;
    case GRIP_TOP:
    case GRIP_BOTTOM: return IDC_SIZENS;
    case GRIP_LEFT:
    case GRIP_RIGHT: return IDC_SIZEWE;
    default: return IDC_SIZEALL;
    }
}

void press(RectTool &t, HWND w, Plan *p, LPARAM lp)
{
    ToolView v = Tool_ViewOf(w, p);
    RectI r = to_recti(t.overlay ? p->overlay_rect : p->image_rect);
    int32_t width = t.overlay ? r.right - r.left : p->image_w;
    int32_t height = t.overlay ? r.bottom - r.top : p->image_h;
    // A refused press returns before the plan, the capture and the timer are touched, so nothing
    // has to be undone.
    if (!Grip_Press(&t.drag, &r, width, height, Tool_PointOf(lp), &v))
        return;
    p->drag_start = to_rect(r);
    p->drag_rect = to_rect(t.drag.rect);
    p->drag_active = 1;
    SetCapture(w);
    // A pointer held still outside the view sends no moves, so ten times a second the timer
    // repeats the last point through move() and keeps the scrolling going.
    SetTimer(w, t.timer, 100, nullptr);
    t.cursor = LoadCursorA(nullptr, cursor_of(t.drag.grip));
    SetCursor(t.cursor);
    Tool_XorOutline(w, p, t.drag.rect);
}

void move(RectTool &t, HWND w, Plan *p, PointI at)
{
    if (!t.drag.dragging)
        return;
    // Every event marks the dataset, a click without motion too.
    DS_SetModified(p, 1);
    ToolView v = Tool_ViewOf(w, p);
    RectI before = t.drag.rect;
    GripStep s = Grip_Move(&t.drag, at, &v);
    if (!s.changed)
        return;
    // The old outline has to go before the scroll, while XOR still meets the pixels it was drawn
    // on. The new one is drawn after the scroll, at the new position.
    Tool_XorOutline(w, p, before);
    if (s.scrolls)
        SendMessageA(w, UM_ScrollTo, static_cast<WPARAM>(s.scroll_x), static_cast<LPARAM>(s.scroll_y));
    Tool_XorOutline(w, p, t.drag.rect);
    p->drag_rect = to_rect(t.drag.rect);
    TBar_Refresh(p);
}

// Ends a drag; apply false (the capture was taken away) puts nothing in.
void finish(RectTool &t, HWND w, Plan *p, bool apply)
{
    if (!t.drag.dragging)
        return;
    // Copied before the drag record is ended, because the last XOR must repeat exactly the
    // rectangle that is on the screen.
    RectI shown = t.drag.rect;
    // The drag must be over before ReleaseCapture below: that call sends WM_CAPTURECHANGED, and
    // rect_tool finishes any drag it still finds active.
    RectI r = apply ? Grip_End(&t.drag) : Grip_Cancel(&t.drag);
    KillTimer(w, t.timer);
    if (GetCapture() == w)
        ReleaseCapture();
    p->drag_active = 0;
    Tool_XorOutline(w, p, shown);
    if (apply) {
        if (t.overlay) {
            p->overlay_rect = to_rect(r);
            p->new_scroll_ranges = 1;
        } else {
            // A pure move sets just the margins. Other grips set the size too: a left edge at 100
            // and a right edge at 350 give a width of 250.
            set_image_margins(p, r.left, r.top, 0);
            if (t.drag.grip != GRIP_MOVE)
                set_image_size(p, r.right - r.left, r.bottom - r.top, 0);
        }
    }
    TBar_Refresh(p);
    InvalidateRect(w, nullptr, TRUE);
}

void fit_overlay(HWND w, Plan *p, int command)
{
    if (command == IDM_FITTOWINDOW) {
        RECT c{};
        GetClientRect(w, &c);
        // The client rectangle starts at 0,0, so the scroll position is added: a width of 800 at
        // scroll_x 100 becomes 100 to 900.
        OffsetRect(&c, p->scroll_x, p->scroll_y);
        p->overlay_rect = c;
    } else {
        p->overlay_rect = p->image_rect;
    }
    p->new_scroll_ranges = 1;
    DS_SetModified(p, 1);
    InvalidateRect(w, nullptr, TRUE);
    TBar_Refresh(p);
}

LRESULT rect_tool(RectTool &t, HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (!p)
        return Tool_ToClass(w, msg, wp, lp);
    switch (msg) {
    case WM_LBUTTONDOWN: press(t, w, p, lp); return 0;
    case WM_MOUSEMOVE:
        if (!t.drag.dragging)
            break;
        move(t, w, p, Tool_PointOf(lp));
        return 0;
    case WM_SETCURSOR:
        if (t.drag.dragging && t.cursor) {
            SetCursor(t.cursor);
            return TRUE;
        }
        break;
    case WM_TIMER:
        if (wp != t.timer)
            break;
        // A tick without a drag means the timer has outlived it, so it is stopped here.
        if (!t.drag.dragging)
            KillTimer(w, t.timer);
        else {
            ToolView v = Tool_ViewOf(w, p);
            if (Grip_Outside(t.drag.last, &v))
                move(t, w, p, t.drag.last);
        }
        return 0;
    case WM_LBUTTONUP:
    // WM_CANCELMODE applies the rectangle just as a release does; only a capture taken away drops
    // it.
    case WM_CANCELMODE: finish(t, w, p, true); return 0;
    case WM_CAPTURECHANGED:
        if (t.drag.dragging && reinterpret_cast<HWND>(lp) != w)
            finish(t, w, p, false);
        break;
    case WM_COMMAND:
        // Only the Overlay tool takes these commands; under Resize they go on to the class
        // handling.
        if (t.overlay && (LOWORD(wp) == IDM_FITTOWINDOW || LOWORD(wp) == IDM_FITOVERLAYS)) {
            fit_overlay(w, p, LOWORD(wp));
            return 0;
        }
        break;
    default: break;
    }
    return Tool_ToClass(w, msg, wp, lp);
}

} // namespace

LRESULT CALLBACK Tool_ResizeProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return rect_tool(g_resize, w, msg, wp, lp); }
LRESULT CALLBACK Tool_OverlayProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return rect_tool(g_overlay, w, msg, wp, lp);
}
