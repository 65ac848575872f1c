/*
 * Runs the modal dialogs that choose columns, axes and placement for a column import. A caller's
 * settings are copied into one file-wide variable per dialog, the dialog procedure edits that
 * copy, and OK writes it back. Select Column(s) is the outer dialog: it lends its own copy to the
 * others, so what they accept there reaches the caller only when it ends with OK too. The
 * exception is the display range of the data column, which goes straight into the job. Since the
 * copies are shared variables, a dialog must not be opened again while it is still running.
 */
#include "io/import/win/ColumnDlg.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/controls/win/Dlg.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/MSG.h"
#include "core/prefs/FilePath.h"
#include "core/symbols/Sym.h"
#include "io/columns/ColImport.h"
#include "io/import/Import.h"
#include "io/import/win/FileOpen.h"
#include "io/import/win/ImportDlg.h"
#include "io/text/Txt.h"
#include "macro/numerics/win/FillWin.h"
#include "plot/axes/AxisTicks.h"
#include "macro/numerics/win/DlgEnd.h"
#include "res/import_dlg.h"

namespace {

// Indexed by the placement number, so the order must match the radio buttons read in place_proc.
const char *const kPlacements[3] = {"replace values", "sum values", "average values"};
// Indexed by fill.method, 0 to 5.
const char *const kFills[6] = {"No Fill",           "Nearest Neighbor Fill", "Kernel Smoothing Fill",
                               "Linear Interpolation Fill", "Weighted Fill", "Kriging Fill"};

// Counts by walking the linked list; a null job or a job without a column set gives 0.
int column_count(const ImportJob *job)
{
    int n = 0;
    for (const ImportColumn *c = job && job->column ? job->column->first : nullptr; c; c = c->next)
        ++n;
    return n;
}

// The first number of the data columns text, or -1 without one.
int first_data_column(const char *text)
{
    int n;
    const char *p = text;
    return TXT_ScanInt(&p, &n, 1) == 1 ? n : -1;
}

// A negative result from the control means no usable number: whatever it left in v is dropped and
// the fallback returned. Callers pass the current setting, so an unreadable field changes nothing.
int read_int(HWND dlg, int id, int fallback)
{
    int status = 0;
    int32_t v = fallback;
    return CC_IntGetValue(GetDlgItem(dlg, id), &status, &v) < 0 ? fallback : v;
}
float read_float(HWND dlg, int id, float fallback)
{
    int status = 0;
    float v = fallback;
    return CC_FltGetValueAnyMin(GetDlgItem(dlg, id), &status, &v) < 0 ? fallback : v;
}
void set_text(HWND dlg, int id, const char *format, double v)
{
    char t[64];
    std::snprintf(t, sizeof t, format, v);
    SetDlgItemTextA(dlg, id, t);
}

// An axis of the settings taken anew from its column: the column's range,
// the asked intervals, then the rounded or plain axis routine.
void reset_axis(ColumnImportSettings *s, bool x_axis)
{
    const ImportColumn *c = x_axis ? s->x_column : s->y_column;
    if (!c)
        return;
    // References to the chosen axis let one body serve both axes. The axis routines get their
    // addresses and so can change the limits and the interval count, not just the step.
    float &lo = x_axis ? s->x_min : s->y_min, &hi = x_axis ? s->x_max : s->y_max;
    float &step = x_axis ? s->x_step : s->y_step;
    int16_t &n = x_axis ? s->x_used : s->y_used;
    char *format = x_axis ? s->x_format : s->y_format;
    lo = c->min;
    hi = c->max;
    // Starts again from the asked count, since x_used or y_used may hold the result of an earlier
    // rounding or edit.
    n = x_axis ? s->x_asked : s->y_asked;
    if (s->autoscale)
        AXIS_NiceRange(&lo, &hi, &step, &n, format);
    else
        AXIS_TickStep(&lo, &hi, &step, &n, format, 0);
}

// ---- Data Placement --------------------------------------------------------

ColumnImportSettings g_place;

INT_PTR CALLBACK place_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // The buttons need consecutive ids from IDC_PLACE_LAST on. The remainder keeps the choice
        // within the three: a stored 4 checks the second button.
        CheckRadioButton(dlg, IDC_PLACE_LAST, IDC_PLACE_AVERAGE, IDC_PLACE_LAST + (g_place.placement % 3));
        DLG_SetFloatField(dlg, IDC_PLACE_VALUE, g_place.fill.missing_value, -FLT_MAX, FLT_MAX, "%g");
        return TRUE;
    case WM_COMMAND:
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        if (LOWORD(wp) == IDOK) {
            for (int i = 0; i < 3; ++i)
                if (IsDlgButtonChecked(dlg, IDC_PLACE_LAST + i) == BST_CHECKED)
                    g_place.placement = static_cast<uint8_t>(i);
            g_place.fill.missing_value = read_float(dlg, IDC_PLACE_VALUE, g_place.fill.missing_value);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// ---- Target Matrix Parameters -----------------------------------------------

ColumnImportSettings g_target;
ImportJob *g_target_job;
// Set around the setters in show_axis, show_data and axis_edited. It works only for notices that
// arrive before the setter returns.
bool g_updating;   // the dialog writes fields itself: their notices are ignored

// The control ids of one axis, so that the same code can fill and read the X and the Y group.
struct AxisIds {
    int name, cmin, cmax, min, max, step, points;
};
const AxisIds kX = {IDC_TGT_XNAME, IDC_TGT_XCMIN, IDC_TGT_XCMAX, IDC_TGT_XMIN, IDC_TGT_XMAX, IDC_TGT_XSTEP,
                    IDC_TGT_XPOINTS};
const AxisIds kY = {IDC_TGT_YNAME, IDC_TGT_YCMIN, IDC_TGT_YCMAX, IDC_TGT_YMIN, IDC_TGT_YMAX, IDC_TGT_YSTEP,
                    IDC_TGT_YPOINTS};

// Gives the title in quotes, or "Column 3" for a column 3 that has no title or was not found.
void column_name(const ImportColumn *c, int number, char *out, size_t size)
{
    if (c && c->title[0])
        std::snprintf(out, size, "\"%s\"", c->title);
    else
        std::snprintf(out, size, "Column %d", number);
}

void show_axis(HWND dlg, bool x_axis)
{
    const AxisIds &a = x_axis ? kX : kY;
    ColumnImportSettings &s = g_target;
    const ImportColumn *c = x_axis ? s.x_column : s.y_column;
    char name[IMP_NAME_MAX + 16];
    column_name(c, x_axis ? s.x_number : s.y_number, name, sizeof name);
    g_updating = true;
    SetDlgItemTextA(dlg, a.name, name);
    set_text(dlg, a.cmin, "%g", c ? c->min : 0.0);
    set_text(dlg, a.cmax, "%g", c ? c->max : 0.0);
    DLG_SetFloatField(dlg, a.min, x_axis ? s.x_min : s.y_min, -FLT_MAX, FLT_MAX, "%g");
    DLG_SetFloatField(dlg, a.max, x_axis ? s.x_max : s.y_max, -FLT_MAX, FLT_MAX, "%g");
    DLG_SetFloatField(dlg, a.step, x_axis ? s.x_step : s.y_step, -FLT_MAX, FLT_MAX, "%g");
    // The settings count intervals while the dialog shows grid points, one more: 10 intervals
    // appear as 11 points.
    DLG_SetIntField(dlg, a.points, (x_axis ? s.x_used : s.y_used) + 1, 1, INT16_MAX, "%d");
    g_updating = false;
}

// Shows only the first number of the data columns text, so "3, 5" appears as column 3. The text
// itself is left alone here.
void show_data(HWND dlg)
{
    int n = first_data_column(g_target.data_columns);
    int count = column_count(g_target_job);
    if (n < 1)
        n = 1;
    const ImportColumn *c = IMP_NthColumn(g_target_job, n);
    char name[IMP_NAME_MAX + 16];
    column_name(c, n, name, sizeof name);
    g_updating = true;
    // The upper limit is raised to 1 for an empty job, so that it does not fall below the lower
    // one.
    DLG_SetIntField(dlg, IDC_TGT_DATA, n, 1, count < 1 ? 1 : count, "%d");
    SetDlgItemTextA(dlg, IDC_TGT_DNAME, name);
    set_text(dlg, IDC_TGT_DCMIN, "%g", c ? c->min : 0.0);
    set_text(dlg, IDC_TGT_DCMAX, "%g", c ? c->max : 0.0);
    // The display limits may only be set within the column's own range.
    float lo = c ? c->min : 0.0f, hi = c ? c->max : 0.0f;
    DLG_SetFloatField(dlg, IDC_TGT_DLOW, c ? c->display_min : 0.0f, lo, hi, "%g");
    DLG_SetFloatField(dlg, IDC_TGT_DHIGH, c ? c->display_max : 0.0f, lo, hi, "%g");
    g_updating = false;
}

// A minimum, maximum or increment changed: the intervals follow.
void axis_edited(HWND dlg, bool x_axis, bool points_edited)
{
    const AxisIds &a = x_axis ? kX : kY;
    ColumnImportSettings &s = g_target;
    float &lo = x_axis ? s.x_min : s.y_min, &hi = x_axis ? s.x_max : s.y_max;
    float &step = x_axis ? s.x_step : s.y_step;
    int16_t &n = x_axis ? s.x_used : s.y_used;
    lo = read_float(dlg, a.min, lo);
    hi = read_float(dlg, a.max, hi);
    // With the point count edited, the limits stay and the increment follows: 0 to 10 with 11
    // points gives 10 intervals and an increment of 1. At least one interval is kept, so the
    // division cannot be by zero.
    if (points_edited) {
        int points = read_int(dlg, a.points, n + 1);
        n = static_cast<int16_t>(points - 1 <= 0 ? 1 : points - 1);
        step = (hi - lo) / n;
        g_updating = true;
        DLG_SetFloatField(dlg, a.step, step, -FLT_MAX, FLT_MAX, "%g");
        g_updating = false;
        return;
    }
    step = read_float(dlg, a.step, step);
    // The interval count is the range divided by the increment, rounded to the nearest whole
    // number: 0 to 10 by 3 gives 3.33, with 0.5 added 3.83, cut to 3 intervals or 4 points. A zero
    // increment gives 0 intervals instead of a division by zero.
    double q = step != 0.0f ? (static_cast<double>(hi) - lo) / step : 0.0;
    if (q < 0) {
        step = -step;
        q = -q;
    }
    q += 0.5;
    n = static_cast<int16_t>(q >= INT16_MAX ? INT16_MAX : q);   // truncated, kept in range
    g_updating = true;
    DLG_SetIntField(dlg, a.points, n + 1, 1, INT16_MAX, "%d");
    g_updating = false;
}

// Switches between rounded and actual scales by taking both axes anew from their columns, which
// discards limits typed before.
void scales_chosen(HWND dlg, bool rounded)
{
    g_target.autoscale = rounded;
    reset_axis(&g_target, true);
    reset_axis(&g_target, false);
    ColumnImportSettings &s = g_target;
    // The step is worked out again from the limits and count the axis routine left, so that the
    // three agree. An axis with no intervals keeps its step.
    if (s.x_used > 0)
        s.x_step = (s.x_max - s.x_min) / s.x_used;
    if (s.y_used > 0)
        s.y_step = (s.y_max - s.y_min) / s.y_used;
    show_axis(dlg, true);
    show_axis(dlg, false);
}

INT_PTR CALLBACK target_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        show_axis(dlg, true);
        show_axis(dlg, false);
        show_data(dlg);
        CheckRadioButton(dlg, IDC_TGT_ACTUAL, IDC_TGT_ROUNDED, g_target.autoscale ? IDC_TGT_ROUNDED : IDC_TGT_ACTUAL);
        return TRUE;
    case WM_COMMAND: {
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        int id = LOWORD(wp);
        if (HIWORD(wp) == CCN_CHANGED) {
            // Without this test, filling one field would start axis_edited while the other fields
            // still hold old values, and these would be read back into the settings.
            if (g_updating)
                return TRUE;
            if (id == IDC_TGT_XMIN || id == IDC_TGT_XMAX || id == IDC_TGT_XSTEP)
                axis_edited(dlg, true, false);
            else if (id == IDC_TGT_YMIN || id == IDC_TGT_YMAX || id == IDC_TGT_YSTEP)
                axis_edited(dlg, false, false);
            else if (id == IDC_TGT_XPOINTS)
                axis_edited(dlg, true, true);
            else if (id == IDC_TGT_YPOINTS)
                axis_edited(dlg, false, true);
            else if (id == IDC_TGT_DATA) {
                // Choosing a column here replaces the whole list by one number. If the field is
                // not touched, a list such as "3, 5" survives OK.
                std::snprintf(g_target.data_columns, sizeof g_target.data_columns, "%d",
                              read_int(dlg, IDC_TGT_DATA, 1));
                show_data(dlg);
            }
            return TRUE;
        }
        if ((id == IDC_TGT_ROUNDED || id == IDC_TGT_ACTUAL) && HIWORD(wp) == BN_CLICKED) {
            scales_chosen(dlg, id == IDC_TGT_ROUNDED);
            return TRUE;
        }
        if (id == IDOK) {
            ColumnImportSettings &s = g_target;
            // Reads the fields once more, so the settings take what the dialog shows at OK. Points
            // become intervals again: 11 gives 10, and 1 or less gives 0.
            for (bool x_axis : {true, false}) {
                const AxisIds &a = x_axis ? kX : kY;
                float &lo = x_axis ? s.x_min : s.y_min, &hi = x_axis ? s.x_max : s.y_max;
                float &step = x_axis ? s.x_step : s.y_step;
                int16_t &n = x_axis ? s.x_used : s.y_used;
                lo = read_float(dlg, a.min, lo);
                hi = read_float(dlg, a.max, hi);
                step = read_float(dlg, a.step, step);
                int points = read_int(dlg, a.points, n + 1);
                n = static_cast<int16_t>(points < 1 ? 0 : points - 1);
            }
            s.autoscale = IsDlgButtonChecked(dlg, IDC_TGT_ROUNDED) == BST_CHECKED;
            // The display range belongs to the column in the job, not to the settings copy, so a
            // later Cancel in Select Column(s) does not take it back.
            if (ImportColumn *c = IMP_NthColumn(g_target_job, read_int(dlg, IDC_TGT_DATA, 1))) {
                c->display_min = read_float(dlg, IDC_TGT_DLOW, c->display_min);
                c->display_max = read_float(dlg, IDC_TGT_DHIGH, c->display_max);
            }
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        break;
    }
    }
    return FALSE;
}

// ---- Select Column(s) --------------------------------------------------------

ColumnImportSettings g_cols;
ImportJob *g_cols_job;

void show_status(HWND dlg)
{
    const ColumnImportSettings &s = g_cols;
    char t[64];
    std::snprintf(t, sizeof t, "%d x %d\n", s.x_used + 1, s.y_used + 1);
    SetDlgItemTextA(dlg, IDC_SELC_TARGET, t);
    SetDlgItemTextA(dlg, IDC_SELC_PLACE, kPlacements[s.placement % 3]);
    set_text(dlg, IDC_SELC_BACK, "%g", s.fill.missing_value);
    SetDlgItemTextA(dlg, IDC_SELC_FILL, kFills[s.fill.method >= 0 && s.fill.method <= 5 ? s.fill.method : 0]);
    int n = first_data_column(s.data_columns);
    // Text without a number falls back to column 3. A "0" is a valid choice, the No Data Column
    // line, and is kept.
    if (n < 0) {
        std::snprintf(g_cols.data_columns, sizeof g_cols.data_columns, "3");
        n = 3;
    }
    HWND list = GetDlgItem(dlg, IDC_SELC_DATA);
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    SendMessageA(list, LB_SETSEL, TRUE, n);
}

// The fields into the copy (on OK and before each sub-dialog).
void read_columns(HWND dlg)
{
    ColumnImportSettings &s = g_cols;
    int x = read_int(dlg, IDC_SELC_X, s.x_number), y = read_int(dlg, IDC_SELC_Y, s.y_number);
    // The axes need two different columns. X gives way to the column before Y, so 4 and 4 become 3
    // and 4; with both at 1 there is none before, so Y becomes 2. The corrected numbers go back
    // into the fields.
    if (x == y) {
        char t[96];
        if (x == 1) {
            y = 2;
            MSG_Warning("X and Y column must be different.  Y column changed to 2", dlg);
        } else {
            x = y - 1;
            std::snprintf(t, sizeof t, "X and Y column must be different.  X column changed to %d", x);
            MSG_Warning(t, dlg);
        }
        DLG_SetIntField(dlg, IDC_SELC_X, x, 1, column_count(g_cols_job), "%d");
        DLG_SetIntField(dlg, IDC_SELC_Y, y, 1, column_count(g_cols_job), "%d");
    }
    // The axis is reset only when its column really changed. This function runs again before each
    // sub-dialog and on OK, and an unconditional reset would wipe out limits accepted in Target
    // Matrix Parameters.
    if (x != s.x_number) {
        s.x_number = x;
        s.x_column = IMP_NthColumn(g_cols_job, x);
        reset_axis(&s, true);
    }
    if (y != s.y_number) {
        s.y_number = y;
        s.y_column = IMP_NthColumn(g_cols_job, y);
        reset_axis(&s, false);
    }
    HWND list = GetDlgItem(dlg, IDC_SELC_DATA);
    int lines = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    std::string text;
    for (int i = 0; i < lines; ++i)
        if (SendMessageA(list, LB_GETSEL, i, 0) > 0)
            text += (text.empty() ? "" : ", ") + std::to_string(i);
    if (!text.empty())
        std::snprintf(s.data_columns, sizeof s.data_columns, "%s", text.c_str());
}

INT_PTR CALLBACK cols_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        int count = column_count(g_cols_job);
        SetDlgItemTextA(dlg, IDC_SELC_FILE, IMP_BaseName(g_cols_job->path));
        char t[IMP_NAME_MAX + 32];
        std::snprintf(t, sizeof t, "%d columns, %d rows", count, g_cols.x_column ? g_cols.x_column->rows : 0);
        SetDlgItemTextA(dlg, IDC_SELC_DIMS, t);
        DLG_SetIntField(dlg, IDC_SELC_X, g_cols.x_number, 1, count, "%d");
        DLG_SetIntField(dlg, IDC_SELC_Y, g_cols.y_number, 1, count, "%d");
        HWND list = GetDlgItem(dlg, IDC_SELC_DATA);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("0: No Data Column"));
        int n = 1;
        // DlgCols_RunDialog has already made sure that the column set exists. Lines must be added
        // in list order, as their position is later read as the column number.
        for (const ImportColumn *c = g_cols_job->column->first; c; c = c->next, ++n) {
            if (c->title[0])
                std::snprintf(t, sizeof t, "%d: %s", n, c->title);
            else
                std::snprintf(t, sizeof t, "%d: Column %d", n, n);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        }
        show_status(dlg);
        return TRUE;
    }
    case WM_COMMAND:
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        switch (LOWORD(wp)) {
        case IDC_SELC_CONFIGURE:
            // The fields are read first so that the sub-dialog starts from the columns now chosen;
            // show_status then displays what it left in g_cols.
            read_columns(dlg);
            DlgTarget_RunDialog(dlg, &g_cols, g_cols_job);
            show_status(dlg);
            return TRUE;
        case IDC_SELC_SPECIFY:
            read_columns(dlg);
            DlgPlace_RunDialog(dlg, &g_cols);
            show_status(dlg);
            return TRUE;
        case IDC_SELC_METHOD:
            read_columns(dlg);
            DlgFill_RunDialog(dlg, &g_cols.fill, 0);
            show_status(dlg);
            return TRUE;
        case IDC_SELC_VIEW:
            if (g_cols_job->text)
                IMP_ViewFile(dlg, g_cols_job, g_cols_job->path, g_cols_job->text);
            else
                IMP_HexView(dlg, g_cols_job);
            return TRUE;
        case IDOK:
            read_columns(dlg);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// Turns the dialog's result into 0 for OK, -2 for another ending and -1 when it could not be
// shown. DialogBoxParamA reports a failure as -1 and an invalid owner as 0, so a dialog procedure
// must not end with either value.
int run(int id, DLGPROC proc, HWND owner, const char *caption)
{
    INT_PTR r = DialogBoxParamA(IMP_Instance(), MAKEINTRESOURCEA(id), owner, proc, 0);
    if (r == -1 || r == 0) {
        MSG_SystemError(GetLastError(), IDS_NODIALOG, caption);
        return -1;
    }
    return r == IDOK ? 0 : -2;
}

int ask_columns(HWND owner, ColumnImportSettings *s, ImportJob *job) { return DlgCols_RunDialog(owner, s, job); }

}  // namespace

