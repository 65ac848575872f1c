#include "plot/select/win/Pending.h"

int CLR_DetectDisplay(void) { return 1; }
void CLR_ApplyPalette(Plan *) {}
LRESULT CLR_RealizeFramePalette(HWND) { return 0; }
void CLR_InstallBuiltins(void) {}
int Image_RegisterClass(void) { return 1; }
int Surf_RegisterClass(void) { return 1; }
int Line_RegisterClass(void) { return 1; }
int Hist_RegisterClass(void) { return 1; }
int Vect_RegisterClass(void) { return 1; }
int Cont_RegisterClass(void) { return 1; }
int Interp_RegisterClass(void) { return 1; }
int CLR_WarnNeeds8Bit(void) { return 1; }
void CLR_SelectWindowPalette(HWND) {}
void DlgISize_RunDialog(HWND, Plan *, int) {}
void DlgCTab_RunDialog(HWND, Plan *, int) {}
void CLR_ApplyCustomTable(Plan *) {}
int CLR_TableMenuId(const char *, int *) { return -1; }
void CLR_PreviewMenuTable(int, UINT) {}
const char *CLR_BuiltinTableName(int) { return nullptr; }
