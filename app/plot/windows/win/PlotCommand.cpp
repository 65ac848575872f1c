// PlotCommand: the commands every plot kind shares (the kinds' own come
// first through their hook) and the font choice.
#include "plot/windows/win/PlotWindow.h"

#include <cstdio>

#include "core/model/Dataset.h"
#include "core/base/Font.h"
#include "core/feedback/MSG.h"
#include "core/bars/win/BTN.h"
#include "core/bars/win/TBar.h"
#include "core/dialogs/win/DlgPrompt.h"
#include "io/import/win/Pending.h"
#include "macro/gen/win/MacGen.h"
#include "io/print/win/Print.h"
#include "io/print/win/PrintPlot.h"
#include "plot/color/win/DlgOutl.h"
#include "plot/create/Geom.h"
#include "plot/create/win/Create.h"
#include "plot/windows/win/DlgAxis.h"
#include "plot/windows/win/Pending.h"
#include "resource.h"

// Selects the plan's font, if it has one, into the window's device context and has the whole
// window repainted.
void PlotWin_ApplyFont(HWND w, Plan *p)
{
    HDC dc = GetDC(w);
    if (p->font.font)
        SelectObject(dc, p->font.font);
    ReleaseDC(w, dc);
    InvalidateRect(w, nullptr, TRUE);
}

void PlotWin_ChooseFont(PlotClass *cls, HWND w, Plan *p)
{
    if (!p)
        return;
    // The dialog edits a copy, so when no font comes back the plan's font and its description stay
    // as they were.
    LOGFONTA lf = p->font.logfont;
    HFONT chosen = FONT_Choose(w, &lf);
    if (!chosen)
        return;
    FontInfo info = {};
    info.font = chosen;
    info.logfont = lf;
    PlotWin_SetFont(p, &info);
    // A surface also has to be recomputed for a new font; for the other kinds the repaint
    // requested by PlotWin_ApplyFont is enough.
    if (cls->info->kind == PK_SURF)
        p->recompute = 1;
    PlotWin_ApplyFont(w, p);
    FONT_MeasureWindow(w, &p->font);
}

// ---- commands ---------------------------------------------------------------------------------

void PlotWin_Repaint(Plan *p)
{
    if (p->window)
        InvalidateRect(p->window, nullptr, TRUE);
    TBar_Refresh(p);
}

// Clear (15): the last overlay goes; the Overlay tool is left when none remain.
static void clear_overlay(PlotClass *cls, Plan *p)
{
    Overlay_RemoveLast(p);
    if (p->overlays) {
        // The greyed set belongs to the class and is shared by its windows, so it is worked out
        // again from this plan's overlays.
        cls->greyed = PlotKind_OverlayRule(cls->greyed, 1);
        return;
    }
    cls->greyed = PlotKind_OverlayRule(cls->greyed, 0);
    // Runs after the greyed set is updated, since the tool switch is handed the class. A window on
    // the Overlay tool drops to Select; with another tool active, that same tool is passed again.
    PlotWin_SetTool(cls, p, p->tool == TOOL_OVERLAY ? static_cast<int>(TOOL_SELECT) : p->tool);
}

static void edit_title(HWND w, Plan *p)
{
    // A buffer of its own keeps the old title intact unless the dialog returns 0. Both have the
    // same size, so copying back cannot shorten the text.
    char title[sizeof p->title];
    if (DlgPrompt_RunDialog(w, "Plot Title", p->title, title, sizeof title) == 0) {
        std::snprintf(p->title, sizeof p->title, "%s", title);
        InvalidateRect(w, nullptr, TRUE);
    }
}

static void reset_min_max(Plan *p)
{
    // Without a dataset the limits stay as they are, but the window is still flagged for recompute
    // and repainted.
    if (p->dataset) {
        p->display_min = p->dataset->data_min;
        p->display_max = p->dataset->data_max;
    }
    p->recompute = 1;
    DS_SetModified(p, 1);
    PlotWin_Repaint(p);
}

// Makes this window's colour scaling that of its dataset. The values are stored there first, so
// the dataset already holds them when DS_PropagateColorScaling runs.
static void update_all(Plan *p)
{
    DS_SetModified(p, 1);
    if (Dataset *d = p->dataset) {
        d->display_min = p->display_min;
        d->display_max = p->display_max;
        d->low_outlier = p->low_outlier;
        d->high_outlier = p->high_outlier;
        d->first_index = p->first_index;
        d->last_index = p->last_index;
        d->scale_method = p->iScaleMethod;
    }
    DS_PropagateColorScaling(p);
}

