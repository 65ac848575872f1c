/*
 * Creates, configures and frees the contour state of a plan. Cont_RegisterSetup installs Cont_Init
 * for its plot kind; Cont_Init builds the state, applies the preferences, chooses the levels and
 * runs the first search. Font handling goes through two optional hooks, which must be set before
 * Cont_Init for a font to be made.
 */
#include "plot/contour/ContSetup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/Fmt.h"
#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/create/PlotSetup.h"
#include "plot/contour/ContLevels.h"
#include "plot/contour/ContSearch.h"
#include "plot/contour/ContState.h"

static void (*g_make_font)(Plan *) = nullptr;
static void (*g_drop_font)(ContourState *) = nullptr;

void Cont_SetFontHooks(void (*make)(Plan *plan), void (*drop)(ContourState *cs))
{
    g_make_font = make;
    g_drop_font = drop;
}

// Cuts long text to fit and turns null into an empty string. The fixed "%s" keeps percent signs in
// the text literal.
static void copy_bounded(char *out, size_t size, const char *text)
{
    std::snprintf(out, size, "%s", text ? text : "");
}

// Dash length, label format and level list keep their present values when their symbols are not
// set, so defaults must be stored beforehand.
void Prefs_ApplyContour(Plan *plan)
{
    ContourState *cs = plan ? plan->contour : nullptr;
    if (!cs)
        return;
    cs->smoothed = Sym_GetBool("contour_smoothline") ? 1 : 0;
    cs->dashed = Sym_GetBool("contour_dashlines") ? 1 : 0;
    // Colour stays off at a display depth of 1, whatever the preference.
    cs->color_by_level = Sym_GetBool("contour_color") && DisplayDepth != 1 ? 1 : 0;
    cs->auto_levels = Sym_GetInt("contour_autolevels");
    cs->dash_split = Sym_GetFloat("contour_dashsplit");
    if (Sym_GetString("line_dashlength"))
        cs->dash_length = Sym_GetInt("line_dashlength");
    const char *fallback = plan->dataset ? plan->dataset->data_format : "%6.1f";
    if (const char *spec = Sym_GetString("contour_textformat"))
        FMT_SpecToPrintf(spec, cs->label_format, sizeof cs->label_format, fallback);
    if (const char *list = Sym_GetString("contour_list"))
        copy_bounded(cs->levels_text, sizeof cs->levels_text, list);
    const char *font = Sym_GetString("contour_textw32font");
    if (!font || !*font)
        font = Sym_GetString("text_w32font");
    if (!font || !*font)
        font = "Courier New,NoBold,10";
    copy_bounded(cs->label_font_spec, sizeof cs->label_font_spec, font);
}

int Cont_Init(Plan *plan)
{
    if (!plan || !plan->dataset)
        return -1;
    auto *cs = static_cast<ContourState *>(std::calloc(1, sizeof(ContourState)));
    if (!cs) {
        MSG_SystemError(0, IDS_NOMEMORY);
        return -1;
    }
    const Dataset *d = plan->dataset;
    // Attached before the calls below, which find the state through the plan.
    plan->contour = cs;
    copy_bounded(cs->label_format, sizeof cs->label_format, d->data_format);
    // Must precede Prefs_ApplyContour, which may override it.
    cs->dash_length = 3;
    Prefs_ApplyContour(plan);
    cs->rows = d->nrows;
    cs->cols = d->ncols;
    // One corner as y, x, then the opposite corner in the same order.
    cs->window[0] = d->y_first;
    cs->window[1] = d->x_left;
    cs->window[2] = d->y_last;
    cs->window[3] = d->x_right;
    plan->need_new_bitmap = 1;
    // Runs after the preferences have filled label_font_spec.
    if (g_make_font)
        g_make_font(plan);
    // Level text that does not parse falls back to the default levels.
    if (Cont_IsAutoText(cs->levels_text) || !Cont_ParseLevels(plan, cs->levels_text))
        Cont_SetDefaultLevels(plan);
    // The result is not used: setup succeeds even when no lines could be traced.
    contour_search(plan);
    return 0;
}

void Cont_Free(Plan *plan)
{
    ContourState *cs = plan ? plan->contour : nullptr;
    if (!cs)
        return;
    // The hook receives the state, so it has to run before the state is freed.
    if (g_drop_font)
        g_drop_font(cs);
    Cont_FreeLevels(cs);
    Cont_FreeLines(cs);
    Cont_FreeLabels(cs);
    std::free(cs);
    // Makes a second call do nothing.
    plan->contour = nullptr;
}

void Cont_RegisterSetup(void) { Plan_SetKindInit(PK_CONT, Cont_Init); }
