/*
 * Runs the modal dialogs in which a user settles how a file is to be imported. A launcher copies
 * the request into g_copy, keeps the job in g_job and starts a dialog procedure that edits g_copy;
 * after OK the launcher hands the copy back to its caller. The record choice differs, as it marks
 * the caller's own table. Because this state is file-wide, one of these dialogs must finish before
 * the next starts. View File and the hex dump, which open on top of them, carry their data in
 * arguments instead.
 */
#include "io/import/win/ImportDlg.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/base/File.h"
#include "core/base/Str.h"
#include "core/controls/win/Dlg.h"
#include "core/controls/win/Wex.h"
#include "core/feedback/PROG.h"
#include "core/feedback/win/MSG.h"
#include "core/prefs/FilePath.h"
#include "io/import/HexDump.h"
#include "io/import/Import.h"
#include "io/import/win/FileOpen.h"
#include "io/text/ImportText.h"
#include "macro/numerics/win/DlgEnd.h"
#include "res/import_dlg.h"

namespace {

// ---- shared dialog state -------------------------------------------------

ImportRequest g_copy;           // the dialog copy of the request
// Borrowed from the launcher's caller and not freed here. It keeps its value after the dialog
// ends, so a launcher has to set it anew.
ImportJob *g_job;               // the current job
// Points into the caller's table, not a copy: records_proc writes the selected flags straight into
// it on OK.
ImportRecord *g_records;        // Multiple Records: the table and its size
int g_record_count;
int g_last_type = -1;           // the format proposed next time

struct Option {
    const char *text;
    int code;
};
// read_combo finds a code by its text, so the texts must differ. format_proc passes the row count
// as a literal 6 in two places, which a new row has to change as well.
const Option kFileTypes[] = {{"Text Matrix", 15},  {"Binary Matrix", 8}, {"Text Columns", 18},
                             {"Binary Columns", 9}, {"MATLAB File", 12},  {"Veltrix ASCII Special", 16}};

// Fills a drop-down list with every row and shows the row of code (the
// first when none has it).
void fill_combo(HWND dlg, int id, const Option *rows, int n, int code)
{
    HWND c = GetDlgItem(dlg, id);
    SendMessageA(c, CB_RESETCONTENT, 0, 0);
    int shown = 0;
    for (int i = 0; i < n; ++i) {
        SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rows[i].text));
        if (rows[i].code == code)
            shown = i;
    }
    // CB_SETCURSEL takes a list position, so showing row i relies on the list keeping the order in
    // which the rows were added.
    SendMessageA(c, CB_SETCURSEL, shown, 0);
}

// The code of the selected text (0 when nothing matches).
int read_combo(HWND dlg, int id, const Option *rows, int n)
{
    char text[64] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    for (int i = 0; i < n; ++i)
        if (!std::strcmp(text, rows[i].text))
            return rows[i].code;
    // 0 is ambiguous for the number types and delimiters, whose first row also has the code 0.
    return 0;
}

// The number-type and delimiter tables from the engine's names.
int number_types(Option *rows)
{
    int n = 0;
    // Stops at the first number without a name or after NT_VAX, whichever comes first. The array
    // must have room for the whole table; the callers pass 16 rows.
    for (int t = 0; IMP_NumberTypeName(t) && t <= NT_VAX; ++t)
        rows[n++] = {IMP_NumberTypeName(t), t};
    return n;
}
int delimiters(Option *rows)
{
    int n = 0;
    for (int k = 0; IMP_DelimiterName(k); ++k)
        rows[n++] = {IMP_DelimiterName(k), k};
    return n;
}

// Asks the numeric field for its value, for use on OK and Estimate; typed_int serves while the
// user is still typing.
int read_int(HWND dlg, int id, int fallback)
{
    int status = 0;
    int32_t v = fallback;
    if (CC_IntGetValue(GetDlgItem(dlg, id), &status, &v) < 0)
        return fallback;
    return v;
}

void set_base_name(HWND dlg, int id) { SetDlgItemTextA(dlg, id, IMP_BaseName(g_copy.path)); }

bool checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
void check(HWND dlg, int id, bool on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }
void enable(HWND dlg, int id, bool on) { EnableWindow(GetDlgItem(dlg, id), on); }