// Axis numbers start at 1, the array at 0: number 4 gives axes[3]. Number 0 or one above AXIS_NUM
// gives null, which DlgAxis_RunDialog answers with -1 without opening.
static AxisSettings *axis_of(Plan *p, int n) { return n >= 1 && n <= AXIS_NUM ? &p->axes[n - 1] : nullptr; }

// The commands of the contour template that every kind with code C shares.
static void shared_command(PlotClass *cls, HWND w, Plan *p, int id, PlotCommand cmd)
{
    switch (cmd) {
    case PCMD_TOOL:
        // A tool the class does not have (no procedure in its row) is ignored.
        if (PlotWin_ToolProc(cls, id - IDM_TOOL_SELECT))
            PlotWin_SetTool(cls, p, id - IDM_TOOL_SELECT);
        break;
    case PCMD_PRINT: PRINT_Window(p, PRINT_Tiles); break;
    case PCMD_COPY: CLIP_CopyWindow(p); break;
    case PCMD_PASTE:
        CLIP_PasteGraphics(w, p);
        // The paste may have added the first overlay, so the tool palette is brought up to date
        // afterwards.
        PlotWin_UpdateTools(cls, p);
        break;
    case PCMD_CLEAR: clear_overlay(cls, p); break;
    case PCMD_FONT: PlotWin_ChooseFont(cls, w, p); break;
    case PCMD_PASTEAS:
        DlgCopyAs_RunDialog(w, p, IDM_PASTEAS);
        // Taken from the overlay list and not from the dialog's result, so it holds after a
        // cancelled dialog too.
        cls->greyed = PlotKind_OverlayRule(cls->greyed, p->overlays != nullptr);
        PlotWin_SelectTool(cls, p->tool);
        break;
    case PCMD_CREATEMACRO: MAC_CreateMacro(p); break;
    case PCMD_SHOWSELECTION:
        p->show_selection = !p->show_selection;
        PlotWin_SelectionFeedback(cls, w);
        TBar_Refresh(p);
        break;
    case PCMD_FITTOWINDOW: PlotWin_FitToWindow(w, p); break;
    case PCMD_IMAGESIZE: DlgISize_RunDialog(w, p, 1); break;
    case PCMD_SHOWAXES:
        if (cls->info->kind == PK_LINE)
            DS_SetModified(p, 1);
        p->axes_hidden = !p->axes_hidden;
        DS_SetModified(p, 1);
        PlotWin_Repaint(p);
        break;
    case PCMD_AXIS: {
        int n = PlotKind_CommandAxis(id);
        DlgAxis_RunDialog(w, p, axis_of(p, n), n);
        break;
    }
    case PCMD_TITLE: edit_title(w, p); break;
    case PCMD_COLORBAR:
        p->axes[AXIS_COLORBAR].shown = !p->axes[AXIS_COLORBAR].shown;
        PlotWin_Repaint(p);
        break;
    case PCMD_FIXASPECT:
        Plan_FitAspect(p);
        PlotWin_Repaint(p);
        break;
    case PCMD_RESETMINMAX: reset_min_max(p); break;
    case PCMD_UPDATEALL: update_all(p); break;
    case PCMD_OUTLIERS: DlgOutl_RunDialog(p); break;
    // Reached by ids that map to no command and by commands that neither the kind's hook nor a
    // case above took. The message names the kind's routine and the id.
    default: {
        char routine[48];
        PlotKind_CommandRoutine(cls->info->kind, routine, sizeof routine);
        MSG_SystemError(0, IDS_NOTIMPL_ID, routine, static_cast<unsigned>(id));
        break;
    }
    }
}

// Turns the menu id into a command according to the window's kind and offers it to the kind's hook
// first. A hook that returns true ends the matter, so a kind can replace a shared command; the
// line graph, for instance, returns false for the font command and lets it through to
// shared_command.
void PlotWin_OnCommand(PlotClass *cls, HWND w, int id)
{
    Plan *p = WND_GetPlan(w);
    if (!cls || !p)
        return;
    PlotCommand cmd = PlotKind_Command(cls->info->kind, id);
    // Ids without a command skip the hook, so hooks never see PCMD_NONE.
    if (cmd != PCMD_NONE && cls->kind_command && cls->kind_command(cls, w, p, id, cmd))
        return;
    shared_command(cls, w, p, id, cmd);
}
