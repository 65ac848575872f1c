#include "io/import/win/Pending.h"

#include "core/feedback/MSG.h"

#include <cstdio>
#include <cstring>

#include "core/feedback/PROG.h"
#include "core/symbols/Sym.h"
#include "io/import/Import.h"

// ---- other file modules ---------------------------------------------------------
// The stand-ins a user reaches through a command say so ("Feature not
// implemented [name]."); the internal ones answer quietly but never claim
// a success a caller would lose data by.
// Nothing can be saved before the project writer exists: both report a
// failure, so a save question answered Yes keeps the window open.
int DlgSave_RunDialog(Plan *) { MSG_NotImplemented("DlgSave_RunDialog"); return -1; }
void DlgPage_RunDialog(HWND) { MSG_NotImplemented("DlgPage_RunDialog"); }
int DlgPrnt_RunDialog(HWND, int) { MSG_NotImplemented("DlgPrnt_RunDialog"); return 0; }
void DlgCopyAs_RunDialog(HWND, Plan *, int) { MSG_NotImplemented("DlgCopyAs_RunDialog"); }
HDC PRINT_GetPrinterDC(HWND) { return nullptr; }
void PRINT_Window(Plan *, int (*)(HDC, Plan *)) { MSG_NotImplemented("PRINT_Window"); }
void PRINT_SetPageTotal(int) {}
int PRINT_StartPage(Plan *, int, int, int, int, int) { return 1; }
int PRINT_EndPage(void) { return 1; }
