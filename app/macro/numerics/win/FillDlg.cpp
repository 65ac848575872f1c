/*
 * Runs the modal dialogs that edit fill parameters and show kriging statistics. Each parameter
 * dialog works on a file-level copy, which its Run function loads from the caller's structure and
 * writes back on OK, so Cancel drops the edits. The weighted and kriging dialogs open from the
 * main one and return their edits to its copy, which reaches the caller when the main dialog is
 * accepted too. At that point the choices are also published as macro variables. The copies are
 * single globals, so one dialog of each kind can run at a time.
 */
#include "macro/numerics/win/FillWin.h"

#include <cfloat>
#include <climits>
#include <cstdio>
#include <initializer_list>

#include "core/controls/win/Dlg.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/MSG.h"
#include "core/feedback/win/MSG.h"
#include "core/process/win/AppState.h"
#include "core/symbols/Sym.h"
#include "macro/numerics/Fill.h"
#include "macro/numerics/win/DlgEnd.h"
#include "resource.h"

namespace {

// Radio ids by method, weight function and kriging model.
const int kMethodIds[6] = {IDC_FILL_NONE, IDC_FILL_NEAREST, IDC_FILL_KERNEL, IDC_FILL_LINEAR, IDC_FILL_WEIGHTED,
                           IDC_FILL_KRIGING};
// The position in each table is the value stored in the parameters, so reordering entries would
// change what a stored number selects.
const int kWeightIds[4] = {IDC_WFILL_LINEAR, IDC_WFILL_SPHERICAL, IDC_WFILL_EXPONENT, IDC_WFILL_GAUSSIAN};
const int kModelIds[4] = {IDC_KRIG_LINEAR, IDC_KRIG_SPHERICAL, IDC_KRIG_EXPONENT, IDC_KRIG_GAUSSIAN};

// Returns the position of the first checked button in ids, or fallback when none is checked.
int checked_of(HWND dlg, const int *ids, int count, int fallback)
{
    for (int i = 0; i < count; ++i)
        if (IsDlgButtonChecked(dlg, ids[i]) == BST_CHECKED)
            return i;
    return fallback;
}

// Shows the refusal, puts the stored value back and focuses the field;
// false.
bool refuse(HWND dlg, int id, const char *text, double stored)
{
    MSG_Box(dlg, text, "Error", MB_OK | MB_ICONEXCLAMATION);
    HWND field = GetDlgItem(dlg, id);
    CC_FltSetValue(field, static_cast<float>(stored), 0);
    SetFocus(field);
    return false;
}

// --- Kriging Parameters ---------------------------------------------------

struct KrigState {
    FillParameters copy;
    // Kept apart because krig.sill in the copy holds the partial sill, while the field shows the
    // total.
    double sill; // the full sill, nugget + partial sill
};
KrigState g_krig;

// A notice of a changed field: the value is refused or stored at once.
// True when it was stored.
bool krig_field_changed(HWND dlg, int id)
{
    int status = 0;
    float v = 0;
    // A field that can't be read counts as not stored, and the previous value stays in the copy.
    if (CC_FltGetValue(GetDlgItem(dlg, id), &status, &v) < 0)
        return false;
    KrigParams &k = g_krig.copy.krig;
    switch (id) {
    case IDC_KRIG_COLRANGE:
        // Written as a negated comparison so that NaN is refused along with 0 and negative values.
        if (!(v > 0))
            return refuse(dlg, id, "Column range must be greater than 0.0.", k.col_range);
        k.col_range = v;
        break;
    case IDC_KRIG_ROWRANGE:
        if (!(v > 0))
            return refuse(dlg, id, "Row range must be greater than 0.0.", k.row_range);
        k.row_range = v;
        break;
    case IDC_KRIG_SILL:
        if (!(v > 0))
            return refuse(dlg, id, "Sill must be greater than 0.0.", g_krig.sill);
        // The total goes to g_krig.sill and is split on OK, so editing the sill and nugget in
        // either order does not disturb the partial sill.
        g_krig.sill = v;
        break;
    case IDC_KRIG_NUGGET:
        if (!(v >= 0))
            return refuse(dlg, id, "Nugget must be greater than or equal to 0.0.", k.nugget);
        k.nugget = v;
        break;
    }
    return true;
}

INT_PTR CALLBACK krig_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    KrigParams &k = g_krig.copy.krig;
    switch (msg) {
    case WM_INITDIALOG:
        // A range of 0 would be refused by the field check on OK, so an unset range starts at 1.
        if (k.col_range == 0)
            k.col_range = 1;
        if (k.row_range == 0)
            k.row_range = 1;
        // The field shows the total: a nugget of 0.2 and a partial sill of 0.8 appear as 1.
        g_krig.sill = k.nugget + k.sill;
        // A model outside 0 to 3 selects entry 1, the spherical button, which also keeps the table
        // index in bounds.
        CheckRadioButton(dlg, IDC_KRIG_LINEAR, IDC_KRIG_GAUSSIAN, kModelIds[k.model >= 0 && k.model < 4 ? k.model : 1]);
        CheckDlgButton(dlg, IDC_KRIG_VARIANCE, k.variance_flag ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, IDC_KRIG_STATS, k.stats_flag ? BST_CHECKED : BST_UNCHECKED);
        DLG_SetFloatField(dlg, IDC_KRIG_COLRANGE, static_cast<float>(k.col_range), 0, FLT_MAX, "%g");
        DLG_SetFloatField(dlg, IDC_KRIG_ROWRANGE, static_cast<float>(k.row_range), 0, FLT_MAX, "%g");
        DLG_SetFloatField(dlg, IDC_KRIG_SILL, static_cast<float>(g_krig.sill), 0, FLT_MAX, "%g");
        DLG_SetFloatField(dlg, IDC_KRIG_NUGGET, static_cast<float>(k.nugget), 0, FLT_MAX, "%g");
        DLG_SetIntField(dlg, IDC_KRIG_SAMPLES, k.desired, 0, INT_MAX, "%d");
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (HIWORD(wp) == CCN_CHANGED &&
            (id == IDC_KRIG_COLRANGE || id == IDC_KRIG_ROWRANGE || id == IDC_KRIG_SILL || id == IDC_KRIG_NUGGET)) {
            krig_field_changed(dlg, id);
            return TRUE;
        }
        if (id == IDOK) {
            // OK checks the four fields again, since a refused or unreadable entry does not by
            // itself close or block the dialog. The loop stops at the first failure and leaves the
            // dialog open.
            for (int field : {IDC_KRIG_COLRANGE, IDC_KRIG_ROWRANGE, IDC_KRIG_SILL, IDC_KRIG_NUGGET})
                if (!krig_field_changed(dlg, field))
                    return TRUE;
            // The pair is compared on OK rather than during editing, because a valid new pair may
            // pass through an invalid state while one field is still old. Equal values are refused
            // too, as they would leave a partial sill of 0.
            if (!(g_krig.sill > k.nugget)) {
                refuse(dlg, IDC_KRIG_NUGGET, "Nugget must be less than sill.", k.nugget);
                return TRUE;
            }
            int status = 0;
            // The count goes through a local, so a failed read leaves k.desired unchanged and the
            // dialog open.
            int32_t desired = k.desired;
            if (CC_IntGetValue(GetDlgItem(dlg, IDC_KRIG_SAMPLES), &status, &desired) < 0)
                return TRUE;
            k.model = checked_of(dlg, kModelIds, 4, 1);
            // Turns the displayed total back into the partial sill, undoing the sum made when the
            // dialog opened: 1 less a nugget of 0.2 stores 0.8.
            k.sill = g_krig.sill - k.nugget;
            k.desired = desired;
            k.variance_flag = IsDlgButtonChecked(dlg, IDC_KRIG_VARIANCE) == BST_CHECKED;
            k.stats_flag = IsDlgButtonChecked(dlg, IDC_KRIG_STATS) == BST_CHECKED;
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

// --- Weighted Fill Parameters ---------------------------------------------

FillParameters g_wfill;

INT_PTR CALLBACK wfill_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        CheckRadioButton(dlg, IDC_WFILL_LINEAR, IDC_WFILL_GAUSSIAN,
                         kWeightIds[g_wfill.weight_function >= 0 && g_wfill.weight_function < 4 ? g_wfill.weight_function : 1]);
        DLG_SetIntField(dlg, IDC_WFILL_RANGE, g_wfill.search_range, 1, INT_MAX, "%d");
        CheckDlgButton(dlg, IDC_WFILL_PRESERVE, g_wfill.preserve ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            int status = 0;
            int32_t range = g_wfill.search_range;
            // The range is read before anything is stored, so a failed read leaves g_wfill as it
            // was.
            if (CC_IntGetValue(GetDlgItem(dlg, IDC_WFILL_RANGE), &status, &range) < 0)
                return TRUE;
            g_wfill.search_range = range;
            g_wfill.weight_function = checked_of(dlg, kWeightIds, 4, 1);
            g_wfill.preserve = IsDlgButtonChecked(dlg, IDC_WFILL_PRESERVE) == BST_CHECKED;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        break;
    }
    return FALSE;
}

// --- Fill Missing Data -----------------------------------------------------

struct FillState {
    FillParameters copy;
    // Nonzero for filling a dataset, 0 for the column import, which also offers no fill at all and
    // hides the missing-value test.
    int mode;
};
FillState g_fill;

void fill_enable(HWND dlg)
{
    // The direction list belongs to method 3 (linear), and the two parameter buttons to 4
    // (weighted) and 5 (kriging). The method is read from the buttons because p.method is not
    // updated until OK.
    const int m = checked_of(dlg, kMethodIds, 6, 1);
    EnableWindow(GetDlgItem(dlg, IDC_FILL_DIRECTION), m == 3);
    EnableWindow(GetDlgItem(dlg, IDC_FILL_WPARAMS), m == 4);
    EnableWindow(GetDlgItem(dlg, IDC_FILL_KPARAMS), m == 5);
}

void write_fill_variables(const FillParameters &p)
{
    Sym_SetInt("fill_method", p.method);
    // The variables count choices from 1 while the parameters count from 0, so "equal to", stored
    // as 0, is written as 1.
    Sym_SetInt("fill_equal", p.missing_test + 1);
    Sym_SetInt("fill_linear", p.line_direction + 1);
    Sym_SetInt("fill_function", p.weight_function + 1);
    Sym_SetInt("fill_range", p.search_range);
    Sym_SetFloat("fill_value", p.missing_value);
    Sym_SetBool("fill_preserve", p.preserve != 0);
    if (p.method != 5)
        return;
    Sym_SetInt("fill_krigsamples", p.krig.desired);
    // Replaces the weight function written above: fill_function carries the kriging model when the
    // method is 5, so this line must come after the other.
    Sym_SetInt("fill_function", p.krig.model + 1);
    Sym_SetFloat("fill_krignugget", static_cast<float>(p.krig.nugget));
    Sym_SetFloat("fill_krigcolrange", static_cast<float>(p.krig.col_range));
    Sym_SetFloat("fill_krigrowrange", static_cast<float>(p.krig.row_range));
    // The variable holds the total sill, as the dialog shows it, and not the partial sill kept in
    // the parameters.
    Sym_SetFloat("fill_krigsill", static_cast<float>(p.krig.sill + p.krig.nugget));
    Sym_SetBool("fill_krigvarmatrix", p.krig.variance_flag != 0);
}

INT_PTR CALLBACK fill_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    FillParameters &p = g_fill.copy;
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowTextA(dlg, g_fill.mode ? "Fill Missing Data" : "Column Import: Matrix Fill");
        int method = p.method >= 0 && p.method <= 5 ? p.method : 1;
        // Filling a dataset has no "none" choice, so method 0 becomes nearest; the button for it
        // is disabled below.
        if (g_fill.mode && method == 0)
            method = 1;
        EnableWindow(GetDlgItem(dlg, IDC_FILL_NONE), g_fill.mode == 0);
        CheckRadioButton(dlg, IDC_FILL_NONE, IDC_FILL_KRIGING, kMethodIds[method]);
        HWND dir = GetDlgItem(dlg, IDC_FILL_DIRECTION);
        for (const char *t : {"rows and columns", "rows", "columns"})
            SendMessageA(dir, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        // The list position is the stored direction, so the strings above must stay in the order
        // 0, 1, 2. An invalid value selects the first.
        SendMessageA(dir, CB_SETCURSEL, p.line_direction >= 0 && p.line_direction <= 2 ? p.line_direction : 0, 0);
        HWND test = GetDlgItem(dlg, IDC_FILL_TEST);
        for (const char *t : {"equal to", "greater than", "less than"})
            SendMessageA(test, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        SendMessageA(test, CB_SETCURSEL, p.missing_test >= 0 && p.missing_test <= 2 ? p.missing_test : 0, 0);
        DLG_SetFloatField(dlg, IDC_FILL_VALUE, p.missing_value, -FLT_MAX, FLT_MAX, "%4.1f");
        if (!g_fill.mode)
            for (int id : {IDC_FILL_MISSING, IDC_FILL_TEST, IDC_FILL_VALUE})
                ShowWindow(GetDlgItem(dlg, id), SW_HIDE);
        fill_enable(dlg);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        // The range test relies on the method button ids being consecutive, with none and kriging
        // at the two ends.
        if (id >= IDC_FILL_NONE && id <= IDC_FILL_KRIGING) {
            fill_enable(dlg);
            return TRUE;
        }
        if (id == IDC_FILL_WPARAMS) {
            // The nested dialog writes into g_fill.copy through p. Its accepted edits are still
            // lost if this dialog is cancelled.
            DlgWFill_RunDialog(dlg, &p);
            return TRUE;
        }
        if (id == IDC_FILL_KPARAMS) {
            DlgKrig_RunDialog(dlg, &p);
            return TRUE;
        }
        if (id == IDOK) {
            // In import mode the test controls are hidden, so the missing value and test keep what
            // the caller passed in.
            if (g_fill.mode) {
                int status = 0;
                float v = p.missing_value;
                if (CC_FltGetValue(GetDlgItem(dlg, IDC_FILL_VALUE), &status, &v) < 0)
                    return TRUE;
                p.missing_value = v;
                p.missing_test = static_cast<int>(SendDlgItemMessageA(dlg, IDC_FILL_TEST, CB_GETCURSEL, 0, 0));
                // The combo box answers CB_ERR, which is -1, when nothing is selected; that
                // becomes the first entry.
                if (p.missing_test < 0)
                    p.missing_test = 0;
            }
            p.method = checked_of(dlg, kMethodIds, 6, 1);
            p.line_direction = static_cast<int>(SendDlgItemMessageA(dlg, IDC_FILL_DIRECTION, CB_GETCURSEL, 0, 0));
            if (p.line_direction < 0)
                p.line_direction = 0;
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

// --- Kriging Statistics ----------------------------------------------------

struct KStatState {
    int values[6];
    unsigned ticks;
};
KStatState g_kstat;

INT_PTR CALLBACK kstat_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        char text[32];
        const int ids[6] = {IDC_KSTAT_SAMPLES, IDC_KSTAT_LARGEST, IDC_KSTAT_SMALLEST,
                            IDC_KSTAT_COLBLOCK, IDC_KSTAT_ROWBLOCK, IDC_KSTAT_LAYBLOCK};
        // The ids follow the order in which DlgKStat_RunDialog fills values, so the two lists must
        // change together.
        for (int i = 0; i < 6; ++i) {
            std::snprintf(text, sizeof text, "%d", g_kstat.values[i]);
            SetDlgItemTextA(dlg, ids[i], text);
        }
        // Sixty ticks count as one second and the remainder is dropped: 3599 ticks show "59 secs",
        // 3600 show "1.0 min" and 9000 show "2.5 min".
        const unsigned s = g_kstat.ticks / 60;
        if (s > 59)
            std::snprintf(text, sizeof text, "%3.1f min", s / 60.0);
        else
            std::snprintf(text, sizeof text, "%d secs", static_cast<int>(s));
        SetDlgItemTextA(dlg, IDC_KSTAT_TIME, text);
        return TRUE;
    }
    case WM_COMMAND:
        // There is nothing to accept or discard, so closing by Cancel ends the dialog in the same
        // way as OK.
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void show_stats(const KrigStats *s, void *)
{
    // A modal box would stop a macro run or any run nobody watches.
    if (!Sym_GetBool("user_interactive"))
        return;
    DlgKStat_RunDialog(App_Frame(), s->samples, s->largest, s->smallest, s->block_x, s->block_y, s->block_z,
                       s->ticks);
}

} // namespace

// Connects the kriging code to this user interface: its statistics go to show_stats. Call it
// before a kriging run whose statistics should appear.
void Fill_InstallWin32(void)
{
    Krig_SetStatsHandler(show_stats);
    Krig_InstallWin32Runner();
}

void DlgKStat_RunDialog(HWND owner, int samples, int largest, int smallest, int col_block, int row_block,
                        int layer_block, unsigned ticks)
{
    g_kstat = KStatState{{samples, largest, smallest, col_block, row_block, layer_block}, ticks};
    if (DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_KSTAT), owner, kstat_proc, 0) == -1)
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Kriging Statistics");
}

void DlgKrig_RunDialog(HWND owner, FillParameters *params)
{
    if (!params)
        return;
    // The owner is set in the caller's structure before the copy is taken, so it stays set even
    // when the dialog is cancelled or can't open.
    params->krig.owner = owner;
    g_krig.copy = *params;
    const INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_KRIG), owner, krig_proc, 0);
    // DialogBoxParam returns -1 when the dialog could not be created; the parameters then keep
    // their values apart from the owner.
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Kriging Parameters");
        return;
    }
    if (r == IDOK)
        *params = g_krig.copy;
}

void DlgWFill_RunDialog(HWND owner, FillParameters *params)
{
    if (!params)
        return;
    g_wfill = *params;
    const INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_WFILL), owner, wfill_proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Weighted Fill Parameters");
        return;
    }
    if (r == IDOK)
        *params = g_wfill;
}

// Returns 1 after OK, and -1 for null parameters, a cancel or a dialog that could not open. In the
// -1 cases neither the caller's parameters nor the macro variables change.
int DlgFill_RunDialog(HWND owner, FillParameters *params, int mode)
{
    if (!params)
        return -1;
    g_fill.copy = *params;
    g_fill.mode = mode;
    const INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_FILL), owner, fill_proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "Fill Missing Data");
        return -1;
    }
    if (r != IDOK)
        return -1;
    *params = g_fill.copy;
    // Runs on the accepted values before they are published, and so also before the caller uses
    // them.
    Fill_MissingRange(params);
    write_fill_variables(*params);
    return 1;
}
