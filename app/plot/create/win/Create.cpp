/*
 * Builds a complete plot window record from a source window's dataset, without creating the window
 * itself. The record is allocated first, then gets image preferences, colours, size, axes, sibling
 * settings and its kind record, each step relying on fields set before it. A failure after
 * allocation closes the record and returns null, so the caller gets a finished record or none.
 */
#include "plot/create/win/Create.h"

#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/model/win/Plan.h"
#include "core/prefs/win/PrefsApply.h"
#include "core/symbols/Sym.h"
#include "plot/create/Geom.h"
#include "plot/create/PlotSetup.h"
#include "plot/color/ClrWindow.h"
#include "plot/color/win/ClrPalette.h"

// The colours of a new window in the order the display mode needs: a
// palette display makes the palette before choosing the table. 1 ok.
static int setup_colors(Plan *plan)
{
    const char *table = Sym_GetString("color_table");
    char name[256];
    lstrcpynA(name, table ? table : "", sizeof name);
    if (DISP_IsPaletteMode()) {
        if (!CLR_InitWindowPalette(plan))
            return 0;
        CLR_SetTable(plan, name);
        return 1;
    }
    CLR_SetTable(plan, name);
    // Here the table is chosen first, and only the palette step decides success.
    return CLR_InitWindowPalette(plan);
}

Plan *create_plot_window(Plan *source, int kind)
{
    if (!source || !source->dataset)
        return nullptr;
    Dataset *d = source->dataset;
    bool fit = Sym_GetBool("pref_aspectratio") && Sym_GetBool("user_interactive");
    // Only a warning: creation goes on with such scales.
    if (!DS_ScalesMonotonic(d->col_scale, d->row_scale, d->ncols, d->nrows, 1, 1))
        MSG_Warning("Scales not continuously increasing or decreasing.", source->window);
    Plan *plan = plan_new(source);
    if (!plan)
        return nullptr;
    plan->kind = kind;
    Prefs_ApplyImage(plan);
    if (!setup_colors(plan)) {
        Plan_close(plan);
        return nullptr;
    }
    // Must come before Plan_InitAxes, which takes the column and row axis ranges from these
    // extents.
    dataset_update_extents(d);
    if (fit)
        Plan_FitAspect(plan);
    plan->pixels = nullptr;
    plan->need_new_bitmap = 1;
    plan->surface = &plan->bitmap;
    char name[PLAN_NAME_MAX];
    Sym_SetString("currentplot", Plan_FormatName(name, plan, 0));
    Sym_SetString("currentdataset", d->name);
    Plan_InitAxes(plan);
    Plan_ApplySibling(plan);
    plan->sel_first_col = d->sel_first_col;
    plan->sel_first_row = d->sel_first_row;
    plan->sel_last_col = d->sel_last_col;
    plan->sel_last_row = d->sel_last_row;
    plan->show_selection = 1;
    if (Plan_InitKindRecord(plan) != 0) {
        Plan_close(plan);
        return nullptr;
    }
    // Reached only on success, so a failed creation does not get this far.
    DS_SetModified(plan, 1);
    return plan;
}
