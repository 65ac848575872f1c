#include "macro/builtins/win/Pending.h"

void VML_OnTimer(HWND, UINT_PTR) {}
void DlgMLink_RunDialog(HWND) {}
