/*
 * Carries out the macro calls that open a plot window or fill one of its axes. MacPlot_Register
 * has to run first; it ties the built-in codes to two small workers, which unpack the arguments
 * and pass them to MAC_OpenPlot or MAC_AddAxis. Opening goes from dataset name to text window,
 * then from code to plot kind, and ends with the new window's name in the result and an immediate
 * paint. Failures are reported through the result's status, and the function returns at that
 * point.
 */
#include "plot/windows/win/MacPlot.h"

#include <cmath>
#include <cstdio>

// The macro headers come before windows.h, whose min and max macros the
// standard headers they include cannot take.
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"

#include "core/model/win/Bit.h"
#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/axes/AxisPrefs.h"

// Kind of each window built-in's code.
static int kind_of_code(int code)
{
    switch (code) {
    case 800: return PK_IMAGE;
    case 801: return PK_INTERP;
    case 802: return PK_LINE;
    case 803: return PK_CONT;
    case 804: return PK_SURF;
    case 805: return PK_VECT;
    case 807: return PK_HIST;
    default: return 0;
    }
}

void MAC_OpenPlot(MacroNode *result, int code, const char *dataset, const char *partner, float vertical)
{
    Plan *text = find_text_window(dataset ? dataset : "");
    if (!text) {
        result->status = MS_VARIABLE_NOT_FOUND;
        return;
    }
    int kind = kind_of_code(code);
    // Kinds are tested as bits against a mask, so one test covers every image kind, and it comes
    // before anything is stored or opened.
    if (DisplayDepth == 1 && (kind & PK_MASK_IMAGES)) {
        result->status = MS_NO_PALETTES;
        return;
    }
    // Both symbols are set before the window is opened. An unknown partner leaves them as they
    // were and the plot still opens. The number is truncated first: 0.9 counts as false, -1.5 as
    // true, and a NaN or infinity as false.
    if (kind == PK_VECT && partner && find_text_window(partner)) {
        Sym_SetString("priv_vectortandem", partner);
        Sym_SetBool("priv_vectorvertical", std::isfinite(vertical) && std::trunc(vertical) != 0.0f);
    }
    Plan *p = open_plan_of_kind(text, kind);
    if (!p) {
        result->status = MS_CANNOT_COMPLETE;
        return;
    }
    char name[PLAN_NAME_MAX];
    Plan_FormatName(name, p, 1);
    name[63] = 0;
    MacroNode_SetString(result, name);
    Plan_PaintNow(p);
}

void MAC_AddAxis(MacroNode *result, const char *window, float n)
{
    Plan *p = Plan_FindByName(window ? window : "");
    if (!p || !p->dataset) {
        result->status = MS_WINDOW_NOT_FOUND;
        return;
    }
    // 1 column axis, 2 row axis, 3 data axis, 4 colour bar, 5 count axis;
    // any other number the column axis.
    const float t = std::isfinite(n) ? std::trunc(n) : 0.0f;
    // Truncation comes before the range test, so 5.9 gives index 4 and 0.9 falls back to the
    // column axis. The test also keeps the cast within int range.
    const int index = (t >= 1 && t <= 5) ? static_cast<int>(t) - 1 : AXIS_COLUMN;
    Prefs_ApplyAxis(p, &p->axes[index]);
    // The placements follow whatever axis was filled.
    p->axes[AXIS_COLUMN].placement = 3;
    p->axes[AXIS_ROW].placement = p->kind == PK_LINE ? 3 : 4;
    p->axes[AXIS_DATA].placement = p->kind == PK_HIST ? 3 : 4;
    if (p->kind == PK_HIST)
        p->axes[AXIS_COUNT].placement = 4;
    if (p->kind == PK_SURF) {
        p->recompute = 1;
        if (p->window)
            InvalidateRect(p->window, nullptr, TRUE);
    }
}

static void w_addaxis(BuiltinCall *c) { MAC_AddAxis(c->result, c->args[0]->text, c->args[1]->number); }

static void w_openplot(BuiltinCall *c)
{
    const char *partner = c->nargs > 1 ? c->args[1]->text : nullptr;
    float vertical = c->nargs > 2 ? c->args[2]->number : 0.0f;
    MAC_OpenPlot(c->result, c->code, c->args[0]->text, partner, vertical);
}

void MacPlot_Register(void)
{
    // One worker serves all these codes and tells them apart by the code in the call. Each code
    // listed here needs its case in kind_of_code, which answers 0 otherwise.
    for (int code : {800, 801, 802, 803, 804, 805, 807})
        Builtin_SetWorker(code, w_openplot);
    Builtin_SetWorker(850, w_addaxis);
}
