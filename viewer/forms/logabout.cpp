// logabout: the about box.
#include "logabout.h"

#include "MirelApp.h"
#include "res/resource.h"

namespace mirel {

namespace {

// The font is held here from WM_INITDIALOG, which creates it for both labels, to WM_DESTROY, which
// deletes it, because WM_SETFONT does not pass ownership to a control. One variable serves one
// open box at a time.
HFONT g_titleFont = nullptr;

INT_PTR CALLBACK AboutProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // The product name and version in "ＭＳ Ｐ明朝", 16 pixels high.
        static const WCHAR face[] = {0xFF2D, 0xFF33, ' ', 0xFF30, 0x660E, 0x671D, 0};
        g_titleFont = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        SendDlgItemMessageW(dlg, IDC_PRODUCTNAME, WM_SETFONT, WPARAM(g_titleFont), FALSE);
        SendDlgItemMessageW(dlg, IDC_VERSION, WM_SETFONT, WPARAM(g_titleFont), FALSE);
        return TRUE;
    }
    case WM_COMMAND:
        // Esc and the close box arrive here as IDCANCEL too, through the dialog manager's default
        // handling.
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)
            EndDialog(dlg, 0);
        return TRUE;
    case WM_DESTROY:
        if (g_titleFont)
            DeleteObject(g_titleFont);
        g_titleFont = nullptr;
        return FALSE;
    }
    return FALSE;
}

}  // namespace

void ShowAboutBox(HWND owner)
{
    DialogBoxParamW(App().instance, MAKEINTRESOURCEW(IDD_ABOUTBOX), owner, AboutProc, 0);
}

}  // namespace mirel
