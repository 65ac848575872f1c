// DlgMinMax: the Dataset Min/Max dialog (544): the display range of a
// dataset.
#pragma once
#include <windows.h>

struct Plan;

// Runs the dialog on the dataset of plan's window; after OK the dataset's
// display minimum and maximum take the values.
void DlgMinMax_RunDialog(HWND owner, Plan *plan);
