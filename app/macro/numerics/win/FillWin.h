// FillWin: the Fill Missing Data command, the fill and kriging dialogs and
// the Kriging Statistics box (Win32 half of the fill and kriging modules).
#pragma once
#include <windows.h>

struct Dataset;
struct FillParameters;
struct Plan;

// Installs the statistics box as krige_grid's statistics handler (shown
// only while user_interactive is true, over the frame) and kriging's
// runner on threads.
void Fill_InstallWin32(void);

// Installs krige_grid's runner on Win32 threads, Krig_DefaultWorkers of the
// processors (called by Fill_InstallWin32).
void Krig_InstallWin32Runner(void);

// Fill Missing Data dialog on a copy of params: mode 1 the dataset fill,
// mode 0 the column import ("Column Import: Matrix Fill"). On OK the copy
// replaces params and the fill macro variables are written; 1 on OK, -1 on
// Cancel or when the dialog cannot start.
int DlgFill_RunDialog(HWND owner, FillParameters *params, int mode);
// Weighted Fill Parameters on a copy: weight function, search range,
// preserve flag. OK takes the copy over.
void DlgWFill_RunDialog(HWND owner, FillParameters *params);
// Kriging Parameters on a copy: model, ranges, sill, nugget, desired
// samples and the variance and statistics flags; OK takes the copy over.
// Stores owner in the record's kriging settings.
void DlgKrig_RunDialog(HWND owner, FillParameters *params);
// The Kriging Statistics box (ticks in sixtieths of a second).
void DlgKStat_RunDialog(HWND owner, int samples, int largest, int smallest, int col_block, int row_block,
                        int layer_block, unsigned ticks);

// Fills the dataset's values in place (Fill_Grid); with kriging and the
// variance flag also makes "<name>_var" (made unique) and opens its window.
// A kriging failure shows "Bad covariance matrix" (-2) or "Kriging failed:
// %d"; a cancel shows nothing. On success the data and display range are
// set from the values. Returns Fill_Grid's result (-1 when the variance
// dataset cannot be made).
int fill_missing_data(Dataset *dataset, FillParameters *params);

// The Fill Missing Data command on the window's dataset: the dialog, then
// "<name>_md" (made unique) filled and opened in its spreadsheet window.
void menu_fill_missing_data(Plan *plan);