// Runs dialog id over the request's owner; 0 OK, -2 Cancel, -1 after the
// "Cannot start dialog" box.
int run(int id, DLGPROC proc, HWND owner, const char *caption, LPARAM param = 0)
{
    PROG_EndWorking();
    INT_PTR r = DialogBoxParamA(IMP_Instance(), MAKEINTRESOURCEA(id), owner, proc, param);
    // DialogBoxParamA reports a failure as -1, or as 0 for an invalid owner window, so no dialog
    // procedure run from here may end its dialog with the result 0.
    if (r == -1 || r == 0) {
        char text[256];
        std::snprintf(text, sizeof text, "ERROR(%lu) Cannot start dialog: %s\n", GetLastError(), caption);
        MSG_Box(owner, text, "Error", MB_OK | MB_ICONWARNING);
        return -1;
    }
    return r == IDOK ? 0 : -2;
}

// A launcher around run(): the copy in, the copy back after OK.
int launch(ImportJob *job, ImportRequest *r, int id, DLGPROC proc, const char *caption)
{
    // Estimate and the slice plane buttons change the request before OK is pressed. Working on a
    // copy is what lets Cancel undo them.
    g_copy = *r;
    g_job = job;
    int result = run(id, proc, r->owner, caption);
    if (result == 0)
        *r = g_copy;
    return result;
}

// ---- Import File Format ----------------------------------------------------

int g_text_flag;

INT_PTR CALLBACK format_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        set_base_name(dlg, IDC_IFORMAT_FILE);
        // Only the first proposal comes from the request. The value then stands, even if that
        // first dialog is cancelled, until IMP_AskFormat replaces it after an OK.
        if (g_last_type == -1)
            g_last_type = static_cast<int>(g_copy.file_type);
        int proposal = g_last_type;
        // Carries the last choice over to the kind of file at hand and keeps matrix or columns:
        // after Binary Columns a text file is offered Text Columns, and after Text Matrix a binary
        // file is offered Binary Matrix. A proposal of 0 counts as a matrix, and MATLAB or ASCII
        // Special passes through unchanged.
        if (g_text_flag == 1) {
            if (proposal == IMP_TYPE_BIN_MATRIX || proposal == 0)
                proposal = IMP_TYPE_TEXT_MATRIX;
            else if (proposal == IMP_TYPE_BIN_COLUMNS)
                proposal = IMP_TYPE_TEXT_COLUMNS;
        } else {
            if (proposal == IMP_TYPE_TEXT_MATRIX || proposal == 0)
                proposal = IMP_TYPE_BIN_MATRIX;
            else if (proposal == IMP_TYPE_TEXT_COLUMNS)
                proposal = IMP_TYPE_BIN_COLUMNS;
        }
        fill_combo(dlg, IDC_IFORMAT_LIST, kFileTypes, 6, proposal);
        return TRUE;
    }
    case WM_COMMAND:
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        if (LOWORD(wp) == IDOK) {
            int t = read_combo(dlg, IDC_IFORMAT_LIST, kFileTypes, 6);
            g_copy.file_type = static_cast<uint32_t>(t);
            // The columns flag is derived from the type and has to change with it: the two column
            // formats set it, the other rows clear it.
            g_copy.columns = t == IMP_TYPE_BIN_COLUMNS || t == IMP_TYPE_TEXT_COLUMNS;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// ---- Binary Matrix and Binary Columns ----------------------------------------

// The controls of one binary layout dialog (layers 0 for Binary Columns).
struct BinaryIds {
    // An id of 0 marks a control the dialog lacks. The code tests layers and is_3d before using
    // them; the other ids, apart from the label that goes with layers, are used untested.
    int file, skip, layers, layers_label, rows, cols, is_3d, swap, numtype, actual, trying, view;
};
const BinaryIds kBinMatrix = {IDC_BMAT_FILE, IDC_BMAT_SKIP, IDC_BMAT_LAYERS, IDC_BMAT_LAYERSLBL, IDC_BMAT_ROWS,
                              IDC_BMAT_COLS, IDC_BMAT_3D,   IDC_BMAT_SWAP,   IDC_BMAT_NUMTYPE,   IDC_BMAT_ACTUAL,
                              IDC_BMAT_TRYING, IDC_BMAT_VIEW};
const BinaryIds kBinColumns = {IDC_BCOL_FILE,   IDC_BCOL_SKIP,   0, 0, IDC_BCOL_ROWS, IDC_BCOL_COLS, 0,
                               IDC_BCOL_SWAP,   IDC_BCOL_NUMTYPE, IDC_BCOL_ACTUAL, IDC_BCOL_TRYING, IDC_BCOL_VIEW};
// Set by the launcher before the dialog starts, because binary_proc reads it from WM_INITDIALOG
// on.
const BinaryIds *g_bin;
// Measured once when the dialog opens; OK compares the requested layout with this value and does
// not measure again.
int64_t g_file_length;

void set_bytes(HWND dlg, int id, int64_t n)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lld Byte%s", static_cast<long long>(n), n == 1 ? "" : "s");
    SetDlgItemTextA(dlg, id, text);
}

