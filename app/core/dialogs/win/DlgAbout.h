// DlgAbout: the About box (dialog 736), with the button that opens the
// system information dialog.
#pragma once
#include <windows.h>

// Runs the About box owned by owner; a dialog that cannot start reports
// 65289 with its caption.
void DlgAbout_RunDialog(HWND owner);
