/*
 * Opens raster and interpolated image plans through one shared routine that differs only in kind
 * and progress title; when window creation fails the plan is closed inside the progress scope, and
 * the single exit pops that scope either way.
 */
#include "plot/raster/win/RasterCreate.h"

#include "core/feedback/PROG.h"
#include "core/model/win/Plan.h"
#include "plot/create/win/Create.h"
#include "plot/raster/win/PlotOpen.h"

Plan *Plot_OpenKind(Plan *source, int kind, const char *title)
{
    ProgressRecord rec;
    ProgressRecord *prev = PROG_Push(&rec, 0, title);
    Plan *plan = create_plot_window(source, kind);
    if (plan) {
        plan->need_new_bitmap = 1;
        if (!Plan_CreateWindow(plan)) {
            Plan_close(plan);
            plan = nullptr;
        }
    }
    PROG_Pop(prev);
    return plan;
}

Plan *Image_Create(Plan *source) { return Plot_OpenKind(source, PK_IMAGE, "Creating raster image window"); }

Plan *Interp_Create(Plan *source) { return Plot_OpenKind(source, PK_INTERP, "Creating interpolated image window"); }
