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

// Colour module: the 8-bit warning (1 when shown), the palette of a window's
// own DC, the Image Size and Custom Color Tables dialogs, item 115, the
// menu id of a table name (0 and *id, or -1), the preview of a highlighted
// table item and the names of the built-in tables (null when unknown).
int CLR_WarnNeeds8Bit(void);
void CLR_SelectWindowPalette(HWND window);
void DlgISize_RunDialog(HWND owner, Plan *plan, int apply);
void DlgCTab_RunDialog(HWND owner, Plan *plan, int apply);
void CLR_ApplyCustomTable(Plan *plan);
int CLR_TableMenuId(const char *name, int *id);
void CLR_PreviewMenuTable(int flag, UINT command);
const char *CLR_BuiltinTableName(int row);