// The value a numeric field shows while it is being typed in: its text
// read leniently (a text that is no number yet counts as fallback), so that
// no half-typed entry raises the field's own error box.
int64_t typed_int(HWND dlg, int id, int64_t fallback)
{
    // The numeric field wraps an edit control, whose raw text is read here. "12ab" gives 12, while
    // an empty text, "ab" and "-5" give the fallback, since a size or offset cannot be negative.
    HWND edit = nullptr;
    SendDlgItemMessageA(dlg, id, CCM_GetEdit, 0, reinterpret_cast<LPARAM>(&edit));
    char text[32] = "";
    if (!edit || !GetWindowTextA(edit, text, sizeof text))
        return fallback;
    char *end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    return end == text || v < 0 ? fallback : v;
}

// The bytes the fields ask for, in 64-bit arithmetic.
int64_t bytes_needed(HWND dlg, int *num_type)
{
    Option rows[16];
    int n = number_types(rows);
    *num_type = read_combo(dlg, g_bin->numtype, rows, n);
    // The layer count matters only when the dialog has one and 3-D is checked; otherwise one layer
    // counts. A skip of 512 with 100 rows, 200 columns and a 2-byte type gives 512 + 100 * 200 * 1
    // * 2 = 40512.
    int64_t z = g_bin->layers && checked(dlg, g_bin->is_3d) ? typed_int(dlg, g_bin->layers, 1) : 1;
    return typed_int(dlg, g_bin->skip, 0) + typed_int(dlg, g_bin->rows, 1) * typed_int(dlg, g_bin->cols, 1) * z *
                                                 IMP_TypeSize(*num_type);
}

// The size fields of the binary layouts tell the dialog of every keystroke
// (the numeric field itself reports a change only when it loses the
// focus): its window procedure is wrapped to pass EN_CHANGE on.
const char kOldProc[] = "vp_import_field_proc";

LRESULT CALLBACK live_field_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC old = reinterpret_cast<WNDPROC>(GetPropA(w, kOldProc));
    // The field's own procedure runs first, so it has dealt with the change before the dialog
    // hears of it.
    LRESULT r = CallWindowProcA(old, w, msg, wp, lp);
    // The edit control notifies its parent, the numeric field, which is why EN_CHANGE arrives
    // here. It goes on to the dialog with the code CCN_CHANGED, so binary_proc handles typing and
    // the field's own report in one branch.
    if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE)
        SendMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), CCN_CHANGED), reinterpret_cast<LPARAM>(w));
    else if (msg == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window receives, so this is the place to put the old
        // procedure back and remove the property, which must not outlive the window.
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropA(w, kOldProc);
    }
    return r;
}

void make_live(HWND dlg, int id)
{
    HWND w = GetDlgItem(dlg, id);
    if (!w)
        return;
    // The old procedure is kept as a window property because several fields are wrapped at once. A
    // field must not be wrapped twice: the property would then hold live_field_proc itself, which
    // would call itself without end.
    LONG_PTR old = SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(live_field_proc));
    SetPropA(w, kOldProc, reinterpret_cast<HANDLE>(old));
}

void refresh_binary(HWND dlg)
{
    int type = 0;
    set_bytes(dlg, g_bin->trying, bytes_needed(dlg, &type));
    // Byte order means nothing for one-byte numbers, so the swap box is disabled for them.
    enable(dlg, g_bin->swap, type != NT_INT8 && type != NT_UINT8);
    if (g_bin->layers) {
        bool on = checked(dlg, g_bin->is_3d);
        enable(dlg, g_bin->layers, on);
        enable(dlg, g_bin->layers_label, on);
    }
}

// A failure to open or measure the file gives 0, so the dialog shows "0 Bytes" and OK refuses a
// layout that needs more.
int64_t file_length(const char *path)
{
    int fd;
    int64_t n = 0;
    if (IMP_Open(path, &fd) != 0)
        return 0;
    if (IMP_Length(fd, &n) != 0)
        n = 0;
    IMP_Close(fd);
    return n;
}

