/*
 * Runs the four strips of the vector window: they show its components, magnitude range, axes and
 * arrow settings, and write the user's choices into the Plan and its VectorSettings. A refresh
 * hook fills the controls from the Plan; an apply hook reads them back, marks the dataset modified
 * where something changed and asks for a recompute. The partner combo serves whichever vector
 * window is current, so its contents are tracked by a list version and by the window it was last
 * filled for. Menu and label hooks read the same settings, partly through statics that the refresh
 * hooks set, so a refresh has to come first.
 */
#include "tools/strips/win/StripVector.h"

#include <cmath>
#include <cstring>

#include "core/base/Num.h"
#include "core/bars/win/TBar.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/MSG.h"
#include "core/frame/UM.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/process/win/AppState.h"
#include "plot/vector/Vect.h"
#include "resource.h"
#include "tools/strips/win/BitBtn.h"
#include "tools/strips/win/Strip.h"
#include "tools/strips/win/StripCommon.h"

// The flag is raised before the redraw, so that whatever draws the window already finds it set.
static void recompute(Plan *p)
{
    p->recompute = 1;
    Strip_Redraw(p);
}

// ---- strip 21: components -----------------------------------------------------------------

// The dataset list's version: it goes up with every dataset opened or
// closed, never down, so a window's list filled at one version is stale
// after any change.
static int g_list_version = 1;
// The window whose partners the combo holds now. Used for comparison only, never followed.
static Plan *g_filled_for;
static int g_primary_vertical;   // for the labels, as last shown

// Partners are the datasets of text windows with the same numbers of rows and columns as the
// window's own. That dataset is listed too if a text window holds it.
static void fill_partners(HWND combo, Plan *p)
{
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    const Dataset *own = p->dataset;
    for (Plan *t = Plan_ListHead(); t; t = t->next)
        if (t->kind == PK_TEXT && t->dataset && t->dataset->ncols == own->ncols && t->dataset->nrows == own->nrows)
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t->dataset->name));
    // Both marks are needed for vsel_refresh to skip the next fill: the version in the window's
    // settings and the window itself.
    p->vect->list_version = g_list_version;
    g_filled_for = p;
}

static void vsel_refresh(StripDef *def, HDC dc, Plan *p)
{
    if (!p->vect || !p->dataset)
        return;
    HWND combo = def->cell[0][1];
    // The version alone does not do: if A is filled at version 3 and B is shown next, A still
    // carries version 3 on its return while the combo holds B's list.
    if (p != g_filled_for || p->vect->list_version != g_list_version)
        fill_partners(combo, p);
    // A window without a partner shows its own dataset as the choice.
    const Dataset *partner = (p->partner && p->partner->dataset) ? p->partner->dataset : p->dataset;
    LRESULT at =
        SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(partner->name));
    // An index of -1 clears the choice when the partner is not in the list.
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at == CB_ERR ? -1 : at), 0);
    BTN_SetState(def->button[0], p->show_selection ? 1 : 0);
    // This button takes the command id of the current choice as its state, not 0 or 1 as the one
    // above.
    BTN_SetState(def->button[1], p->vect->primary_vertical ? IDM_VECT_VERTICAL : IDM_VECT_HORIZONTAL);
    // The labels are part of the strip's painted window, so a swap needs a repaint. The static
    // changes first because vsel_label reads it, and UpdateWindow paints at once so that the erase
    // comes before the readout below is drawn.
    if (g_primary_vertical != (p->vect->primary_vertical != 0)) {
        g_primary_vertical = p->vect->primary_vertical != 0;
        InvalidateRect(def->window, nullptr, TRUE);
        UpdateWindow(def->window);
    }
    Strip_SetReadoutText(def, dc, 0, 0, p->dataset->name);
}

