// The link dialog (command 46): the link text, its state, Connect and
// Disconnect.
#include <windows.h>

#include "core/feedback/MSG.h"
#include "core/process/win/AppState.h"
#include "macro/link/win/VML.h"
#include "res/resource.h"

namespace {

int g_busy;   // a command is being handled

// Sets every control from the state VML reports, so Connect and Disconnect are never enabled
// together. It also makes the dialog the owner of link warnings while it is up.
void refresh(HWND dlg)
{
    VML_SetMessageOwner(dlg);
    char text[256];
    VML_GetLinkName(text);
    // 255 characters and the terminator just fill the 256-byte buffers used here and in
    // on_connect.
    SendDlgItemMessageA(dlg, IDC_MLINK_EDIT, EM_LIMITTEXT, 255, 0);
    SetDlgItemTextA(dlg, IDC_MLINK_EDIT, text);
    const int open = VML_IsOpen();
    SetDlgItemTextA(dlg, IDC_MLINK_STATUS, open ? "Connected." : "Not Connected.");
    EnableWindow(GetDlgItem(dlg, IDC_MLINK_CONNECT), !open);
    EnableWindow(GetDlgItem(dlg, IDC_MLINK_EDIT), !open);
    EnableWindow(GetDlgItem(dlg, IDC_MLINK_DISCONNECT), open);
}

void on_connect(HWND dlg)
{
    char text[256] = "";
    GetDlgItemTextA(dlg, IDC_MLINK_EDIT, text, sizeof text);
    SetDlgItemTextA(dlg, IDC_MLINK_STATUS, "Attempting to open the link...");
    // The result is 1 for an open link, 0 for a failed attempt and -1 when the library cannot be
    // used or a link is already open. Both 1 and -1 go to refresh, which shows the actual state.
    if (VML_OpenLink(text) != 0)
        refresh(dlg);
    else
        SetDlgItemTextA(dlg, IDC_MLINK_STATUS, "The link could not be opened.");
}

void on_command(HWND dlg, int id)
{
    if (id == IDC_MLINK_EDIT || g_busy)
        return;   // edit notifications, and commands that arrive while one runs
    g_busy = 1;
    switch (id) {
    case IDC_MLINK_CONNECT: on_connect(dlg); break;
    case IDC_MLINK_DISCONNECT: VML_CloseLink(); refresh(dlg); break;
    case IDOK:
    case IDCANCEL: EndDialog(dlg, id); break;
    }
    g_busy = 0;
}

INT_PTR CALLBACK mlink_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: refresh(dlg); return TRUE;
    case WM_COMMAND: on_command(dlg, LOWORD(wp)); return TRUE;
    }
    return FALSE;
}

}  // namespace

void DlgMLink_RunDialog(HWND owner)
{
    g_busy = 0;
    INT_PTR r = DialogBoxParamA(App_Instance(), MAKEINTRESOURCEA(IDD_MLINK), owner, mlink_proc, 0);
    // The dialog window is gone by now, so link warnings must go back to the frame.
    VML_SetMessageOwner(nullptr);
    if (r == -1)
        MSG_SystemError(MSG_LastError(), IDS_NODIALOG, "MathLink to Mathematica");
}
