#include "tools/mouse/win/ToolView.h"

#include <windowsx.h>

#include "core/model/Dataset.h"
#include "core/model/win/Bit.h"
#include "core/model/win/Plan.h"
#include "core/sheet/win/Key.h"
#include "plot/select/win/Sel.h"

ToolView Tool_ViewOf(HWND w, const Plan *p)
{
    RECT c{};
    GetClientRect(w, &c);
    return ToolView{p->scroll_x, p->scroll_y, c.right, c.bottom};
}

PointI Tool_PointOf(LPARAM lp) { return PointI{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

void Tool_XorOutline(HWND w, const Plan *p, const RectI &r)
{
    HDC dc = GetDC(w);
    if (!dc)
        return;
    int old_rop = SetROP2(dc, R2_XORPEN);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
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

void Tool_FinishSelect(HWND w, Plan *p, SelectDrag *d)
{
    SelectionRequest r{};
    Select_End(d, Tool_AnchorOf(p), &r);
    KillTimer(w, IDT_SelectScroll);
    if (GetCapture() == w)
        ReleaseCapture();
    SEL_SelectionChange(p, &r);
}
