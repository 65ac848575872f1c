/*
 * Runs three dialog commands that each build a new dataset from an existing one: smoothing,
 * resampling to another size, and evenly stepped row and column scales. The dialog procedures hand
 * their results over through file-level variables, which the callers read once the modal
 * DialogBoxParamA returns IDOK. The resampling choices travel through the resample_* macro
 * variables instead, so DS_ResampleToSize can also run without its dialog. A new dataset is
 * released here when a later step or open_text_window fails.
 */
#include "macro/numerics/win/NumMenus.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/Num.h"
#include "core/controls/win/Dlg.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/MSG.h"
#include "core/feedback/PROG.h"
#include "core/process/win/AppState.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/numerics/Resample.h"
#include "macro/numerics/ResampleGrid.h"
#include "macro/numerics/Smooth.h"
#include "macro/numerics/win/DlgEnd.h"
#include "resource.h"

namespace {

// Falls back to App_Frame when there is no plan or the plan has no window, so callers may pass a
// null plan.
HWND owner_of(Plan *plan) { return plan && plan->window ? plan->window : App_Frame(); }

void set_int_text(HWND dlg, int id, int v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", v);
    SetDlgItemTextA(dlg, id, text);
}

// --- Smooth Data ------------------------------------------------------------

int g_passes = 5; // remembered for the life of the program

// OK stores the passes and Cancel leaves them, so g_passes holds the last accepted number and is
// what the next dialog starts with.
INT_PTR CALLBACK smooth_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        DLG_SetIntField(dlg, IDC_SMOOTH_PASSES, g_passes, 1, 255, "%d");
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            int status = 0;
            int32_t v = g_passes;
            // A negative result keeps the dialog open. The value goes through v, so g_passes
            // changes only after the field has been read.
            if (CC_IntGetValue(GetDlgItem(dlg, IDC_SMOOTH_PASSES), &status, &v) < 0)
                return TRUE;
            g_passes = v;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        break;
    }
    return FALSE;
}

// --- Select Grid ------------------------------------------------------------

const int kGridIds[4] = {IDC_GRID_LINLIN, IDC_GRID_LOGLIN, IDC_GRID_LINLOG, IDC_GRID_LOGLOG};
// Two bits: bit 0 is a log row scale, bit 1 a log column scale. DlgGrid_RunDialog sets it before
// the dialog starts and grid_proc replaces it on OK.
int g_grid_type;

INT_PTR CALLBACK grid_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // CheckRadioButton clears the ids from the first to the last given, so the four grid ids
        // must lie within that span for just one to stay checked.
        CheckRadioButton(dlg, IDC_GRID_LINLIN, IDC_GRID_LOGLOG, kGridIds[g_grid_type & 3]);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            for (int i = 0; i < 4; ++i)
                if (IsDlgButtonChecked(dlg, kGridIds[i]) == BST_CHECKED) {
                    // The position in kGridIds is the grid type itself, so the order of that table
                    // must match the two bits.
                    g_grid_type = i;
                    break;
                }
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        break;
    }
    return FALSE;
}

// Rebuilds the two-bit grid type from the macro variables; any nonzero flag counts as log. Row
// flag 0 and column flag 1 give 3 - 1 - 0 = 2, and both 0 give 3 - 1 - 2 = 0.
int grid_type_from_flags()
{
    return 3 - (Sym_GetInt("resample_scalerow") == 0 ? 1 : 0) - 2 * (Sym_GetInt("resample_scalecol") == 0 ? 1 : 0);
}

// --- Resample Dataset -------------------------------------------------------

const int kTypeIds[3] = {IDC_RESMP_LINEAR, IDC_RESMP_QUADRATIC, IDC_RESMP_CUBIC};

// Shared by DlgResmp_RunDialog, which fills it from the source dataset, and resmp_proc, which
// writes the chosen size back.
struct ResmpState {
    Plan *plan;
    int rows, cols;         // current size
    int new_rows, new_cols; // chosen on OK
    int grid_type;
};
ResmpState g_resmp;

