// Win32 entry points of macro-side modules that are not built yet: stubs
// that succeed and do nothing. The module that builds one moves its
// declaration to its own header and deletes the stub.
#pragma once
#include <windows.h>

// MathLink poll timer of the frame.
void VML_OnTimer(HWND frame, UINT_PTR id);

struct Plan;
struct Dataset;

// Numbers menu: generated scales, smoothing, resampling (Fill Missing Data:
// macro/numerics/win/FillWin.h).
void DlgScale_RunDialog(Plan *plan);
int menu_data_smoothing(Dataset *dataset);
void DlgResmp_RunDialog(Plan *plan);
// The macro dialogs are in macro/library/win/DlgMacro.h; the MathLink dialog.
#include "macro/library/win/DlgMacro.h"
void DlgMLink_RunDialog(HWND owner);
