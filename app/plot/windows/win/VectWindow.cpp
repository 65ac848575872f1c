// The vector plot class ("%s_Vect"): a field of arrows over the window's
// dataset and its partner's, drawn into the offscreen bitmap.
#include "plot/windows/win/PlotClasses.h"

#include "core/model/win/Plan.h"
#include "core/bars/win/TBar.h"
#include "plot/vector/Vect.h"
#include "plot/vector/win/VectDraw.h"
#include "plot/windows/win/Pending.h"
#include "plot/windows/win/PlotWindow.h"

static bool vect_command(PlotClass *cls, HWND w, Plan *p, int id, PlotCommand cmd);
// The last slot, where g_surf has its create hook, is null here.
static PlotClass g_vect = {nullptr, {}, {}, 0, 0, nullptr, nullptr, vect_command, nullptr, nullptr};

static bool vect_command(PlotClass *, HWND w, Plan *p, int id, PlotCommand cmd)
{
    switch (cmd) {
    case PCMD_VECT_RESET:   // the magnitude range; the display range stays
        Vect_Scale(p);
        p->recompute = 1;
        PlotWin_Repaint(p);
        return true;
    case PCMD_VECT_ARROW: {
        // The client area is cleared at once because the InvalidateRect below does not erase; the
        // old arrows would otherwise stay visible until the repaint.
        HDC dc = GetDC(w);
        RECT rc;
        GetClientRect(w, &rc);
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
        ReleaseDC(w, dc);
        // Ids 125 to 130 become styles 1 to 6: IDM_ARROW_WEDGE, 129, gives 5. Without vector state
        // the redraw still takes place.
        if (p->vect)
            p->vect->style = id - 124;
        p->recompute = 1;
        InvalidateRect(w, nullptr, FALSE);
        TBar_Refresh(p);
        return true;
    }
    case PCMD_VECT_DIRECTION:
        // IDM_VECT_VERTICAL is 132; the other direction id, 131, gives 0.
        if (p->vect)
            p->vect->primary_vertical = id == 132 ? 1 : 0;
        p->recompute = 1;
        PlotWin_Repaint(p);
        return true;
    default:
        return false;
    }
}

void Vect_DoPaint(HWND w, HDC target, uint16_t flags)
{
    Plan *p = WND_GetPlan(w);
    // The plan is tested first, so PlotWin_PaintSurface is called only with a plan. A failed paint
    // also skips the decorations and the tool feedback.
    if (!p || !PlotWin_PaintSurface(p, target, flags, "Vect_DoPaint: Cannot create offscreen bitmap", Vect_DrawField))
        return;
    if (PlotWin_Decorate(p, target, flags, true))
        PlotWin_ToolFeedback(p, target);
}

VP_PLOT_CLASS_ROUTINES(Vect, g_vect, PK_VECT, Vect_Create)