// Row 1 names the window's own (primary) component.
static const char *vsel_label(StripDef *, int, int row)
{
    // The row counts from 0. With a horizontal primary, row 0 is "Horizontal:" and row 1
    // "Vertical:"; a vertical primary swaps them.
    bool horizontal_first = !g_primary_vertical;
    return (row == 0) == horizontal_first ? "Horizontal:" : "Vertical:";
}

// Removal finds the item by its exact name: "d" never takes "d2" or "D_sm".
static LRESULT vsel_list_changed(StripDef *def, int added, const char *name)
{
    // Raised for additions and removals alike, so the next vsel_refresh fills the list again. A
    // removed name also leaves the combo right away, so that it cannot be chosen before then.
    ++g_list_version;
    if (!added && name) {
        HWND combo = def->cell[0][1];
        LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        char item[256] = "";
        if (at != CB_ERR && SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) < 256) {
            SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(item));
            // The combo's search ignores case, so it may find "D" when asked for "d". This
            // comparison keeps such an item in the list.
            if (std::strcmp(item, name) == 0)
                SendMessageA(combo, CB_DELETESTRING, static_cast<WPARAM>(at), 0);
        }
    }
    return 0;
}

// The chosen dataset becomes the window's partner (the other component).
static void vsel_apply(StripDef *def, Plan *p)
{
    if (!p->vect)
        return;
    HWND combo = def->cell[0][1];
    LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    char name[256];
    // The buffer takes 255 characters and the terminating zero. With no choice or a longer name,
    // the partner stays as it was.
    if (at == CB_ERR || SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) >= 256) {
        MSG_SystemError(0, MSG_LITERAL, "gwc_vsel: process_return.\n");
        return;
    }
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    // The combo holds names, not windows, so the window is looked up now. If none has that name
    // the partner stays, and the recompute below still runs.
    if (Plan *text = find_text_window(name)) {
        p->partner = text;
        // Called with the new partner already in place, so the scaling works on the new pair.
        Vect_Scale(p);
        DS_SetModified(p, 1);
    }
    recompute(p);
}

static LRESULT vsel_message(StripDef *def, UINT msg, WPARAM wp, LPARAM lp, bool *handled)
{
    if (msg == UM_DatasetListChanged) {
        *handled = true;
        return vsel_list_changed(def, wp != 0, reinterpret_cast<const char *>(lp));
    }
    // CBN_SELENDOK comes when the user accepts a choice; CBN_SELCHANGE would also come while arrow
    // keys step through the list. lParam identifies the combo that sent it.
    if (msg == WM_COMMAND && HIWORD(wp) == CBN_SELENDOK && reinterpret_cast<HWND>(lp) == def->cell[0][1]) {
        *handled = true;
        if (Plan *p = TBar_CurrentPlan())
            vsel_apply(def, p);
        // The focus leaves the combo, so that further keys go to the frame and do not change the
        // choice.
        if (App_Frame())
            SetFocus(App_Frame());
    }
    return 0;
}

static void vsel_menu(StripDef *, HMENU menu, Plan *p)
{
    Strip_Check(menu, IDM_SHOWSELECTION, p->show_selection != 0);
    if (p->vect) {
        Strip_Check(menu, IDM_VECT_HORIZONTAL, !p->vect->primary_vertical);
        Strip_Check(menu, IDM_VECT_VERTICAL, p->vect->primary_vertical != 0);
    }
}

static const StripMenuItem kVselMenu[] = {{IDM_SHOWSELECTION, "Show Selection"}};
// VP_STRIP_DEF(vsel) gives the length of this table as a plain 2, so an added entry needs that
// number changed as well.
static const StripMenuItem kComponents[] = {{IDM_VECT_HORIZONTAL, "Horizontal"}, {IDM_VECT_VERTICAL, "Vertical"}};

// ---- strip 22: magnitude range ----------------------------------------------------------------