INT_PTR CALLBACK binary_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ImportRequest &r = g_copy;
        // Raises unset or negative dimensions to 1, the lower limit given to the fields below.
        r.x = r.x < 1 ? 1 : r.x;
        r.y = r.y < 1 ? 1 : r.y;
        r.z = r.z < 1 ? 1 : r.z;
        g_file_length = file_length(r.path);
        set_base_name(dlg, g_bin->file);
        DLG_SetIntField(dlg, g_bin->skip, r.skip, 0, INT_MAX, "%d");
        if (g_bin->layers)
            DLG_SetIntField(dlg, g_bin->layers, r.z, 1, INT_MAX, "%d");
        DLG_SetIntField(dlg, g_bin->rows, r.y, 1, INT_MAX, "%d");
        DLG_SetIntField(dlg, g_bin->cols, r.x, 1, INT_MAX, "%d");
        check(dlg, g_bin->swap, r.byte_swap);
        if (g_bin->is_3d)
            check(dlg, g_bin->is_3d, r.is_3d);
        Option rows[16];
        fill_combo(dlg, g_bin->numtype, rows, number_types(rows), r.num_type);
        set_bytes(dlg, g_bin->actual, g_file_length);
        // The fields are wrapped only after they are filled, so the start values do not pass
        // through live_field_proc; refresh_binary then works out the first total once. The 0 of a
        // missing layers field is skipped.
        for (int id : {g_bin->skip, g_bin->layers, g_bin->rows, g_bin->cols})
            if (id)
                make_live(dlg, id);
        refresh_binary(dlg);
        return TRUE;
    }
    case WM_COMMAND: {
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        int id = LOWORD(wp), code = HIWORD(wp);
        // A size edit, a new number type and a click on the 3-D box change the total or what is
        // enabled. Testing is_3d for 0 first keeps a command with the id 0 from matching in Binary
        // Columns.
        if (code == CCN_CHANGED || (id == g_bin->numtype && code == CBN_SELCHANGE) ||
            (g_bin->is_3d && id == g_bin->is_3d && code == BN_CLICKED)) {
            refresh_binary(dlg);
            return TRUE;
        }
        if (id == g_bin->view) {
            IMP_HexView(dlg, g_job);
            return TRUE;
        }
        if (id == IDOK) {
            int type = 0;
            // Called for the number type alone. The total is worked out again below from the
            // values that go into the request, not from the raw text.
            bytes_needed(dlg, &type);
            ImportRequest &r = g_copy;
            r.skip = read_int(dlg, g_bin->skip, 0);
            r.y = read_int(dlg, g_bin->rows, 1);
            r.x = read_int(dlg, g_bin->cols, 1);
            r.is_3d = g_bin->is_3d ? checked(dlg, g_bin->is_3d) : 0;
            r.z = r.is_3d ? read_int(dlg, g_bin->layers, 1) : 1;
            r.byte_swap = checked(dlg, g_bin->swap);
            r.num_type = type;
            // The cast comes before the first product, as 50000 rows by 50000 columns already make
            // 2500000000, more than a 32-bit int holds. A layout may use exactly the whole file or
            // leave bytes over at its end.
            int64_t needed = r.skip + static_cast<int64_t>(r.y) * r.x * r.z * IMP_TypeSize(type);
            if (g_file_length < needed) {
                MSG_Box(dlg, "Cannot read more bytes than the file contains.  Import aborted.", "File Import",
                        MB_OK | MB_ICONWARNING);
                // Ending as Cancel makes launch() skip the copy back and return -2, so the refused
                // layout does not reach the caller.
                EndDialog(dlg, IDCANCEL);
                return TRUE;
            }
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        break;
    }
    }
    return FALSE;
}

// ---- Text Matrix ---------------------------------------------------------------

void text_matrix_fields(HWND dlg)
{
    const ImportRequest &r = g_copy;
    DLG_SetIntField(dlg, IDC_TMAT_HEADER, r.skip < 0 ? 0 : r.skip, 0, INT_MAX, "%d");
    DLG_SetIntField(dlg, IDC_TMAT_LAYERS, r.z < 1 ? 1 : r.z, 1, INT_MAX, "%d");
    DLG_SetIntField(dlg, IDC_TMAT_ROWS, r.y < 1 ? 1 : r.y, 1, INT_MAX, "%d");
    DLG_SetIntField(dlg, IDC_TMAT_COLS, r.x < 1 ? 1 : r.x, 1, INT_MAX, "%d");
    check(dlg, IDC_TMAT_TABLE, r.table_format);
    // Table format and 3-D exclude each other. Table wins when both are set, and a checked box
    // disables the other. The enabling below reads the boxes back, so it has to follow both
    // check() calls.
    check(dlg, IDC_TMAT_3D, r.is_3d && !r.table_format);
    bool on = checked(dlg, IDC_TMAT_3D);
    enable(dlg, IDC_TMAT_LAYERS, on);
    enable(dlg, IDC_TMAT_LAYERSLBL, on);
    enable(dlg, IDC_TMAT_TABLE, !on);
    enable(dlg, IDC_TMAT_3D, !checked(dlg, IDC_TMAT_TABLE));
}

