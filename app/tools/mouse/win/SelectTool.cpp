// The Select tool: a drag over the cells of an image-like plot, and the
// arrow keys while the selection is shown.
#include <windows.h>

#include "core/frame/UM.h"
#include "core/model/win/Plan.h"
#include "plot/create/Geom.h"
#include "plot/select/win/Sel.h"
#include "tools/mouse/SelectDrag.h"
#include "tools/mouse/win/Tool.h"
#include "tools/mouse/win/ToolView.h"

namespace {

SelectDrag g_select{};

void plan_cell(void *context, PointI at, int32_t *col, int32_t *row)
{
    // PixelToCell works in place on two ints, so copies go in and the cell comes out of the same
    // variables.
    int x = at.x, y = at.y;
    PixelToCell(static_cast<const Plan *>(context), &x, &y);
    *col = x;
    *row = y;
}

// Without overlays there is no flag to set and no redraw. Otherwise the whole window is redrawn,
// both on hiding and on showing.
void set_overlays_hidden(HWND w, Plan *p, int hidden)
{
    if (!p->overlays)
        return;
    p->overlays_hidden = hidden;
    InvalidateRect(w, nullptr, TRUE);
}

void press(HWND w, Plan *p, WPARAM wp, LPARAM lp)
{
    CellMap map{plan_cell, p};
    ToolView v = Tool_ViewOf(w, p);
    SelectionRequest r{};
    Select_Press(&g_select, Tool_PointOf(lp), &v, (wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0, Tool_AnchorOf(p), &map,
                 &r);
    SetCapture(w);
    SetTimer(w, IDT_SelectScroll, 100, nullptr);
    // The overlays stay out of the way from the press on; kSelect hands over show_overlays as the
    // way to bring them back.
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
    // The scroll request is handled in full before SendMessageA returns, so the selection change
    // always follows it.
    if (scrolls)
        SendMessageA(w, UM_ScrollTo, static_cast<WPARAM>(to.x), static_cast<LPARAM>(to.y));
    SEL_SelectionChange(p, &r);
}

bool shown(const Plan *p) { return p->show_selection != 0; }
// Tests the last point stored in the drag, so it can be asked without a new pointer event.
bool outside(const SelectDrag *d, const ToolView *v) { return Grip_Outside(d->last, v); }
void show_overlays(HWND w, Plan *p) { set_overlays_hidden(w, p, 0); }

// The table holds a pointer to g_select, so the shared procedure works on the same drag record as
// press and move.
const SelectToolKind kSelect{&g_select, shown, press, move, show_overlays, outside};

} // namespace

LRESULT CALLBACK Tool_SelectProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    return Tool_SelectKindProc(&kSelect, w, msg, wp, lp);
}
