/*
 * Answers unbuilt entry points with a message naming the function; smoothing also returns -1
 * rather than a success, and the timer callback stays silent.
 */
#include "macro/builtins/win/Pending.h"

#include "core/feedback/MSG.h"

void VML_OnTimer(HWND, UINT_PTR) {}
void DlgScale_RunDialog(Plan *) { MSG_NotImplemented("DlgScale_RunDialog"); }
int menu_data_smoothing(Dataset *) { MSG_NotImplemented("menu_data_smoothing"); return -1; }
void DlgResmp_RunDialog(Plan *) { MSG_NotImplemented("DlgResmp_RunDialog"); }
void menu_fill_missing_data(Plan *) { MSG_NotImplemented("menu_fill_missing_data"); }
void DlgMLink_RunDialog(HWND) { MSG_NotImplemented("DlgMLink_RunDialog"); }
