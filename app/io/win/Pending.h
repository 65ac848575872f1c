// Win32 entry points of file modules that are not built yet: stubs. The
// module that builds one moves its declaration to its own header and
// deletes the stub.
#pragma once
#include <windows.h>

// Opens a data file (project file or any importable format); 1 ok, 0 after
// its own box.
int FILE_Open(const char *path);
// Remembers the module whose dialog resources the import dialogs load.
void IMP_SetInstance(HINSTANCE instance);

struct Plan;

// File > Open: the open-file dialog, then FILE_Open of the chosen path.
void DlgOpen_RunDialog(HWND owner);
// Project save of the window's dataset to path; 0 ok, -1 failure.
int HDF_SaveProject(Plan *plan, const char *path);
// The Save As dialog of a window; 0 done, -1 cancelled or failed.
int DlgSave_RunDialog(Plan *plan);
void DlgPage_RunDialog(HWND owner);
// The print dialog on the program's print set-up record; its result.
int DlgPrnt_RunDialog(HWND owner, int want_dc);
// Copy As (19) / Paste As (20) with options.
void DlgCopyAs_RunDialog(HWND owner, Plan *plan, int command);

// Printing: a printer context from the print dialog (null when cancelled),
// the print job around a page routine, and the page brackets.
HDC PRINT_GetPrinterDC(HWND owner);
void PRINT_Window(Plan *plan, int (*page_routine)(HDC printer, Plan *plan));
void PRINT_SetPageTotal(int pages);
// -1 cancelled, 0 page outside the chosen range, 1 print the page.
int PRINT_StartPage(Plan *plan, int top, int left, int bottom, int right, int page_height);
// 0 cancelled, 1 page ended.
int PRINT_EndPage(void);

// Clipboard: the window's selection as tab-separated text (0 ok, -1 failed),
// pasting text into the selection, and whether the clipboard holds text.
int VW_CopyFloat(Plan *plan, int with_scales);
void CLIP_PasteText(Plan *plan);
bool CLIP_HasText(void);
// Create Macro of a window.
void MAC_CreateMacro(Plan *plan);
