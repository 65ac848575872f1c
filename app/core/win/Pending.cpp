#include "core/win/Pending.h"

void DlgDisp_RunDialog(HWND) {}
void DlgPrefs_RunDialog(HWND) {}
