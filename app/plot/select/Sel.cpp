/*
 * Turns a selection request into a cell rectangle and writes such a rectangle into a dataset.
 * SEL_Resolve only reads the dataset, so one result can be stored in several datasets by
 * SEL_StoreInDataset.
 */
#include "plot/select/Sel.h"

#include "core/model/Dataset.h"

static int min_of(int a, int b) { return a < b ? a : b; }
static int max_of(int a, int b) { return a > b ? a : b; }

// With count 10, -3 becomes 0 and 12 becomes 9; a count of 0 yields 0 for any v.
static int clamp_to(int v, int count) { return v < 0 ? 0 : v >= count ? (count > 0 ? count - 1 : 0) : v; }

void SEL_Resolve(const Dataset *d, const SelectionRequest *in, ResolvedSelection *out)
{
    // Corners come from macros, project files and pasted text unchecked:
    // every corner is clamped into the dataset.
    SelectionRequest clamped = *in;
    clamped.movingColumn = clamp_to(in->movingColumn, d->ncols);
    clamped.anchorColumn = clamp_to(in->anchorColumn, d->ncols);
    clamped.movingRow = clamp_to(in->movingRow, d->nrows);
    clamped.anchorRow = clamp_to(in->anchorRow, d->nrows);
    const SelectionRequest *r = &clamped;
    int whole_rows = d->whole_rows, whole_cols = d->whole_cols;
    // Flags in the request win over the dataset's own; otherwise the dataset's flags carry over.
    if (r->takeWholeFlags) {
        whole_rows = r->wholeRows;
        whole_cols = r->wholeColumns;
    } else if (r->keepWholeFlags && whole_rows && whole_cols) {
        whole_rows = whole_cols = 0;   // extending an all-cells selection with Shift
    }
    out->whole_rows = whole_rows;
    out->whole_cols = whole_cols;
    // Whole columns span all rows, so the flag fixes the row range; with no rows last_row is -1.
    if (whole_cols) {
        out->first_row = 0;
        out->last_row = d->nrows - 1;
    } else {
        out->first_row = min_of(r->movingRow, r->anchorRow);
        out->last_row = max_of(r->movingRow, r->anchorRow);
    }
    if (whole_rows) {
        out->first_col = 0;
        out->last_col = d->ncols - 1;
    } else {
        out->first_col = min_of(r->movingColumn, r->anchorColumn);
        out->last_col = max_of(r->movingColumn, r->anchorColumn);
    }
    // The corners stay as clamped even when a whole flag widened the rectangle, because scrolling
    // needs the moving cell.
    out->anchor_col = r->anchorColumn;
    out->anchor_row = r->anchorRow;
    out->moving_col = r->movingColumn;
    out->moving_row = r->movingRow;
}

void SEL_StoreInDataset(Dataset *d, const ResolvedSelection *s)
{
    d->whole_rows = s->whole_rows;
    d->whole_cols = s->whole_cols;
    d->sel_first_col = s->first_col;
    d->sel_first_row = s->first_row;
    d->sel_last_col = s->last_col;
    d->sel_last_row = s->last_row;
    d->anchor_col = s->anchor_col;
    d->anchor_row = s->anchor_row;
}
