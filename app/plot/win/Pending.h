// Win32 entry points of plot modules that are not built yet: stubs that
// succeed and do nothing. The module that builds one moves its declaration
// to its own header and deletes the stub.
#pragma once
#include <windows.h>

struct Plan;

int CLR_DetectDisplay(void);         // display mode and shared palette; 1 ok
void CLR_ApplyPalette(Plan *plan);   // null: the default palette
LRESULT CLR_RealizeFramePalette(HWND frame);
void CLR_InstallBuiltins(void);
int Image_RegisterClass(void);
int Surf_RegisterClass(void);
int Line_RegisterClass(void);
int Hist_RegisterClass(void);
int Vect_RegisterClass(void);
int Cont_RegisterClass(void);
int Interp_RegisterClass(void);
