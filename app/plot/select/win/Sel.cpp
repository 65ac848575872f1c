/*
 * Applies a selection to the asking window and spreads it to others. SEL_SelectionChange resolves
 * the request once, then SEL_ApplyToWindow stores and announces that same result window by window.
 * A static flag widens the spread to datasets of equal size.
 */
#include "plot/select/win/Sel.h"

#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/frame/UM.h"

static bool g_synchronize;

bool SEL_SynchronizeOn(void) { return g_synchronize; }
void SEL_SetSynchronize(bool on) { g_synchronize = on; }

void SEL_ApplyToWindow(Plan *plan, const ResolvedSelection *sel, int scroll)
{
    if (!plan || !plan->dataset)
        return;
    // Stored before the messages go out, so their handlers can already read the new selection; a
    // plan without a window still gets its dataset updated.
    SEL_StoreInDataset(plan->dataset, sel);
    if (!plan->window)
        return;
    if (scroll)
        SendMessageA(plan->window, UM_MakeVisible, static_cast<WPARAM>(sel->moving_col), sel->moving_row);
    SendMessageA(plan->window, UM_SelectionChanged, 0, 0);
}

// Windows that follow a selection: text, image, interpolated, vector,
// contour, and line graphs whose selection is not locked.
static bool follows(const Plan *p)
{
    if (p->kind & (PK_TEXT | PK_IMAGE | PK_INTERP | PK_VECT | PK_CONT))
        return true;
    return p->kind == PK_LINE && !DS_IsSelectionLocked(p);
}

Plan *SEL_SelectionChange(Plan *plan, const SelectionRequest *request)
{
    if (!plan || !plan->dataset || !request)
        return plan;
    Dataset *d = plan->dataset;
    ResolvedSelection sel;
    SEL_Resolve(d, request, &sel);
    SEL_ApplyToWindow(plan, &sel, request->makeVisible);
    if (request->propagate) {
        bool sync = SEL_SynchronizeOn();
        for (Plan *p = Plan_ListHead(); p; p = p->next) {
            if (p == plan || !p->dataset || !follows(p))
                continue;
            bool same = p->dataset == d;
            // The resolved indices are reused unchanged, so equal column and row counts are what
            // keep them in range for the other dataset.
            bool same_size = sync && p->dataset->ncols == d->ncols && p->dataset->nrows == d->nrows;
            if (same || same_size)
                SEL_ApplyToWindow(p, &sel, 1);
        }
    }
    DS_SetModified(plan, 1);
    return plan;
}

void SEL_SetRect(Plan *plan, int left, int top, int right, int bottom)
{
    if (!plan || !plan->dataset)
        return;
    Dataset *d = plan->dataset;
    // These raw bounds are soon overwritten by the clamped result of SEL_Resolve.
    d->sel_first_col = left;
    d->sel_first_row = top;
    d->sel_last_col = right;
    d->sel_last_row = bottom;
    SelectionRequest r = {1, 0, 0, 0, 1, 0, left, top, right, bottom};
    SEL_SelectionChange(plan, &r);
}