// A changed zoom proposes trunc(size x zoom + 0.9); a changed size gives
// the zoom size / current size.
void resmp_changed(HWND dlg, int id)
{
    // Each axis has a zoom field and a size field; the id that changed picks the axis, and the
    // other field of that pair is recomputed.
    const bool rows = id == IDC_RESMP_ROWZOOM || id == IDC_RESMP_NEWROWS;
    const int size = rows ? g_resmp.rows : g_resmp.cols;
    const int zoom_id = rows ? IDC_RESMP_ROWZOOM : IDC_RESMP_COLZOOM;
    const int new_id = rows ? IDC_RESMP_NEWROWS : IDC_RESMP_NEWCOLS;
    int status = 0;
    if (id == zoom_id) {
        float zoom = 1;
        if (CC_FltGetValue(GetDlgItem(dlg, zoom_id), &status, &zoom) < 0)
            return;
        // The 0.9 rounds up unless the fraction is below about 0.1: 101 rows at zoom 0.5 give 50.5
        // + 0.9 = 51.4, so 51, while 100 rows give 50. The zoom may be as large as FLT_MAX, so the
        // product can pass the int range and must not be cast directly.
        int n = float_to_int_sat(std::trunc(size * zoom + 0.9f));
        // A dataset needs at least one row and one column, and DS_ResampleToSize turns down
        // anything less.
        if (n < 1)
            n = 1;
        CC_IntSetValue(GetDlgItem(dlg, new_id), n);
        CC_FltSetValue(GetDlgItem(dlg, zoom_id), zoom, 0);
    } else {
        int32_t n = size;
        if (CC_IntGetValue(GetDlgItem(dlg, new_id), &status, &n) < 0)
            return;
        // size is the current count, so 150 new rows from 100 show a zoom of 1.5. The float cast
        // keeps the division from dropping the fraction.
        CC_FltSetValue(GetDlgItem(dlg, zoom_id), static_cast<float>(n) / size, 0);
    }
}

// Keeps zoom and size in step while the user types, but only the sizes count on OK. The grid type
// is not handed back through g_resmp: DlgGrid_RunDialog stores it in the macro variables at its
// own OK, so cancelling this dialog later does not undo it.
INT_PTR CALLBACK resmp_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        set_int_text(dlg, IDC_RESMP_ROWS, g_resmp.rows);
        set_int_text(dlg, IDC_RESMP_COLS, g_resmp.cols);
        // The lowest zoom is the one that leaves a single row or column, for example 0.01 for 100
        // rows.
        DLG_SetFloatField(dlg, IDC_RESMP_ROWZOOM, 1, 1.0f / g_resmp.rows, FLT_MAX, "%5.2f");
        DLG_SetFloatField(dlg, IDC_RESMP_COLZOOM, 1, 1.0f / g_resmp.cols, FLT_MAX, "%5.2f");
        DLG_SetIntField(dlg, IDC_RESMP_NEWROWS, g_resmp.rows, 1, INT_MAX, "%d");
        DLG_SetIntField(dlg, IDC_RESMP_NEWCOLS, g_resmp.cols, 1, INT_MAX, "%d");
        // The macro variable can hold any number, and it indexes kTypeIds below. A value outside 0
        // to 2 becomes 0 (linear), in the variable too.
        int type = Sym_GetInt("resample_type");
        if (type < 0 || type > 2) {
            type = 0;
            Sym_SetInt("resample_type", 0);
        }
        CheckRadioButton(dlg, IDC_RESMP_LINEAR, IDC_RESMP_CUBIC, kTypeIds[type]);
        g_resmp.grid_type = grid_type_from_flags();
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        // The test relies on the two zoom and two size ids being consecutive, with row zoom first
        // and new columns last.
        if (HIWORD(wp) == CCN_CHANGED && id >= IDC_RESMP_ROWZOOM && id <= IDC_RESMP_NEWCOLS) {
            resmp_changed(dlg, id);
            return TRUE;
        }
        if (id == IDC_RESMP_GRID) {
            g_resmp.grid_type = DlgGrid_RunDialog(dlg, g_resmp.grid_type);
            return TRUE;
        }
        if (id == IDOK) {
            int status = 0;
            int32_t r = g_resmp.rows, c = g_resmp.cols;
            // Both sizes are read before either is stored; if one cannot be read, the dialog stays
            // open.
            if (CC_IntGetValue(GetDlgItem(dlg, IDC_RESMP_NEWROWS), &status, &r) < 0 ||
                CC_IntGetValue(GetDlgItem(dlg, IDC_RESMP_NEWCOLS), &status, &c) < 0)
                return TRUE;
            g_resmp.new_rows = r;
            g_resmp.new_cols = c;
            int type = 0;
            for (int i = 0; i < 3; ++i)
                if (IsDlgButtonChecked(dlg, kTypeIds[i]) == BST_CHECKED)
                    type = i;
            // DS_ResampleToSize reads the type from this variable, so it must be set before the
            // dialog ends.
            Sym_SetInt("resample_type", type);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (DlgEnd_OnCancel(dlg, id))
            return TRUE;
        break;
    }
    }
    return FALSE;
}

