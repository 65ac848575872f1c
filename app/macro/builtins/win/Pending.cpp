#include "macro/builtins/win/Pending.h"

#include "core/feedback/MSG.h"

void VML_OnTimer(HWND, UINT_PTR) {}
void DlgMLink_RunDialog(HWND) { MSG_NotImplemented("DlgMLink_RunDialog"); }
