// The Select tool: a drag over the cells of an image-like plot, and the
// arrow keys while the selection is shown.
#include <windows.h>

#include "core/frame/UM.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/sheet/win/Key.h"
#include "plot/create/Geom.h"
#include "plot/select/win/Sel.h"
#include "tools/mouse/SelectDrag.h"
#include "tools/mouse/win/Tool.h"
#include "tools/mouse/win/ToolView.h"

namespace {

SelectDrag g_select{};

void plan_cell(void *context, PointI at, int32_t *col, int32_t *row)
{
    int x = at.x, y = at.y;
    PixelToCell(static_cast<const Plan *>(context), &x, &y);
    *col = x;
    *row = y;
}


void set_overlays_hidden(HWND w, Plan *p, int hidden)
{
    if (!p->overlays)
        return;
    p->overlays_hidden = hidden;
    InvalidateRect(w, nullptr, TRUE);
}

void press(HWND w, Plan *p, WPARAM wp, LPARAM lp)
{
    if (!p->show_selection)
        return;
    CellMap map{plan_cell, p};
    ToolView v = Tool_ViewOf(w, p);
    SelectionRequest r{};
    Select_Press(&g_select, Tool_PointOf(lp), &v, (wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0, Tool_AnchorOf(p), &map,
                 &r);
    SetCapture(w);
    SetTimer(w, IDT_SelectScroll, 100, nullptr);
    set_overlays_hidden(w, p, 1);
    SEL_SelectionChange(p, &r);
}

void move(HWND w, Plan *p, PointI at, bool ctrl)
{
    CellMap map{plan_cell, p};
    ToolView v = Tool_ViewOf(w, p);
    RectI image{p->image_rect.left, p->image_rect.top, p->image_rect.right, p->image_rect.bottom};
    SelectionRequest r{};
    bool scrolls = false;
    PointI to{};
    if (!Select_Move(&g_select, at, &v, &image, ctrl, Tool_AnchorOf(p), &map, &r, &scrolls, &to))
        return;
    if (scrolls)
        SendMessageA(w, UM_ScrollTo, static_cast<WPARAM>(to.x), static_cast<LPARAM>(to.y));
    SEL_SelectionChange(p, &r);
}

void finish(HWND w, Plan *p)
{
    if (!g_select.dragging)
        return;
    set_overlays_hidden(w, p, 0);
    Tool_FinishSelect(w, p, &g_select);
}

} // namespace

LRESULT CALLBACK Tool_SelectProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (!p)
        return Tool_ToClass(w, msg, wp, lp);
    switch (msg) {
    case WM_LBUTTONDOWN: press(w, p, wp, lp); return 0;
    case WM_MOUSEMOVE:
        if (!g_select.dragging)
            break;
        move(w, p, Tool_PointOf(lp), (wp & MK_CONTROL) != 0);
        return 0;
    case WM_TIMER:
        if (wp != IDT_SelectScroll)
            break;
        if (!g_select.dragging)
            KillTimer(w, IDT_SelectScroll);
        else {
            ToolView v = Tool_ViewOf(w, p);
            if (Grip_Outside(g_select.last, &v))
                move(w, p, g_select.last, Tool_KeyDown(VK_CONTROL));
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: finish(w, p); return 0;
    case WM_CAPTURECHANGED:
        // Capture taken away: the selection so far is what the dataset
        // holds already; end the drag and spread it.
        if (g_select.dragging && reinterpret_cast<HWND>(lp) != w)
            finish(w, p);
        break;
    case WM_KEYDOWN:
        if (!p->show_selection)
            break;
        Tool_SelectionKey(w, p, wp);
        return 0;
    default: break;
    }
    return Tool_ToClass(w, msg, wp, lp);
}
