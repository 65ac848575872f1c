// DlgCTab: the Custom Color Tables dialog (944) and the library's list box.
//
// Opened with the apply flag (command 51) it lists the user's tables and
// applies the one chosen to the window; without it it lists every table and
// offers duplicate, rename and delete. Both import and export colour-table
// files.
#pragma once
#include <windows.h>

struct Plan;

// Adds each table's name in library order (LB_ADDSTRING) with its flags as
// item data; with user_only set only tables that are not built in.
void CLR_FillTableList(HWND list, int user_only);
// Runs dialog 944. A choice with the apply flag becomes the window's table
// (shown; re-rendered in true colour) and color_table. A dialog that cannot
// start reports 65289 with "Custom Color Tables".
void DlgCTab_RunDialog(HWND owner, Plan *plan, int apply);

// The file choice of Import (save 0) and Export (save 1): fills path (size
// bytes) and *filter (1 HDF, 2 raw; in: the remembered one) and returns 1,
// or 0 when cancelled. The default shows the common file dialogs; tests
// install their own (null restores the default).
typedef int (*CTabFileChooser)(HWND owner, int save, char *path, int size, int *filter);
void DlgCTab_SetFileChooser(CTabFileChooser chooser);