// Progress callback that RSG_Resample is given for its long loops.
void busy_tick() { PROG_BeginWorking(); }

// --- Generate Scales --------------------------------------------------------

struct ScaleState {
    // Borrowed for the dialog's duration; DlgScale_RunDialog owns the copy and releases it or
    // hands it to a window.
    Dataset *copy;
    float first[2], last[2], step[2]; // [0] rows, [1] columns
};
ScaleState g_scale;

// First index is the axis (0 rows, 1 columns), second the value: 0 first, 1 last, 2 step.
// scale_changed and scale_proc count on this order through k.
const int kScaleIds[2][3] = {{IDC_SCALE_ROWFIRST, IDC_SCALE_ROWLAST, IDC_SCALE_ROWSTEP},
                             {IDC_SCALE_COLFIRST, IDC_SCALE_COLLAST, IDC_SCALE_COLSTEP}};

int scale_count(int axis) { return axis == 0 ? g_scale.copy->nrows : g_scale.copy->ncols; }

// One value changed: first or last give the increment, the increment the
// last value; the changed field is rewritten in its format.
void scale_changed(HWND dlg, int id)
{
    for (int axis = 0; axis < 2; ++axis)
        for (int k = 0; k < 3; ++k) {
            if (kScaleIds[axis][k] != id)
                continue;
            int status = 0;
            float v = 0;
            HWND field = GetDlgItem(dlg, id);
            if (CC_FltGetValue(field, &status, &v) < 0)
                return;
            const int n = scale_count(axis);
            // The first value stays fixed when the step changes: 10 rows from 0 with step 2 end at
            // 9 * 2 + 0 = 18.
            if (k == 2) {
                g_scale.step[axis] = v;
                g_scale.last[axis] = (n - 1) * v + g_scale.first[axis];
                CC_FltSetValue(GetDlgItem(dlg, kScaleIds[axis][1]), g_scale.last[axis], 0);
            } else {
                (k == 0 ? g_scale.first : g_scale.last)[axis] = v;
                // n values have n - 1 gaps, so 0 to 9 over 10 rows gives a step of 1. A single row
                // or column has no gap and gets 0 instead of a division by zero.
                g_scale.step[axis] = n > 1 ? (g_scale.last[axis] - g_scale.first[axis]) / (n - 1) : 0.0f;
                CC_FltSetValue(GetDlgItem(dlg, kScaleIds[axis][2]), g_scale.step[axis], 0);
            }
            CC_FltSetValue(field, v, 0);
            return;
        }
}

