/*
 * Runs the fill on a dataset and turns the outcome into windows, messages and ranges. The menu
 * command lets the user choose parameters, then fills a copy so that the source dataset's values
 * stay as they were. The fill itself works in place on the dataset it is given, and kriging can
 * add a second dataset of variances. A new dataset is released here unless a text window opens for
 * it.
 */
#include "macro/numerics/win/FillWin.h"

#include <cstring>

#include "core/feedback/MSG.h"
#include "core/process/win/AppState.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "macro/numerics/Fill.h"

namespace {

// Data and display range of a dataset from its values.
void set_range(Dataset *d)
{
    RangeMinMax(d->values, static_cast<size_t>(d->ncols) * d->nrows, &d->data_max, &d->data_min);
    d->display_max = d->data_max;
    d->display_min = d->data_min;
}

} // namespace

int fill_missing_data(Dataset *d, FillParameters *p)
{
    if (!d || !p)
        return FILL_NOTHING;
    const size_t n = static_cast<size_t>(d->ncols) * d->nrows;
    Dataset *var = nullptr;
    const bool kriging = p->method == 5;
    // The variance dataset shares the source's shape and scales, and its values start at 0.
    // Failing to create it ends the call before d's values are touched.
    if (kriging && p->krig.variance_flag) {
        char name[256];
        unique_dataset_name(name, d->name, "_var");
        var = new_dataset(name, d->ncols, d->nrows);
        if (!var)
            return FILL_NO_MEMORY;
        std::memcpy(var->col_scale, d->col_scale, sizeof(float) * static_cast<size_t>(d->ncols));
        std::memcpy(var->row_scale, d->row_scale, sizeof(float) * static_cast<size_t>(d->nrows));
        std::memset(var->values, 0, sizeof(float) * n);
        dataset_update_extents(var);
    }
    const int r = Fill_Grid(d->values, d->ncols, d->nrows, d->col_scale, d->row_scale, p, var ? var->values : nullptr);
    // A cancelled run gets no message, since the user asked for it; this reporting covers kriging
    // alone.
    if (kriging && r != 1 && !Fill_LastCancelled()) {
        if (r == KRIG_BAD_MATRIX)
            MSG_SystemError(0, MSG_LITERAL, "Bad covariance matrix");
        else
            MSG_SystemError(0, MSG_LITERAL, "Kriging failed: %d", r);
    }
    if (var) {
        // Variances are shown just for a result of exactly 1; otherwise the dataset is dropped.
        if (r == 1) {
            set_range(var);
            var->modified = 1;
            if (!open_text_window(var))
                Dataset_Release(var);
        } else {
            Dataset_Release(var);
        }
    }
    // The values were changed in place, so the old ranges no longer describe them.
    if (r > 0)
        set_range(d);
    return r;
}

void menu_fill_missing_data(Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    Dataset *src = plan->dataset;
    FillParameters p;
    Fill_InitParams(&p, 0.0f, 0);
    Fill_ScanDataset(src, &p);
    if (DlgFill_RunDialog(App_Frame(), &p, 1) != 1)
        return;
    Fill_RememberDataset(src->name);
    // The dialog can change the missing value and its test, so the scan is repeated with the
    // accepted parameters.
    Fill_ScanDataset(src, &p);
    char name[256];
    unique_dataset_name(name, src->name, "_md");
    Dataset *d = new_dataset(name, src->ncols, src->nrows);
    if (!d)
        return;
    copy_dataset_attributes(d, src);
    std::memcpy(d->col_scale, src->col_scale, sizeof(float) * static_cast<size_t>(src->ncols));
    std::memcpy(d->row_scale, src->row_scale, sizeof(float) * static_cast<size_t>(src->nrows));
    std::memcpy(d->values, src->values, sizeof(float) * static_cast<size_t>(src->ncols) * src->nrows);
    // A cancelled or failed fill makes no dataset: a partial result is not
    // passed off as a finished one.
    if (fill_missing_data(d, &p) <= 0) {
        Dataset_Release(d);
        return;
    }
    d->modified = 1;
    d->path[0] = 0;
    if (!open_text_window(d))
        Dataset_Release(d);
}
