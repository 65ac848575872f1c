// ColumnDlg (Win32): the dialogs of the column import: Select Column(s),
// Data Placement and Target Matrix Parameters, and the column import's
// window side (the column choice and the fill of a grid).
#pragma once
#include <windows.h>

struct ColumnImportSettings;
struct ImportJob;

// Select Column(s) on a copy of settings. OK copies it back (0); Cancel
// empties the data columns and sets both column numbers to 0 (-2); when the
// dialog cannot start, message 65289 and the settings stay (-1).
int DlgCols_RunDialog(HWND owner, ColumnImportSettings *settings, ImportJob *job);
// Data Placement: OK copies back and sets fill_value to the background.
int DlgPlace_RunDialog(HWND owner, ColumnImportSettings *settings);
// Target Matrix Parameters: OK copies back; the accepted data range goes
// into the data column itself.
int DlgTarget_RunDialog(HWND owner, ColumnImportSettings *settings, ImportJob *job);
// Installs the dialogs and the fill routine as the column import's host.
void ColImp_InstallWin32(void);
