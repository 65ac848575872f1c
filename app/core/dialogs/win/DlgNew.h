// DlgNew: the New Dataset dialog (512): File > New.
#pragma once
#include <windows.h>

// Runs the dialog; after OK a dataset of that name and size is made with
// all values 0.0 or 1.0 and its spreadsheet window opened (a name in use
// gives the warning "Unable to create new dataset: name already used").
void DlgNew_RunDialog(HWND owner);