static void vscale_refresh(StripDef *def, HDC, Plan *p)
{
    if (!p->vect)
        return;
    const float shown[2] = {p->vect->min_magnitude, p->vect->max_magnitude};
    for (int row = 0; row < 2; ++row) {
        HWND f = def->cell[0][row];
        CC_FltSetFormat(f, Strip_DataFormat(p));
        // A magnitude is a length, so the fields take nothing below 0 and have no upper limit.
        CC_FltSetRange(f, 0, float_pos_inf());
        CC_FltSetValue(f, shown[row], 0);
        EnableWindow(f, TRUE);
    }
    BTN_SetState(def->button[0], p->show_selection ? 1 : 0);
}

// A minimum typed above the maximum becomes the new maximum.
static void vscale_apply(StripDef *def, Plan *p)
{
    // Both fields are read into copies of the current range, and the flags record which ends the
    // user entered. Nothing is stored or recomputed if neither was.
    VectorSettings *v = p->vect;
    if (!v)
        return;
    int status = 0;
    float lo = v->min_magnitude, hi = v->max_magnitude;
    bool e_lo = CC_FltGetValue(def->cell[0][0], &status, &lo) != 0;
    bool e_hi = CC_FltGetValue(def->cell[0][1], &status, &hi) != 0;
    if (!e_lo && !e_hi)
        return;
    // The call above had the address of lo, so an end that was not entered is set back to the
    // stored value before the comparison.
    if (!e_lo)
        lo = v->min_magnitude;
    if (!e_hi)
        hi = v->max_magnitude;
    // The flags change places with the values. With a range of 2 to 8 and 10 typed as minimum, the
    // swap gives 8 and 10 with only the maximum marked, so the range becomes 2 to 10. With 9 and 4
    // typed, both are stored, as 4 to 9.
    if (lo > hi) {
        float t = lo;
        lo = hi;
        hi = t;
        bool e = e_lo;
        e_lo = e_hi;
        e_hi = e;
    }
    if (e_lo)
        v->min_magnitude = lo;
    if (e_hi)
        v->max_magnitude = hi;
    DS_SetModified(p, 1);
    recompute(p);
}

static const StripMenuItem kVscaleMenu[] = {{IDM_SHOWSELECTION, "Show Selection"}, {IDM_RESETMINMAX, "Reset Data Min/Max"}};

static void vscale_menu(StripDef *, HMENU menu, Plan *p) { Strip_Check(menu, IDM_SHOWSELECTION, p->show_selection != 0); }

// ---- strip 23: axes ---------------------------------------------------------------------------

static void vaxes_refresh(StripDef *def, HDC, Plan *p) { BTN_SetState(def->button[0], p->axes_hidden ? 0 : 1); }
// The Plan stores the opposite of what the menu says, hence the negation, as in vaxes_refresh.
static void vaxes_menu(StripDef *, HMENU menu, Plan *p) { Strip_Check(menu, IDM_SHOWAXES, !p->axes_hidden); }

static const StripMenuItem kVaxesMenu[] = {{IDM_SHOWAXES, "Show Axes"},
                                           {IDM_ROWAXIS, "Row Axis..."},
                                           {IDM_COLUMNAXIS, "Column Axis..."},
                                           {IDM_IMAGETITLE, "Image Title..."}};

// ---- strip 24: arrows -------------------------------------------------------------------------

static int g_arrow_command = IDM_ARROW_BLACKHEAD;

static void arrow_refresh(StripDef *def, HDC, Plan *p)
{
    if (!p->vect || !p->dataset)
        return;
    // At least 1, so that the ranges below do not turn upside down for a dataset without columns.
    int cols = p->dataset->ncols > 1 ? p->dataset->ncols : 1;
    HWND across = def->cell[0][0], scale = def->cell[0][1];
    CC_IntSetFormat(across, "%d");
    CC_IntSetRange(across, 1, cols);
    CC_IntSetValue(across, p->vect->arrows_across);
    CC_FltSetFormat(scale, "%4.1f");
    CC_FltSetRange(scale, 0.1f, static_cast<float>(cols));
    CC_FltSetValue(scale, p->vect->scale, 0);
    // The style counts from 1: style 1 gives IDM_ARROW_BLACKHEAD and style 2 the id after it.
    // arrow_menu checks its item by this static and not by its Plan, so it shows the style of the
    // last refresh.
    g_arrow_command = IDM_ARROW_BLACKHEAD - 1 + p->vect->style;
    BTN_SetState(def->button[0], g_arrow_command);
}

