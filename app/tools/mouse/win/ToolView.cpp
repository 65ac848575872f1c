/*
 * Runs the Select drags through one shared window procedure whose plot-specific steps come from a
 * SelectToolKind. A press goes to its press callback, pointer moves and scroll timer ticks go to
 * move, and button up, cancel or lost capture end in finish_select. The dragging flag of the
 * kind's SelectDrag ties these together: moves and the ending do nothing for the drag unless it is
 * set.
 */
#include "tools/mouse/win/ToolView.h"

#include <windowsx.h>

#include "core/model/Dataset.h"
#include "core/model/win/Bit.h"
#include "core/model/win/Plan.h"
#include "tools/mouse/win/Tool.h"
#include "core/sheet/win/Key.h"
#include "plot/select/win/Sel.h"

ToolView Tool_ViewOf(HWND w, const Plan *p)
{
    RECT c{};
    GetClientRect(w, &c);
    return ToolView{p->scroll_x, p->scroll_y, c.right, c.bottom};
}

// The coordinates are signed: with the mouse captured, a pointer 5 pixels left of the client area
// gives x = -5.
PointI Tool_PointOf(LPARAM lp) { return PointI{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

void Tool_XorOutline(HWND w, const Plan *p, const RectI &r)
{
    HDC dc = GetDC(w);
    if (!dc)
        return;
    int old_rop = SetROP2(dc, R2_XORPEN);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
    // With scroll_x 100, a rectangle from 120 to 180 is passed as 20 to 79.
    Rect_DrawOutline(dc, r.left - p->scroll_x, r.top - p->scroll_y, r.right - p->scroll_x - 1,
                     r.bottom - p->scroll_y - 1);
    SelectObject(dc, old_pen);
    SetROP2(dc, old_rop);
    ReleaseDC(w, dc);
}

PointI Tool_AnchorOf(const Plan *p)
{
    return p->dataset ? PointI{p->dataset->anchor_col, p->dataset->anchor_row} : PointI{0, 0};
}

bool Tool_KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

void Tool_SelectionKey(HWND w, Plan *p, WPARAM vk)
{
    RECT c{};
    GetClientRect(w, &c);
    SelectionRequest r{};
    int changed = 0;
    if (KEY_MoveSelection(p, static_cast<int>(vk), &r, c.right, c.bottom, &changed) && changed)
        SEL_SelectionChange(p, &r);
}

// The end of a drag: timer and capture released, the finished selection
// spread to every window of the dataset.
static void finish_select(const SelectToolKind *k, HWND w, Plan *p)
{
    if (!k->drag->dragging)
        return;
    if (k->finish)
        k->finish(w, p);
    SelectionRequest r{};
    // Ends the drag before ReleaseCapture, which sends WM_CAPTURECHANGED straight back to this
    // window, where a drag still marked as running would be finished again.
    Select_End(k->drag, Tool_AnchorOf(p), &r);
    KillTimer(w, IDT_SelectScroll);
    if (GetCapture() == w)
        ReleaseCapture();
    SEL_SelectionChange(p, &r);
}

LRESULT Tool_SelectKindProc(const SelectToolKind *k, HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (!p)
        return Tool_ToClass(w, msg, wp, lp);
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (k->acts(p))
            k->press(w, p, wp, lp);
        return 0;
    case WM_MOUSEMOVE:
        if (!k->drag->dragging)
            break;
        k->move(w, p, Tool_PointOf(lp), (wp & MK_CONTROL) != 0);
        return 0;
    case WM_TIMER:
        if (wp != IDT_SelectScroll)
            break;
        if (!k->drag->dragging)
            KillTimer(w, IDT_SelectScroll);
        else {
            // A pointer held still outside sends no moves, so the last point is replayed; WM_TIMER
            // carries no key flags, hence the direct Ctrl query.
            ToolView v = Tool_ViewOf(w, p);
            if (k->outside(k->drag, &v))
                k->move(w, p, k->drag->last, Tool_KeyDown(VK_CONTROL));
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: finish_select(k, w, p); return 0;
    case WM_CAPTURECHANGED:
        // Capture taken away: the selection so far is what the dataset
        // holds already; end the drag and spread it.
        if (k->drag->dragging && reinterpret_cast<HWND>(lp) != w)
            finish_select(k, w, p);
        break;
    case WM_KEYDOWN:
        // A key that cannot act goes on to the class procedure, while such a press is swallowed.
        if (!k->acts(p))
            break;
        Tool_SelectionKey(w, p, wp);
        return 0;
    default: break;
    }
    return Tool_ToClass(w, msg, wp, lp);
}
