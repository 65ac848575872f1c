#include "plot/select/win/Pending.h"

int Image_RegisterClass(void) { return 1; }
int Surf_RegisterClass(void) { return 1; }
int Line_RegisterClass(void) { return 1; }
int Hist_RegisterClass(void) { return 1; }
int Vect_RegisterClass(void) { return 1; }
int Cont_RegisterClass(void) { return 1; }
int Interp_RegisterClass(void) { return 1; }
void DlgISize_RunDialog(HWND, Plan *, int) {}
