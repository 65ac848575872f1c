/*
 * Two tool strips for windows that carry contour state: one for the contour lines (pointer
 * readout, dash point, three toggles), one for the number format of the labels. Each init function
 * fills the hooks of a static StripDef and then hands it to Strip_Init, and the strip procedure
 * works from that same record. The refresh hooks copy the plan's ContourState into the controls,
 * and the apply hooks write edits back and mark the dataset modified. The label format is stored
 * in printf form and shown as a spec, so it is converted in both directions. While the label
 * strip's window exists, a hook in the format module also feeds newly remembered formats into its
 * list.
 */
#include "tools/strips/win/StripContour.h"

#include <cstdio>
#include <cstring>

#include "core/bars/win/TBar.h"
#include "core/base/Fmt.h"
#include "core/controls/win/Wex.h"
#include "core/frame/UM.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "plot/contour/ContState.h"
#include "resource.h"
#include "tools/strips/win/BitBtn.h"
#include "tools/strips/win/Strip.h"
#include "tools/strips/win/StripCommon.h"

// ---- strip 25: contour lines ------------------------------------------------------------

enum { DASHES = 0, SMOOTHED = 1, COLOURED = 2 };   // toggle indexes
// Written only by contour_refresh. Besides the check marks, contour_apply reads the dash flag to
// decide whether a new dash point needs a redraw.
static int g_flags[3];                            // as last shown, for the check marks

// Without contour state the controls and g_flags keep what the previous refresh gave them.
static void contour_refresh(StripDef *def, HDC dc, Plan *p)
{
    ContourState *c = p->contour;
    if (!c)
        return;
    const char *fmt = Strip_DataFormat(p);
    // The readout is blanked when there is no valid pointer value, so an old number does not stay
    // on show.
    if (c->pointer_valid)
        Strip_SetReadoutValue(def, dc, 0, 0, c->pointer_value, fmt);
    else
        Strip_SetReadoutText(def, dc, 0, 0, "");
    HWND field = def->cell[1][0];
    CC_FltSetFormat(field, fmt);
    CC_FltSetValue(field, c->dash_split, 0);
    g_flags[DASHES] = c->dashed != 0;
    g_flags[SMOOTHED] = c->smoothed != 0;
    g_flags[COLOURED] = c->color_by_level != 0;
    // The toggle indexes double as button indexes, so the enum must follow the order of the
    // strip's first three buttons.
    for (int i = 0; i < 3; ++i)
        BTN_SetState(def->button[i], g_flags[i]);
}

// The dash point is stored at once; the lines are drawn again only while
// dashes are on (it changes nothing otherwise).
static void contour_apply(StripDef *def, Plan *p)
{
    if (!p->contour)
        return;
    int status = 0;
    float v = p->contour->dash_split;
    // A zero return ends the apply before anything is stored, so an untouched field does not mark
    // the dataset modified.
    if (CC_FltGetValue(def->cell[1][0], &status, &v) == 0)
        return;
    p->contour->dash_split = v;
    DS_SetModified(p, 1);
    if (g_flags[DASHES]) {
        // Set before Strip_Redraw invalidates the window, so the paint that follows already finds
        // the request.
        p->recompute = 1;
        Strip_Redraw(p);
    }
}

// Uses the flags of the last refresh and not the plan, which keeps the check marks in step with
// the buttons.
static void contour_menu(StripDef *, HMENU menu, Plan *)
{
    Strip_Check(menu, IDM_CONTOURDASHES, g_flags[DASHES] != 0);
    Strip_Check(menu, IDM_CONTOURSMOOTH, g_flags[SMOOTHED] != 0);
    Strip_Check(menu, IDM_CONTOURCOLOR, g_flags[COLOURED] != 0);
}

static const StripMenuItem kContourMenu[] = {{IDM_CONTOURDASHES, "Dashes"},
                                             {IDM_CONTOURSMOOTH, "Smoothed Lines"},
                                             {IDM_CONTOURCOLOR, "Color"},
                                             {IDM_CONTOURLEVELS, "Contour Levels..."}};

// ---- strip 26: contour labels -------------------------------------------------------------

enum { LABEL_TEXT_MAX = 50 };

static HWND g_labels_window;

// Called by the format module through its hook. SendMessageA returns only after labels_message has
// dealt with the message, so spec has to stay valid just for this call.
static void announce_format(const char *spec)
{
    if (g_labels_window && spec)
        SendMessageA(g_labels_window, UM_StripAddFormat, 0, reinterpret_cast<LPARAM>(spec));
}

// Fills the list with the formats known so far. The window is recorded before the hook is
// installed, so that announce_format has a target from its first call.
static int labels_created(StripDef *def)
{
    HWND combo = def->cell[0][0];
    for (const NameList *n = FMT_KnownFormats(); n; n = n->next)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n->name));
    g_labels_window = def->window;
    FMT_SetAddFormatHook(announce_format);
    return 1;
}