int DlgPlace_RunDialog(HWND owner, ColumnImportSettings *s)
{
    g_place = *s;
    int r = run(IDD_PLACE, place_proc, owner, "Data Placement");
    if (r == 0) {
        *s = g_place;
        Sym_SetFloat("fill_value", s->fill.missing_value);
    }
    return r;
}

int DlgTarget_RunDialog(HWND owner, ColumnImportSettings *s, ImportJob *job)
{
    // In a call from Select Column(s), s points to g_cols; working on a separate copy leaves it
    // unchanged on Cancel.
    g_target = *s;
    g_target_job = job;
    int r = run(IDD_TARGET, target_proc, owner, "Target Matrix Parameters");
    if (r == 0)
        *s = g_target;
    return r;
}

int DlgCols_RunDialog(HWND owner, ColumnImportSettings *s, ImportJob *job)
{
    // Refused without a message, because filling the list follows job->column.
    if (!s || !job || !job->column)
        return -1;
    g_cols = *s;
    g_cols_job = job;
    int r = run(IDD_SELCOLS, cols_proc, owner, "Select Column(s)");
    if (r == 0) {
        *s = g_cols;
    } else if (r == -2) {
        s->data_columns[0] = 0;
        s->x_number = s->y_number = 0;
    }
    return r;
}

void ColImp_InstallWin32(void)
{
    ColumnImportHost host = {};
    host.ask_columns = ask_columns;
    host.fill = fill_missing_data;
    ColImp_SetHost(&host);
}
