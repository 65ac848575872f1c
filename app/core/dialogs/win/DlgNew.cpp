/*
 * Collects the name, size and fill value for a new dataset and then creates it. DlgNew_RunDialog
 * puts defaults into the static g_new, new_proc shows and edits them, and read_fields writes the
 * accepted values back. Nothing is created while the dialog is open: the caller acts on g_new
 * after IDOK, and a cancelled dialog has no effect. Because g_new is shared, two of these dialogs
 * cannot run at once.
 */
#include "core/dialogs/win/DlgNew.h"

#include "core/model/Dataset.h"
#include "core/controls/win/Dlg.h"
#include "core/feedback/MSG.h"
#include "core/process/win/AppState.h"
#include "core/controls/win/Wex.h"
#include "resource.h"

#include <cstdio>
#include <cstring>

// What the dialog asked for (one New Dataset dialog runs at a time).
static struct {
    char name[256];
    int32_t rows, cols;
    int zero;
} g_new;

static void enable_ok(HWND dlg)
{
    EnableWindow(GetDlgItem(dlg, IDOK), GetWindowTextLengthA(GetDlgItem(dlg, IDC_NEW_NAME)) > 0);
}

// Reads the fields; false while a count is refused (the field shows its
// corrected value or the box has told why), so the dialog stays open.
static bool read_fields(HWND dlg)
{
    // Both counts go into locals first, so g_new stays unchanged when either field is refused.
    int status = 0;
    int32_t rows = 0, cols = 0;
    if (CC_IntGetValue(GetDlgItem(dlg, IDC_NEW_ROWS), &status, &rows) < 0)
        return false;
    if (CC_IntGetValue(GetDlgItem(dlg, IDC_NEW_COLS), &status, &cols) < 0)
        return false;
    g_new.rows = rows;
    g_new.cols = cols;
    g_new.zero = IsDlgButtonChecked(dlg, IDC_NEW_ZERO) == BST_CHECKED;
    GetDlgItemTextA(dlg, IDC_NEW_NAME, g_new.name, sizeof g_new.name);
    return true;
}

static INT_PTR CALLBACK new_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // 254 characters plus the terminator fit the 256 bytes of g_new.name.
        SendDlgItemMessageA(dlg, IDC_NEW_NAME, EM_LIMITTEXT, 254, 0);
        SetDlgItemTextA(dlg, IDC_NEW_NAME, g_new.name);
        DLG_SetIntField(dlg, IDC_NEW_ROWS, g_new.rows, 1, 2147483647, "%d");
        DLG_SetIntField(dlg, IDC_NEW_COLS, g_new.cols, 1, 2147483647, "%d");
        // The two radio ids must stay adjacent, zero first, because CheckRadioButton clears the
        // whole id range before setting one.
        CheckRadioButton(dlg, IDC_NEW_ZERO, IDC_NEW_ONE, g_new.zero ? IDC_NEW_ZERO : IDC_NEW_ONE);
        enable_ok(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_NEW_NAME:
            enable_ok(dlg);
            return TRUE;
        case IDOK:
            // An IDOK command can arrive while the button is disabled; the test keeps an empty
            // name out.
            if (IsWindowEnabled(GetDlgItem(dlg, IDOK)) && read_fields(dlg))
                EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void DlgNew_RunDialog(HWND owner)
{
    g_new.rows = g_new.cols = 20;
    g_new.zero = 1;
    unique_dataset_name(g_new.name, "Untitled", "");
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_NEW), owner, new_proc, 0);
    if (r == -1) {
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "New Dataset");
        return;
    }
    if (r != IDOK)
        return;
    // The dialog has already closed here, so a name in use ends the command and the entries are
    // dropped.
    if (find_text_window(g_new.name)) {
        MSG_Warning("Unable to create new dataset: name already used", owner);
        return;
    }
    g_new.name[255] = 0;
    new_dataset_filled(g_new.name, g_new.cols, g_new.rows, g_new.zero);
}
