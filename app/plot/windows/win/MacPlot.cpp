#include "plot/windows/win/MacPlot.h"

#include <cmath>
#include <cstdio>

// The macro headers come before windows.h, whose min and max macros the
// standard headers they include cannot take.
#include "macro/builtins/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"

#include "core/model/Bit.h"
#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"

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
    if (DisplayDepth == 1 && (kind & PK_MASK_IMAGES)) {
        result->status = MS_NO_PALETTES;
        return;
    }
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

static void w_openplot(BuiltinCall *c)
{
    const char *partner = c->nargs > 1 ? c->args[1]->text : nullptr;
    float vertical = c->nargs > 2 ? c->args[2]->number : 0.0f;
    MAC_OpenPlot(c->result, c->code, c->args[0]->text, partner, vertical);
}

void MacPlot_Register(void)
{
    for (int code : {800, 801, 802, 803, 804, 805, 807})
        Builtin_SetWorker(code, w_openplot);
}