// The job's text (read when the job has none yet).
const char *job_text(void)
{
    // IMP_JobText gets a scratch copy of the request, so what it may write there does not reach
    // g_copy. The callers here only read the returned text and do not free it.
    ImportRequest t = g_copy;
    return g_job ? IMP_JobText(g_job, &t) : nullptr;
}

INT_PTR CALLBACK text_matrix_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        set_base_name(dlg, IDC_TMAT_FILE);
        text_matrix_fields(dlg);
        return TRUE;
    case WM_COMMAND:
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        switch (LOWORD(wp)) {
        case IDC_TMAT_3D: {
            bool on = checked(dlg, IDC_TMAT_3D);
            enable(dlg, IDC_TMAT_LAYERS, on);
            enable(dlg, IDC_TMAT_LAYERSLBL, on);
            enable(dlg, IDC_TMAT_TABLE, !on);
            return TRUE;
        }
        case IDC_TMAT_TABLE:
            enable(dlg, IDC_TMAT_3D, !checked(dlg, IDC_TMAT_TABLE));
            return TRUE;
        case IDC_TMAT_ESTIMATE:
            if (const char *text = job_text()) {
                IMP_EstimateText(&g_copy, text);
                // The estimate reports a table through the file type, which is turned into the
                // table flag here, and that flag rules out 3-D. Without any text the fields stay
                // as they were.
                g_copy.table_format = g_copy.file_type == IMP_TYPE_TEXT_SCALED;
                if (g_copy.table_format)
                    g_copy.is_3d = 0;
                text_matrix_fields(dlg);
            }
            return TRUE;
        case IDC_TMAT_VIEW:
            IMP_ViewFile(dlg, g_job, g_copy.path, job_text());
            return TRUE;
        case IDOK: {
            ImportRequest &r = g_copy;
            r.skip = read_int(dlg, IDC_TMAT_HEADER, 0);
            r.y = read_int(dlg, IDC_TMAT_ROWS, 1);
            r.x = read_int(dlg, IDC_TMAT_COLS, 1);
            r.table_format = checked(dlg, IDC_TMAT_TABLE);
            r.is_3d = checked(dlg, IDC_TMAT_3D);
            r.z = r.is_3d ? read_int(dlg, IDC_TMAT_LAYERS, 1) : 1;
            // The table box decides the type the caller gets back, so a request that came in as a
            // text matrix can return as IMP_TYPE_TEXT_SCALED.
            r.file_type = r.table_format ? IMP_TYPE_TEXT_SCALED : IMP_TYPE_TEXT_MATRIX;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        }
        break;
    }
    return FALSE;
}

// ---- Text Columns ----------------------------------------------------------------

void text_columns_fields(HWND dlg)
{
    const ImportRequest &r = g_copy;
    DLG_SetIntField(dlg, IDC_TCOL_HEADER, r.skip < 0 ? 0 : r.skip, 0, INT_MAX, "%d");
    DLG_SetIntField(dlg, IDC_TCOL_ROWS, r.y < 1 ? 1 : r.y, 1, INT_MAX, "%d");
    DLG_SetIntField(dlg, IDC_TCOL_COLS, r.x < 1 ? 1 : r.x, 1, INT_MAX, "%d");
    check(dlg, IDC_TCOL_STRICT, r.strict_delim);
}

void read_text_columns(HWND dlg)
{
    ImportRequest &r = g_copy;
    r.skip = read_int(dlg, IDC_TCOL_HEADER, 0);
    r.y = read_int(dlg, IDC_TCOL_ROWS, 1);
    r.x = read_int(dlg, IDC_TCOL_COLS, 1);
    r.strict_delim = checked(dlg, IDC_TCOL_STRICT);
    r.col_titles = checked(dlg, IDC_TCOL_TITLES);
    Option rows[16];
    r.delimiter = read_combo(dlg, IDC_TCOL_DELIM, rows, delimiters(rows));
}

