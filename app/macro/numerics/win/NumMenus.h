// NumMenus: the Numbers menu's smoothing, resampling and generated-scales
// commands and their dialogs (Win32 half of the smoothing and resampling
// modules). Each makes a new dataset ("_sm", "_rs", "_s", made unique) and
// opens its spreadsheet window; the source is never changed.
#pragma once
#include <windows.h>

struct Dataset;
struct Plan;

// Smooth Data dialog: the passes (remembered, 5 the first time, 1-255) on
// OK; -1 on Cancel or when the dialog cannot start.
int DlgSmooth_RunDialog(HWND owner);
// Command 35 on a dataset: 1 when "<name>_sm" was made and opened, else 0
// (no data, Cancel, short memory, a failed or cancelled smoothing).
int menu_data_smoothing(Dataset *dataset);

// Select Grid dialog: the chosen grid type (0 linear-linear, 1 log row, 2
// log column, 3 both), also stored into resample_scalerow and
// resample_scalecol; the given type on Cancel.
int DlgGrid_RunDialog(HWND owner, int type);
// "<name>_rs" of new_rows x new_cols resampled from the window's dataset by
// resample_type, resample_scalerow and resample_scalecol; null on failure
// (after a warning box).
Dataset *DS_ResampleToSize(Plan *plan, int new_rows, int new_cols);
// Command 36: the Resample Dataset dialog, then DS_ResampleToSize.
void DlgResmp_RunDialog(Plan *plan);

// Command 32: the Generate Scales dialog on a copy "<name>_s" of the
// window's dataset; OK gives the copy the evenly stepped scales and opens
// it, Cancel releases it.
void DlgScale_RunDialog(Plan *plan);
