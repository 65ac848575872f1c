// Win32 entry points of plot modules that are not built yet: stubs that
// succeed and do nothing. The module that builds one moves its declaration
// to its own header and deletes the stub.
#pragma once
#include <windows.h>

// Built since, in their own headers; included here until their callers
// include those headers.
#include "plot/color/ClrLib.h"
#include "plot/color/win/ClrPalette.h"
#include "plot/color/win/DlgCTab.h"

struct Plan;

int Image_RegisterClass(void);
int Surf_RegisterClass(void);
int Line_RegisterClass(void);
int Hist_RegisterClass(void);
int Vect_RegisterClass(void);
int Cont_RegisterClass(void);
int Interp_RegisterClass(void);

// The Image Size dialog.
void DlgISize_RunDialog(HWND owner, Plan *plan, int apply);