INT_PTR CALLBACK text_columns_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        set_base_name(dlg, IDC_TCOL_FILE);
        text_columns_fields(dlg);
        check(dlg, IDC_TCOL_TITLES, g_copy.col_titles);
        Option rows[16];
        fill_combo(dlg, IDC_TCOL_DELIM, rows, delimiters(rows), g_copy.delimiter);
        return TRUE;
    }
    case WM_COMMAND:
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        switch (LOWORD(wp)) {
        case IDC_TCOL_ESTIMATE:
            // The fields go into g_copy first, so the estimate is handed the delimiter and
            // strictness now shown, not those the dialog opened with. The refill afterwards leaves
            // out the titles box and the delimiter list, which keep the user's choice.
            read_text_columns(dlg);
            if (const char *text = job_text()) {
                IMP_EstimateColumns(g_job, &g_copy, text);
                text_columns_fields(dlg);
            }
            return TRUE;
        case IDC_TCOL_VIEW:
            IMP_ViewFile(dlg, g_job, g_copy.path, job_text());
            return TRUE;
        case IDOK:
            read_text_columns(dlg);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// ---- Multiple Records ------------------------------------------------------------

int g_record_list;   // the list shown

INT_PTR CALLBACK records_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        set_base_name(dlg, IDC_REC_FILE);
        // A single record with more than one layer switches the whole dialog to the single-choice
        // list, so only one record can be taken, and disables the All button. Otherwise several
        // records can be chosen together.
        bool any_3d = false;
        for (int i = 0; i < g_record_count; ++i)
            any_3d = any_3d || g_records[i].z > 1;
        g_record_list = any_3d ? IDC_REC_SINGLE : IDC_REC_MULTI;
        ShowWindow(GetDlgItem(dlg, any_3d ? IDC_REC_MULTI : IDC_REC_SINGLE), SW_HIDE);
        enable(dlg, IDC_REC_ALL, !any_3d);
        HWND list = GetDlgItem(dlg, g_record_list);
        for (int i = 0; i < g_record_count; ++i) {
            const ImportRecord &r = g_records[i];
            char line[IMP_NAME_MAX + 64];
            // The sizes are written with the columns last: z 10, y 64, x 128 reads "(10x64x128)",
            // z 1 with the same rows and columns reads "(64x128)", and one row of 128 reads
            // "(1x128)".
            if (r.z >= 2)
                std::snprintf(line, sizeof line, "%s (%dx%dx%d)", r.name, r.z, r.y, r.x);
            else if (r.y < 2)
                std::snprintf(line, sizeof line, "%s (1x%d)", r.name, r.x);
            else
                std::snprintf(line, sizeof line, "%s (%dx%d)", r.name, r.y, r.x);
            // Row i has to stand for record i, because OK maps list positions straight to
            // g_records; a list that sorted its rows would mark the wrong records.
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        }
        // LB_SETCURSEL works on single-choice lists only and LB_SETSEL on multiple-choice lists
        // only, so the first row is selected in two ways.
        if (any_3d)
            SendMessageA(list, LB_SETCURSEL, 0, 0);
        else
            SendMessageA(list, LB_SETSEL, TRUE, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        switch (LOWORD(wp)) {
        case IDC_REC_ALL:
            SendDlgItemMessageA(dlg, IDC_REC_MULTI, LB_SETSEL, TRUE, -1);
            return TRUE;
        case IDC_REC_MULTI:
            // Posting IDOK sends a double click down the same path as the OK button, once the list
            // has finished with the click.
            if (HIWORD(wp) == LBN_DBLCLK)
                PostMessageA(dlg, WM_COMMAND, IDOK, 0);
            return TRUE;
        case IDOK: {
            HWND list = GetDlgItem(dlg, g_record_list);
            // Flags left from before are cleared first. The test for more than 0 below leaves out
            // unselected rows as well as the negative LB_ERR.
            for (int i = 0; i < g_record_count; ++i)
                g_records[i].selected = 0;
            for (int i = 0; i < g_record_count; ++i)
                if (SendMessageA(list, LB_GETSEL, i, 0) > 0)
                    g_records[i].selected = 1;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        }
        break;
    }
    return FALSE;
}

// ---- Slices ----------------------------------------------------------------------

void fill_slices(HWND dlg)
{
    static const char *const titles[3] = {"Z Slice(s)", "Y Slice(s)", "X Slice(s)"};
    int plane = g_copy.slice_plane;
    // The list is as long as the axis being cut: with z 10, y 64 and x 128, plane 0 lists 0 to 9,
    // plane 1 lists 0 to 63 and plane 2 lists 0 to 127. The plane must be 0 to 2, as it also
    // indexes titles.
    int count = plane == 0 ? g_copy.z : plane == 1 ? g_copy.y : g_copy.x;
    SetDlgItemTextA(dlg, IDC_SLICE_TITLE, titles[plane]);
    HWND list = GetDlgItem(dlg, IDC_SLICE_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%d", i);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    SendMessageA(list, LB_SETSEL, TRUE, 0);
}

INT_PTR CALLBACK slices_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    // Ordered by slice_plane. The click handler gets the plane by subtracting IDC_SLICE_XY, so the
    // three ids must be consecutive and in this order.
    static const int planes[3] = {IDC_SLICE_XY, IDC_SLICE_XZ, IDC_SLICE_YZ};
    switch (msg) {
    case WM_INITDIALOG: {
        set_base_name(dlg, IDC_SLICE_FILE);
        char line[48];
        std::snprintf(line, sizeof line, "%d layers (Z)", g_copy.z);
        SetDlgItemTextA(dlg, IDC_SLICE_LAYERS, line);
        std::snprintf(line, sizeof line, "%d rows (Y)", g_copy.y);
        SetDlgItemTextA(dlg, IDC_SLICE_ROWS, line);
        std::snprintf(line, sizeof line, "%d columns (X)", g_copy.x);
        SetDlgItemTextA(dlg, IDC_SLICE_COLS, line);
        // The plane indexes planes here and titles in fill_slices, so a value above 2 falls back
        // to the Z slices.
        if (g_copy.slice_plane > 2)
            g_copy.slice_plane = 0;
        CheckRadioButton(dlg, IDC_SLICE_XY, IDC_SLICE_YZ, planes[g_copy.slice_plane]);
        fill_slices(dlg);
        return TRUE;
    }
    case WM_COMMAND:
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        switch (LOWORD(wp)) {
        case IDC_SLICE_XY:
        case IDC_SLICE_XZ:
        case IDC_SLICE_YZ:
            if (HIWORD(wp) == BN_CLICKED) {
                g_copy.slice_plane = static_cast<uint8_t>(LOWORD(wp) - IDC_SLICE_XY);
                fill_slices(dlg);
            }
            return TRUE;
        case IDOK: {
            HWND list = GetDlgItem(dlg, IDC_SLICE_LIST);
            int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            std::string text;
            for (int i = 0; i < n; ++i)
                if (SendMessageA(list, LB_GETSEL, i, 0) > 0)
                    text += (text.empty() ? "" : ",") + std::to_string(i);
            // With nothing selected the former text of slices stays. A text that is too long loses
            // whole numbers, not half of one: in an 8-byte field "0,1,2,3,4" would be cut at the
            // comma at index 7, leaving "0,1,2,3" and room for the ending zero.
            if (!text.empty()) {
                if (text.size() >= sizeof g_copy.slices)   // more than the list text holds
                    text.resize(text.rfind(',', sizeof g_copy.slices - 1));
                std::snprintf(g_copy.slices, sizeof g_copy.slices, "%s", text.c_str());
            }
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        }
        break;
    }
    return FALSE;
}

// ---- View File ---------------------------------------------------------------------

struct ViewArgs {
    const char *path;
    const char *text;
    HFONT font;
};

INT_PTR CALLBACK view_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ViewArgs *a = reinterpret_cast<ViewArgs *>(lp);
        // The arguments live on the stack of IMP_ViewFile for as long as the modal dialog runs.
        // Keeping the pointer with the window lets WM_DESTROY find the font.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        SetDlgItemTextA(dlg, IDC_VIEW_FILE, a->path ? a->path : "");
        HDC dc = GetDC(dlg);
        // A negative height asks for a character height without the internal leading. Nine points
        // at 96 dots per inch give 96 * 9 / 72 = 12, so -12.
        int height = -(GetDeviceCaps(dc, LOGPIXELSY) * 9 / 72);
        ReleaseDC(dlg, dc);
        a->font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
        if (a->font)
            SendDlgItemMessageA(dlg, IDC_VIEW_TEXT, WM_SETFONT, reinterpret_cast<WPARAM>(a->font), FALSE);
        // A multi-line edit control expects CR LF line ends. If the conversion yields null, the
        // text is shown as it is. The control keeps its own copy, so the converted text can be
        // freed at once.
        char *converted = STR_ToCrLf(a->text);
        SetDlgItemTextA(dlg, IDC_VIEW_TEXT, converted ? converted : a->text);
        std::free(converted);
        return TRUE;
    }
    case WM_COMMAND:
        if (DlgEnd_OnCancel(dlg, LOWORD(wp)))
            return TRUE;
        if (LOWORD(wp) == IDCANCEL || LOWORD(wp) == IDOK) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        break;
    case WM_DESTROY: {
        ViewArgs *a = reinterpret_cast<ViewArgs *>(GetWindowLongPtrA(dlg, DWLP_USER));
        // WM_SETFONT does not make the control the owner of the font, so the dialog has to delete
        // it.
        if (a && a->font) {
            DeleteObject(a->font);
            a->font = nullptr;
        }
        break;
    }
    }
    return FALSE;
}

}  // namespace