static void arrow_apply(StripDef *def, Plan *p)
{
    VectorSettings *v = p->vect;
    if (!v)
        return;
    int status = 0;
    // The locals start from the stored settings, since both are written back below whether or not
    // a field gave a result.
    int32_t across = v->arrows_across;
    float scale = v->scale;
    int r1 = CC_IntGetValue(def->cell[0][0], &status, &across);
    int r2 = CC_FltGetValue(def->cell[0][1], &status, &scale);
    // The lower limit is enforced again here: 0 or a negative count is stored as 1.
    v->arrows_across = across < 1 ? 1 : across;
    v->scale = scale;
    // The dataset is marked modified only if a field gave a result, but the recompute runs either
    // way.
    if (r1 || r2)
        DS_SetModified(p, 1);
    recompute(p);
}

static void arrow_menu(StripDef *, HMENU menu, Plan *)
{
    // The loop needs the six arrow ids to be consecutive, with BLACKHEAD first and PLAIN last.
    for (int id = IDM_ARROW_BLACKHEAD; id <= IDM_ARROW_PLAIN; ++id)
        Strip_Check(menu, id, id == g_arrow_command);
}

// Listed in id order, which is also style order. The popup of VP_STRIP_DEF(arrow) carries the
// length 6 as a plain number that has to follow this table.
static const StripMenuItem kArrowTypes[] = {{IDM_ARROW_BLACKHEAD, "Arrow w/Black Head"},
                                            {IDM_ARROW_WHITEHEAD, "Arrow w/White Head"},
                                            {IDM_ARROW_BLACKHEADSAME, "Arrow w/Black Head Same Size"},
                                            {IDM_ARROW_ROUNDHEAD, "Arrow w/Round Head"},
                                            {IDM_ARROW_WEDGE, "Wedge"},
                                            {IDM_ARROW_PLAIN, "Plain Arrow"}};

// ---- the strips -----------------------------------------------------------------------------

VP_STRIP_DEF(vsel, 21, 0x7f66, kVselMenu, (StripPopup{"Primary Component", kComponents, 2, 0}))
VP_STRIP_DEF(vscale, 22, 0x7f65, kVscaleMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(vaxes, 23, 0x7f64, kVaxesMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(arrow, 24, 0x7f63, kNoMenu, (StripPopup{"Arrow Type", kArrowTypes, 6, 0}))

static void install_hooks(void)
{
    // The components strip alone handles messages, for its combo and the dataset list, and has
    // labels that change. The axes strip has no apply hook because it has no field to read.
    g_vsel.hooks = StripHooks{nullptr, vsel_refresh, vsel_apply, vsel_menu, vsel_message, nullptr, vsel_label};
    g_vscale.hooks = StripHooks{nullptr, vscale_refresh, vscale_apply, vscale_menu, nullptr, nullptr, nullptr};
    g_vaxes.hooks = StripHooks{nullptr, vaxes_refresh, nullptr, vaxes_menu, nullptr, nullptr, nullptr};
    g_arrow.hooks = StripHooks{nullptr, arrow_refresh, arrow_apply, arrow_menu, nullptr, nullptr, nullptr};
}

// These entries supply the init and create functions that StripVector.h declares for the four
// strips.
VP_STRIP_ENTRY(vsel)
VP_STRIP_ENTRY(vscale)
VP_STRIP_ENTRY(vaxes)
VP_STRIP_ENTRY(arrow)
