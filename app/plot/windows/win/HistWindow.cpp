// The histogram class ("%s_Hist"): bars of the colour-index counts drawn
// into the offscreen bitmap, counted afresh on every redraw; its Fiddle tool
// follows the bars' colour mode of the histogram created or toggled last.
#include "plot/windows/win/PlotClasses.h"

#include "core/model/Display.h"
#include "core/model/win/Plan.h"
#include "core/bars/win/BTN.h"
#include "core/bars/win/TBar.h"
#include "plot/select/win/Pending.h"
#include "plot/hist/Hist.h"
#include "plot/hist/win/HistDraw.h"
#include "plot/windows/win/Pending.h"
#include "plot/windows/win/PlotWindow.h"

static bool hist_command(PlotClass *cls, HWND w, Plan *p, int id, PlotCommand cmd);
static void hist_on_create(PlotClass *cls, Plan *p);
static PlotClass g_hist = {nullptr, {}, {}, 0, 0, nullptr, nullptr, hist_command, nullptr, hist_on_create};

static bool black_bars(const Plan *p) { return p->hist && p->hist->v[HIST_BLACK] != 0; }

static void hist_on_create(PlotClass *cls, Plan *p)
{
    cls->greyed = PlotKind_FiddleRule(cls->greyed, black_bars(p));
    BTN_SelectTool(TOOL_SELECT, static_cast<int>(cls->greyed), static_cast<int>(cls->absent));
}

// Colour Histogram (113): black bars on or off.
static bool hist_command(PlotClass *cls, HWND w, Plan *p, int, PlotCommand cmd)
{
    if (cmd != PCMD_COLORHIST)
        return false;
    if (DisplayDepth == 1) {
        CLR_WarnNeeds8Bit();
    } else if (p->hist) {
        p->hist->v[HIST_BLACK] = !p->hist->v[HIST_BLACK];
        cls->greyed = PlotKind_FiddleRule(cls->greyed, black_bars(p));
        BTN_SelectTool(p->tool, static_cast<int>(cls->greyed), static_cast<int>(cls->absent));
        p->recompute = 1;
        InvalidateRect(w, nullptr, TRUE);
    }
    TBar_Refresh(p);
    return true;
}

void Hist_DoPaint(HWND w, HDC target, uint16_t flags)
{
    Plan *p = WND_GetPlan(w);
    if (!p || !PlotWin_PaintSurface(p, target, flags, "Hist_DoPaint: Cannot create offscreen bitmap", [](Plan *plan, HDC dc) { Hist_DrawBars(plan, dc); }))
        return;
    TBar_Refresh(p);
    if (!PlotWin_Decorate(p, target, flags, false))
        return;
    if (p->tool == TOOL_MINMAX)
        Hist_DrawMinMaxMarkers(p);
    else
        PlotWin_HandleFrames(p);
}

VP_PLOT_CLASS_ROUTINES(Hist, g_hist, PK_HIST, Hist_Create)