// ---- launchers -------------------------------------------------------------------------

int IMP_AskFormat(ImportJob *job, ImportRequest *r, int text_flag)
{
    g_text_flag = text_flag;
    int result = launch(job, r, IDD_IFORMAT, format_proc, "Import File Format");
    if (result == 0)
        g_last_type = static_cast<int>(r->file_type);
    return result;
}

int IMP_AskBinaryMatrix(ImportJob *job, ImportRequest *r)
{
    g_bin = &kBinMatrix;
    return launch(job, r, IDD_BMATRIX, binary_proc, "Binary Matrix");
}

int IMP_AskBinaryColumns(ImportJob *job, ImportRequest *r)
{
    g_bin = &kBinColumns;
    return launch(job, r, IDD_BCOLUMNS, binary_proc, "Binary Columns");
}

int IMP_AskTextMatrix(ImportJob *job, ImportRequest *r)
{
    return launch(job, r, IDD_TMATRIX, text_matrix_proc, "Text Matrix");
}

int IMP_AskTextColumns(ImportJob *job, ImportRequest *r)
{
    return launch(job, r, IDD_TCOLUMNS, text_columns_proc, "Text Columns");
}

int IMP_AskRecords(ImportJob *job, ImportRequest *r, ImportRecord *records, int count, const char *)
{
    // No records means nothing to ask, which counts as OK without showing a dialog.
    if (!records || count < 1)
        return 0;
    g_records = records;
    // Records beyond IMP_RECORDS_MAX are not listed, and their flags stay untouched. The answer
    // goes into the table itself, so run() is called directly and nothing is copied back to the
    // request.
    g_record_count = count > IMP_RECORDS_MAX ? IMP_RECORDS_MAX : count;
    g_copy = *r;
    g_job = job;
    return run(IDD_RECORDS, records_proc, r->owner, "Multiple Records");
}

