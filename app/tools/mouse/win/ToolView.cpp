#include "tools/mouse/win/ToolView.h"

#include <windowsx.h>

#include "core/model/win/Bit.h"
#include "core/model/win/Plan.h"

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
