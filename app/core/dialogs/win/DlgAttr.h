// DlgAttr: the Attributes dialog (928): name, axis names and number
// formats of the dataset of a window.
#pragma once
#include <windows.h>

struct Plan;

// Runs the dialog on plan's dataset; after OK the names and formats are
// stored and the windows told.
void DlgAttr_RunDialog(Plan *plan);