int IMP_AskSlices(ImportJob *job, ImportRequest *r)
{
    return launch(job, r, IDD_SLICES, slices_proc, "Slices");
}

int IMP_ViewFile(HWND owner, ImportJob *, const char *path, const char *text)
{
    char *head = nullptr;
    // When no text is given, the head of the file is read and owned here. It must live until the
    // dialog has closed, since the arguments point to it; head stays null when the caller supplied
    // the text, and freeing null does nothing.
    if (!text) {
        head = path ? FILE_ReadHead(path, 32000) : nullptr;
        text = head ? head : "(Not enough memory to view file)";
    }
    ViewArgs a = {path, text, nullptr};
    INT_PTR r = DialogBoxParamA(IMP_Instance(), MAKEINTRESOURCEA(IDD_VIEWFILE), owner, view_proc,
                                reinterpret_cast<LPARAM>(&a));
    std::free(head);
    if (r == -1 || r == 0) {
        char msg[256];
        std::snprintf(msg, sizeof msg, "ERROR(%lu) Cannot start dialog: %s\n", GetLastError(), "View File");
        MSG_Box(owner, msg, "Error", MB_OK | MB_ICONWARNING);
        return -1;
    }
    return static_cast<int>(r);
}

void IMP_HexView(HWND owner, ImportJob *job)
{
    if (!job)
        return;
    int fd;
    if (IMP_Open(job->path, &fd) != 0) {
        IMP_InfoBox(job, "File could not be opened for reading.\n");
        return;
    }
    uint8_t bytes[IMP_HEX_MAX_BYTES];
    int64_t length = 0;
    int ok = IMP_Length(fd, &length) == 0;
    // Takes the whole of a short file and at most IMP_HEX_MAX_BYTES of a long one, the size of the
    // buffer. The chain stops at the first failing step, and the file is closed before ok is
    // tested, so both outcomes release it.
    size_t n = ok ? static_cast<size_t>(length < IMP_HEX_MAX_BYTES ? length : IMP_HEX_MAX_BYTES) : 0;
    ok = ok && IMP_Seek(fd, 0, 0) == 0 && IMP_Read(fd, n, bytes) == 0;
    IMP_Close(fd);
    if (!ok)
        return;   // a read error ends the view silently
    char *text = IMP_HexDump(bytes, n);
    // The null path leaves the file name in View File empty.
    if (text)
        IMP_ViewFile(owner, job, nullptr, text);
    std::free(text);
}