// Undoes labels_created: with the window forgotten and the hook removed, a format remembered later
// is not sent to a destroyed window.
static void labels_destroyed(StripDef *)
{
    g_labels_window = nullptr;
    FMT_SetAddFormatHook(nullptr);
}

static void labels_refresh(StripDef *def, HDC, Plan *p)
{
    if (!p->contour)
        return;
    char spec[FMT_TEXT_MAX];
    FMT_PrintfToSpec(p->contour->label_format, spec, sizeof spec, "F6.1");
    HWND combo = def->cell[0][0];
    // A start index of -1 searches the whole list from the top; the match covers the full string
    // but ignores case. A format that is not in the list is put into the combo's text instead.
    LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(spec));
    if (at != CB_ERR)
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    else
        SetWindowTextA(combo, spec);
}

// A text becomes the label format through the one spec conversion, with
// the current format as fallback: an unreadable text changes nothing.
static void store_format(Plan *p, const char *text)
{
    // The result goes to a local buffer first, because label_format is the fallback input as well
    // as the final destination.
    char fmt[FMT_TEXT_MAX];
    FMT_SpecToPrintf(text, fmt, sizeof fmt, p->contour->label_format);
    std::snprintf(p->contour->label_format, sizeof p->contour->label_format, "%s", fmt);
    DS_SetModified(p, 1);
}

static void labels_apply(StripDef *def, Plan *p)
{
    if (!p->contour)
        return;
    // Room for 50 characters and the terminator; GetWindowTextA cuts a longer entry to fit.
    char text[LABEL_TEXT_MAX + 1] = "";
    GetWindowTextA(def->cell[0][0], text, sizeof text);
    store_format(p, text);
    // The spec is made again from the stored format, not taken from the typed text, so an
    // unreadable entry is never added to the list.
    char spec[FMT_TEXT_MAX];
    FMT_PrintfToSpec(p->contour->label_format, spec, sizeof spec, "F6.1");
    FMT_Remember(spec);   // a new one joins the top of the list through the hook
    Strip_Redraw(p);
}

// Takes two messages, a format announced by announce_format and a pick from the list, and sets
// *handled for these alone.
static LRESULT labels_message(StripDef *def, UINT msg, WPARAM wp, LPARAM lp, bool *handled)
{
    if (msg == UM_StripAddFormat) {
        *handled = true;
        if (lp)
            SendMessageA(def->cell[0][0], CB_INSERTSTRING, 0, lp);
        return 0;
    }
    if (msg == WM_COMMAND && HIWORD(wp) == CBN_SELENDOK && reinterpret_cast<HWND>(lp) == def->cell[0][0]) {
        *handled = true;
        // This hook is given no plan, so the pick goes to the current one, if it has contour
        // state.
        Plan *p = TBar_CurrentPlan();
        LRESULT at = SendMessageA(def->cell[0][0], CB_GETCURSEL, 0, 0);
        char text[FMT_TEXT_MAX] = "";
        // The length excludes the terminator, so it must stay below FMT_TEXT_MAX: a text of
        // FMT_TEXT_MAX - 1 characters just fits.
        if (p && p->contour && at != CB_ERR &&
            SendMessageA(def->cell[0][0], CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) < FMT_TEXT_MAX) {
            SendMessageA(def->cell[0][0], CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
            store_format(p, text);
            Strip_Redraw(p);
        }
        return 0;
    }
    return 0;
}

static const StripMenuItem kLabelsMenu[] = {{IDM_CONTOURLABELFONT, "Font..."}};

// ---- the strips ----------------------------------------------------------------------

VP_STRIP_DEF(contour, 25, 0x7f62, kContourMenu, STRIP_NO_POPUP)
VP_STRIP_DEF(labels, 26, 0x7f61, kLabelsMenu, STRIP_NO_POPUP)

int gwc_contour_init(void)
{
    g_contour.hooks.refresh = contour_refresh;
    g_contour.hooks.apply = contour_apply;
    g_contour.hooks.init_menu = contour_menu;
    return Strip_Init(&g_contour);
}

int gwc_labels_init(void)
{
    g_labels.hooks.created = labels_created;
    g_labels.hooks.destroyed = labels_destroyed;
    g_labels.hooks.refresh = labels_refresh;
    g_labels.hooks.apply = labels_apply;
    g_labels.hooks.message = labels_message;
    return Strip_Init(&g_labels);
}

int gwc_contour_create(HWND host) { return Strip_Create(&g_contour, host); }
int gwc_labels_create(HWND host) { return Strip_Create(&g_labels, host); }