// Starts from the copy's present scales, taking only their end values, so uneven scales show an
// average step. All numbers are shown in the dataset's own scale format.
INT_PTR CALLBACK scale_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    Dataset *d = g_scale.copy;
    switch (msg) {
    case WM_INITDIALOG: {
        set_int_text(dlg, IDC_SCALE_ROWS, d->nrows);
        set_int_text(dlg, IDC_SCALE_COLS, d->ncols);
        const float *scales[2] = {d->row_scale, d->col_scale};
        for (int axis = 0; axis < 2; ++axis) {
            const int n = scale_count(axis);
            g_scale.first[axis] = scales[axis][0];
            // Reads the last element, so the copy must have at least one row and one column.
            g_scale.last[axis] = scales[axis][n - 1];
            g_scale.step[axis] = n > 1 ? (g_scale.last[axis] - g_scale.first[axis]) / (n - 1) : 0.0f;
            const float values[3] = {g_scale.first[axis], g_scale.last[axis], g_scale.step[axis]};
            for (int k = 0; k < 3; ++k)
                DLG_SetFloatField(dlg, kScaleIds[axis][k], values[k], -FLT_MAX, FLT_MAX, d->scale_format);
        }
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        // The six field ids must be consecutive, from the first row value to the column step, for
        // this range test to hold.
        if (HIWORD(wp) == CCN_CHANGED && id >= IDC_SCALE_ROWFIRST && id <= IDC_SCALE_COLSTEP) {
            scale_changed(dlg, id);
            return TRUE;
        }
        if (id == IDOK) {
            // All six fields are read again, whatever scale_changed stored before. One that cannot
            // be read keeps the dialog open.
            for (int axis = 0; axis < 2; ++axis)
                for (int k = 0; k < 3; ++k) {
                    int status = 0;
                    float v = 0;
                    if (CC_FltGetValue(GetDlgItem(dlg, kScaleIds[axis][k]), &status, &v) < 0)
                        return TRUE;
                    (k == 0 ? g_scale.first : k == 1 ? g_scale.last : g_scale.step)[axis] = v;
                }
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (DlgEnd_OnCancel(dlg, id))
            return TRUE;
        break;
    }
    }
    return FALSE;
}

} // namespace

int DlgSmooth_RunDialog(HWND owner)
{
    const INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_SMOOTH), owner, smooth_proc, 0);
    // DialogBoxParamA gives -1 when the dialog cannot be created, which is neither IDOK nor a
    // Cancel, so it is told apart first and reported.
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Smooth Data");
        return -1;
    }
    return r == IDOK ? g_passes : -1;
}

// Asks for the passes, then smooths from the source's values into a copy, so the source array is
// only read. The data range comes from the smoothed values, the display range from the source.
int menu_data_smoothing(Dataset *src)
{
    if (!src || !src->values)
        return 0;
    // May be null when the dataset has no open spreadsheet; owner_of then picks the frame.
    Plan *text = src->text_window;
    int passes = DlgSmooth_RunDialog(owner_of(text));
    if (passes < 0)
        return 0;
    char name[256];
    unique_dataset_name(name, src->name, "_sm");
    Dataset *copy = copy_dataset(src, name);
    if (!copy) {
        MSG_SystemError(0, IDS_NOMEMORY);
        return 0;
    }
    copy_dataset_attributes(copy, src);
    if (passes > 255)
        passes = 255;
    float lo = 0, hi = 0;
    // The window is opened only if smoothing succeeded. Either failure releases the copy, which no
    // window holds at that point.
    if (!do_data_smoothing(src->values, copy->values, src->nrows, src->ncols, passes, 1, &lo, &hi) ||
        !open_text_window(copy)) {
        Dataset_Release(copy);
        return 0;
    }
    copy->data_min = lo;
    copy->data_max = hi;
    copy->display_min = src->display_min;
    copy->display_max = src->display_max;
    return 1;
}

// The type goes in and comes out through g_grid_type. Unless the user presses OK, the caller gets
// its own value back and the macro variables stay untouched.
int DlgGrid_RunDialog(HWND owner, int type)
{
    g_grid_type = type & 3;
    const INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_GRID), owner, grid_proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Select Grid");
        return type;
    }
    if (r != IDOK)
        return type;
    // Splits the type into its bits: type 2 stores 0 for rows and 1 for columns.
    // grid_type_from_flags does the reverse.
    Sym_SetInt("resample_scalerow", g_grid_type & 1);
    Sym_SetInt("resample_scalecol", (g_grid_type >> 1) & 1);
    return g_grid_type;
}

