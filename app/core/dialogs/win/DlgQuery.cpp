/*
 * Asks the save question and returns the id of the button pressed. DlgQuery_RunDialog places the
 * question in the static g_query, query_proc reads it, and the button's command id becomes the
 * dialog result. The question pointer is borrowed and must stay valid while the dialog runs.
 */
#include "core/dialogs/win/DlgQuery.h"

#include "core/process/win/AppState.h"
#include "resource.h"

#include <cstdio>

static const char kProduct[] = "Veltrix";
static const char kTitlePrefix[] = "";

static struct {
    const char *question;
    int allow_no_to_all;
} g_query;

static INT_PTR CALLBACK query_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        char caption[64];
        std::snprintf(caption, sizeof caption, "%s %s", kTitlePrefix, kProduct);
        SetWindowTextA(dlg, caption);
        SetDlgItemTextA(dlg, IDC_QUERY_TEXT, g_query.question ? g_query.question : "");
        EnableWindow(GetDlgItem(dlg, IDC_QUERY_NOTOALL), g_query.allow_no_to_all ? TRUE : FALSE);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case IDC_QUERY_NO:
        case IDCANCEL:
            // The command id is passed through unchanged, so the resource ids are also the answers
            // that callers compare with.
            EndDialog(dlg, LOWORD(wp));
            return TRUE;
        case IDC_QUERY_NOTOALL:
            // Tested again besides disabling the button, so a command sent some other way cannot
            // give an answer the caller did not allow.
            if (g_query.allow_no_to_all)
                EndDialog(dlg, IDC_QUERY_NOTOALL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

int DlgQuery_RunDialog(HWND owner, const char *question, int allow_no_to_all)
{
    g_query = {question, allow_no_to_all};
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_QUERY), owner, query_proc, 0);
    // A question that cannot be asked keeps everything: Cancel.
    if (r == IDOK || r == IDC_QUERY_NO || r == IDC_QUERY_NOTOALL)
        return static_cast<int>(r);
    return IDCANCEL;
}
