/*
 * Shows a modal box with the product title and version. DlgAbout_RunDialog blocks in
 * DialogBoxParamA while about_proc fills the controls and answers the buttons; nothing is handed
 * back to the caller.
 */
#include "core/dialogs/win/DlgAbout.h"

#include "core/feedback/MSG.h"
#include "core/process/win/AppState.h"
#include "core/dialogs/win/DlgSupport.h"
#include "resource.h"

#include <cstdio>

static const char kProduct[] = "Veltrix";
static const char kTitlePrefix[] = "";
static const char kVersion[] = "Version 3.4";
static const char kSpecialMessage[] = "";

static INT_PTR CALLBACK about_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        char text[64];
        std::snprintf(text, sizeof text, "About %s %s", kTitlePrefix, kProduct);
        SetWindowTextA(dlg, text);
        std::snprintf(text, sizeof text, "%s %s", kTitlePrefix, kProduct);
        SetDlgItemTextA(dlg, IDC_ABOUT_TITLE, text);
        SetDlgItemTextA(dlg, IDC_ABOUT_VERSION, kVersion);
        SetDlgItemTextA(dlg, IDC_ABOUT_SPECIAL, kSpecialMessage);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        case IDC_ABOUT_SUPPORT:
            // The About box is the owner, so it stays open beneath and is usable again once this
            // call returns.
            DlgSupport_RunDialog(dlg);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void DlgAbout_RunDialog(HWND owner)
{
    // Only -1 means the box could not be created; 0 (Cancel) and IDOK both count as a normal close
    // and need no action.
    if (DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_ABOUT), owner, about_proc, 0) == -1) {
        char caption[64];
        std::snprintf(caption, sizeof caption, "About %s %s", kTitlePrefix, kProduct);
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, caption);
    }
}
