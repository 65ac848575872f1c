// The line graph's Select tool (tools 0 and 1): the Select drag on the one
// axis of the graph, while the selection is shown and the graph is not
// locked to its row or column.
#include <windows.h>

#include "core/frame/UM.h"
#include "core/model/win/Plan.h"
#include "plot/line/Line.h"
#include "plot/select/win/Sel.h"
#include "tools/mouse/SelectDrag.h"
#include "tools/mouse/win/Tool.h"
#include "tools/mouse/win/ToolView.h"

namespace {

SelectDrag g_line{};

int32_t plan_index(void *context, int32_t window_x) { return Line_PixelToIndex(static_cast<Plan *>(context), window_x); }

// Built anew for each event, so it follows the plan's present orientation and selection start. A
// plan without line data counts as not vertical and takes sel_first_row.
LineIndexMap map_of(Plan *p)
{
    bool vertical = p->line && p->line->vertical;
    return LineIndexMap{plan_index, p, vertical, vertical ? p->sel_first_col : p->sel_first_row};
}

bool acts(const Plan *p) { return p->show_selection && !Line_IsLocked(p); }

void press(HWND w, Plan *p, WPARAM wp, LPARAM lp)
{
    LineIndexMap map = map_of(p);
    ToolView v = Tool_ViewOf(w, p);
    SelectionRequest r{};
    LineSelect_Press(&g_line, Tool_PointOf(lp), &v, (wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0, Tool_AnchorOf(p),
                     &map, &r);
    // Capture keeps the moves coming when the pointer leaves the window.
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
    if (!LineSelect_Move(&g_line, at, &v, p->image_rect.left, p->image_rect.right, ctrl, Tool_AnchorOf(p), &map, &r,
                         &scrolls, &to))
        return;
    // SendMessageA returns only after the scroll request is handled, so the selection change comes
    // second. Passing the present scroll_y back asks for a horizontal scroll only.
    if (scrolls)
        SendMessageA(w, UM_ScrollTo, static_cast<WPARAM>(to), static_cast<LPARAM>(p->scroll_y));
    SEL_SelectionChange(p, &r);
}

// The null entry stands where the cell Select tool gives show_overlays; press hides no overlays
// here, so there is nothing to bring back.
const SelectToolKind kLineSelect{&g_line, acts, press, move, nullptr, LineSelect_Outside};

} // namespace

LRESULT CALLBACK Tool_LineSelectProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return Tool_SelectKindProc(&kLineSelect, w, msg, wp, lp);
}
