#include "macro/builtins/win/Pending.h"

void VML_OnTimer(HWND, UINT_PTR) {}
void DlgScale_RunDialog(Plan *) {}
int menu_data_smoothing(Dataset *) { return 0; }
void DlgResmp_RunDialog(Plan *) {}
void DlgMLink_RunDialog(HWND) {}