// Does the resampling without any dialog, taking the method and the log flags from the macro
// variables as they stand at the call.
Dataset *DS_ResampleToSize(Plan *plan, int new_rows, int new_cols)
{
    if (!plan || !plan->dataset || new_rows < 1 || new_cols < 1)
        return nullptr;
    Dataset *src = plan->dataset;
    HWND owner = owner_of(plan);
    char name[256];
    unique_dataset_name(name, src->name, "_rs");
    // new_dataset takes columns before rows, the opposite of this function's own order.
    Dataset *d = new_dataset(name, new_cols, new_rows);
    if (!d) {
        MSG_Warning("Not enough memory to finish operation.", owner);
        return nullptr;
    }
    copy_dataset_attributes(d, src);
    // Fills the new values and both new scales in one call, and reports the range of the result
    // for the data limits below.
    const ResampleGridResult r =
        RSG_Resample(src->values, src->nrows, src->ncols, src->row_scale, src->col_scale, new_rows, new_cols,
                     Sym_GetInt("resample_type"), Sym_GetInt("resample_scalerow") != 0,
                     Sym_GetInt("resample_scalecol") != 0, d->values, d->row_scale, d->col_scale, busy_tick);
    if (r.status != RSG_OK) {
        MSG_Warning(r.status == RSG_BAD_LOG ? "Cannot take the log of numbers <= 0."
                                            : "Not enough memory to finish operation.",
                    owner);
        Dataset_Release(d);
        return nullptr;
    }
    d->modified = 1;
    d->data_min = r.min;
    d->data_max = r.max;
    // The source's display range is kept, so both datasets are shown over the same limits even if
    // the new values span another range.
    d->display_min = src->display_min;
    d->display_max = src->display_max;
    d->path[0] = 0;
    if (!open_text_window(d)) {
        Dataset_Release(d);
        return nullptr;
    }
    return d;
}

void DlgResmp_RunDialog(Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    Dataset *src = plan->dataset;
    // Checked before the dialog opens, so the user does not choose a size for scales that cannot
    // be resampled.
    if (!RSM_ScaleMonotonic(src->row_scale, src->nrows) || !RSM_ScaleMonotonic(src->col_scale, src->ncols)) {
        MSG_Warning("Scales not continuously increasing or decreasing.", owner_of(plan));
        return;
    }
    // The new size starts equal to the current one; the grid type is only a placeholder until
    // WM_INITDIALOG reads the flags.
    g_resmp = ResmpState{plan, src->nrows, src->ncols, src->nrows, src->ncols, 0};
    const INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_RESMP), owner_of(plan), resmp_proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Resample Dataset");
        return;
    }
    if (r == IDOK)
        DS_ResampleToSize(plan, g_resmp.new_rows, g_resmp.new_cols);
}

// The copy is made before the dialog because the dialog reads its sizes, scales and format from
// it. That is why every way out other than a successful open has to release it.
void DlgScale_RunDialog(Plan *plan)
{
    if (!plan || !plan->dataset)
        return;
    Dataset *src = plan->dataset;
    char name[256];
    unique_dataset_name(name, src->name, "_s");
    Dataset *copy = copy_dataset(src, name);
    if (!copy) {
        MSG_SystemError(0, IDS_NOMEMORY);
        return;
    }
    g_scale = ScaleState{copy, {0, 0}, {0, 0}, {0, 0}};
    const INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_SCALE), owner_of(plan), scale_proc, 0);
    if (r == -1)
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Generate Scales");
    // Covers both Cancel and a dialog that could not start; the latter has already been reported.
    if (r != IDOK) {
        Dataset_Release(copy);
        return;
    }
    // Only first and step are used, not last. Each value is computed from its index instead of by
    // repeated adding, so rounding errors do not pile up: first 5 and step 0.5 give 6.5 at index
    // 3.
    for (int i = 0; i < copy->nrows; ++i)
        copy->row_scale[i] = i * g_scale.step[0] + g_scale.first[0];
    for (int j = 0; j < copy->ncols; ++j)
        copy->col_scale[j] = j * g_scale.step[1] + g_scale.first[1];
    // Follows the scale loops because the extents must be taken from the new scales.
    dataset_update_extents(copy);
    if (!open_text_window(copy))
        Dataset_Release(copy);
}
