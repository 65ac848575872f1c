// The line graph's Select tool (tools 0 and 1): the Select drag on the one
// axis of the graph, while the selection is shown and the graph is not
// locked to its row or column.
#include <windows.h>

#include "core/frame/UM.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/sheet/win/Key.h"
#include "plot/line/Line.h"
#include "plot/select/win/Sel.h"
#include "tools/mouse/SelectDrag.h"
#include "tools/mouse/win/Tool.h"
#include "tools/mouse/win/ToolView.h"

namespace {

enum { IDT_SelectScroll = 43969 };

SelectDrag g_line{};

int32_t plan_index(void *context, int32_t window_x) { return Line_PixelToIndex(static_cast<Plan *>(context), window_x); }

LineIndexMap map_of(Plan *p)
{
    bool vertical = p->line && p->line->vertical;
    return LineIndexMap{plan_index, p, vertical, vertical ? p->sel_first_col : p->sel_first_row};
}

PointI anchor_of(const Plan *p)
{
    return p->dataset ? PointI{p->dataset->anchor_col, p->dataset->anchor_row} : PointI{0, 0};
}

bool acts(const Plan *p) { return p->show_selection && !Line_IsLocked(p); }
bool key_down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

void press(HWND w, Plan *p, WPARAM wp, LPARAM lp)
{
    if (!acts(p))
        return;
    LineIndexMap map = map_of(p);
    ToolView v = Tool_ViewOf(w, p);
    SelectionRequest r{};
    LineSelect_Press(&g_line, Tool_PointOf(lp), &v, (wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0, anchor_of(p),
                     &map, &r);
    SetCapture(w);
    SetTimer(w, IDT_SelectScroll, 100, nullptr);
    SEL_SelectionChange(p, &r);
}

void move(HWND w, Plan *p, PointI at, bool ctrl)
{
    LineIndexMap map = map_of(p);
    ToolView v = Tool_ViewOf(w, p);
    SelectionRequest r{};
    bool scrolls = false;
    int32_t to = 0;
    if (!LineSelect_Move(&g_line, at, &v, p->image_rect.left, p->image_rect.right, ctrl, anchor_of(p), &map, &r,
                         &scrolls, &to))
        return;
    if (scrolls)
        SendMessageA(w, UM_ScrollTo, static_cast<WPARAM>(to), static_cast<LPARAM>(p->scroll_y));
    SEL_SelectionChange(p, &r);
}

void finish(HWND w, Plan *p)
{
    if (!g_line.dragging)
        return;
    SelectionRequest r{};
    Select_End(&g_line, anchor_of(p), &r);
    KillTimer(w, IDT_SelectScroll);
    if (GetCapture() == w)
        ReleaseCapture();
    SEL_SelectionChange(p, &r);
}

void key(HWND w, Plan *p, WPARAM vk)
{
    RECT c{};
    GetClientRect(w, &c);
    SelectionRequest r{};
    int changed = 0;
    if (KEY_MoveSelection(p, static_cast<int>(vk), &r, c.right, c.bottom, &changed) && changed)
        SEL_SelectionChange(p, &r);
}

} // namespace

LRESULT CALLBACK Tool_LineSelectProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    Plan *p = WND_GetPlan(w);
    if (!p)
        return Tool_ToClass(w, msg, wp, lp);
    switch (msg) {
    case WM_LBUTTONDOWN: press(w, p, wp, lp); return 0;
    case WM_MOUSEMOVE:
        if (!g_line.dragging)
            break;
        move(w, p, Tool_PointOf(lp), (wp & MK_CONTROL) != 0);
        return 0;
    case WM_TIMER:
        if (wp != IDT_SelectScroll)
            break;
        if (!g_line.dragging)
            KillTimer(w, IDT_SelectScroll);
        else {
            ToolView v = Tool_ViewOf(w, p);
            if (LineSelect_Outside(&g_line, &v))
                move(w, p, g_line.last, key_down(VK_CONTROL));
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: finish(w, p); return 0;
    case WM_CAPTURECHANGED:
        if (g_line.dragging && reinterpret_cast<HWND>(lp) != w)
            finish(w, p);
        break;
    case WM_KEYDOWN:
        if (!acts(p))
            break;
        key(w, p, wp);
        return 0;
    default: break;
    }
    return Tool_ToClass(w, msg, wp, lp);
}
