// Win32 entry points of macro-side modules that are not built yet.
// A stub a user reaches through a command or dialog says "Feature not
// implemented [name]." (MSG_NotImplemented); one called only from inside
// the program answers quietly, never with a success its caller would lose
// data by. The module that builds one moves its declaration to its own
// header and deletes the stub.
#pragma once
#include <windows.h>

// MathLink poll timer of the frame.
void VML_OnTimer(HWND frame, UINT_PTR id);

struct Plan;
struct Dataset;

// Numbers menu: generated scales, smoothing, resampling, fill missing data.
void DlgScale_RunDialog(Plan *plan);
int menu_data_smoothing(Dataset *dataset);
void DlgResmp_RunDialog(Plan *plan);
void menu_fill_missing_data(Plan *plan);
// The macro dialogs are in macro/library/win/DlgMacro.h; the MathLink dialog.
#include "macro/library/win/DlgMacro.h"
void DlgMLink_RunDialog(HWND owner);
