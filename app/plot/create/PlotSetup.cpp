/*
 * Fills the axes of a new window record, takes over the look of an earlier window on the same
 * dataset, and runs the set-up its kind needs. The three main steps build on each other:
 * Plan_InitAxes writes complete defaults, Plan_ApplySibling replaces or hides some of them, and
 * Plan_InitKindRecord settles the data axis last, so another order would lose settings. Contour
 * and surface set-up is reached through two registered function pointers, the other kinds by
 * direct calls.
 */
#include "plot/create/PlotSetup.h"

#include <cstdio>
#include <cstring>

#include "core/base/Num.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/axes/AxisPrefs.h"
#include "plot/axes/AxisTicks.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/vector/Vect.h"

// A dataset format as label format, when it is one float conversion that fits.
static void take_format(AxisSettings *axis, const char *format)
{
    // The strict length test leaves room for the terminator. A rejected format leaves the axis
    // with the one it has.
    if (format_is_float_conversion(format) && std::strlen(format) < sizeof axis->format)
        std::memcpy(axis->format, format, std::strlen(format) + 1);
}

void Plan_InitAxes(Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    const Dataset *d = plan->dataset;
    AxisSettings *ax = plan->axes;
    ax[AXIS_COUNT].shown = 0;
    const char *titles[4] = {d->xname, d->yname, d->name, d->name};
    float lo[4] = {d->x_left, d->y_first, plan->display_min, d->display_min};
    float hi[4] = {d->x_right, d->y_last, plan->display_max, d->display_max};
    const uint8_t placements[4] = {3, 4, 4, 0};
    for (int i = 0; i < 4; ++i) {
        AxisSettings &a = ax[i];
        Prefs_ApplyAxis(plan, &a);
        a.autorange = 1;
        std::snprintf(a.title, sizeof a.title, "%s", titles[i]);
        a.min = a.labelmin = lo[i];
        a.max = a.labelmax = hi[i];
        a.placement = placements[i];
        float step = a.labelspacing;
        if (a.intervals < 1)
            a.intervals = 1;
        AXIS_TickStep(&a.labelmin, &a.labelmax, &step, &a.intervals, a.format, 1);
        a.labelspacing = step;
        // Runs after AXIS_TickStep, which is handed the same format buffer, so a usable dataset
        // format has the last word.
        take_format(&a, i < 2 ? d->scale_format : d->data_format);
    }
    ax[AXIS_DATA].shown = 0;
}

// Kinds with the same number can share axes and title. Group 0 means no sharing, so two histograms
// are not matched with each other.
static int group_of(int kind)
{
    switch (kind) {
    case PK_LINE: return 1;
    case PK_IMAGE:
    case PK_INTERP:
    case PK_VECT:
    case PK_CONT: return 2;
    case PK_SURF: return 3;
    default: return 0;
    }
}

Plan *Plan_FindSibling(Plan *plan)
{
    if (!plan)
        return nullptr;
    int g = group_of(plan->kind);
    if (!g)
        return nullptr;
    // The first match in list order wins, whichever window is newest; plan itself may already be
    // in the list and is skipped.
    for (Plan *p = Plan_ListHead(); p; p = p->next)
        if (p != plan && p->dataset == plan->dataset && group_of(p->kind) == g)
            return p;
    return nullptr;
}

void Plan_ApplySibling(Plan *plan)
{
    if (!plan)
        return;
    // Returns before the title is touched, so it stays as it was.
    if (!Sym_GetBool("user_interactive")) {
        for (int i = 0; i < AXIS_NUM; ++i)
            plan->axes[i].shown = 0;
        return;
    }
    Plan *sib = Plan_FindSibling(plan);
    if (!sib) {
        plan->title[0] = 0;
        return;
    }
    plan->axes_hidden = !Sym_GetBool("image_axes");
    // An axis hidden in the sibling is not copied. If only its column axis is shown, that one
    // arrives with range, title and format, while the row axis keeps what Plan_InitAxes gave it.
    for (int i : {int(AXIS_COLUMN), int(AXIS_ROW), int(AXIS_DATA), int(AXIS_COLORBAR)})
        if (sib->axes[i].shown)
            plan->axes[i] = sib->axes[i];
    // Must follow the copy, which brings the sibling's own mirror flags along.
    bool mirror = Sym_GetBool("axis_mirror");
    for (int i : {int(AXIS_COLUMN), int(AXIS_ROW), int(AXIS_DATA)})
        plan->axes[i].mirror = mirror;
    std::memcpy(plan->title, sib->title, sizeof plan->title);
    plan->title[sizeof plan->title - 1] = 0;
}

static int (*g_contour_init)(Plan *) = nullptr;
static int (*g_surface_init)(Plan *) = nullptr;

void Plan_SetKindInit(int kind, int (*init)(Plan *plan))
{
    if (kind == PK_CONT)
        g_contour_init = init;
    else if (kind == PK_SURF)
        g_surface_init = init;
}

int Plan_InitKindRecord(Plan *plan)
{
    if (!plan)
        return -1;
    switch (plan->kind) {
    case PK_CONT:
        // With no routine registered the step counts as done; a failing one returns before the
        // axis is changed.
        if (g_contour_init && g_contour_init(plan) != 0)
            return -1;
        plan->axes[AXIS_DATA].shown = 0;
        return 0;
    case PK_SURF:
        if (Sym_GetBool("user_interactive") && plan->dataset) {
            plan->axes[AXIS_DATA].shown = 1;
            Sym_SetString("color_variable", plan->dataset->name);
        }
        plan->partner = plan;
        return g_surface_init ? g_surface_init(plan) : 0;
    case PK_HIST:
        return Hist_Init(plan);
    case PK_LINE:
        return Line_Init(plan);
    case PK_VECT: {
        if (Vect_Init(plan) != 0)
            return -1;
        // A text window named by the symbol comes first, then the dataset's own. Interactive
        // windows keep the partner that Vect_Init left.
        if (!Sym_GetBool("user_interactive")) {
            const char *tandem = Sym_GetString("priv_vectortandem");
            plan->partner = tandem ? find_text_window(tandem) : nullptr;
            plan->vect->primary_vertical = Sym_GetBool("priv_vectorvertical") ? 1 : 0;
            if (!plan->partner)
                plan->partner = plan->dataset->text_window;
        }
        plan->axes[AXIS_DATA].shown = 0;
        plan->axes[AXIS_COLORBAR].shown = 0;
        return 0;
    }
    default:
        return 0;
    }
}
