// Win32 entry points of macro-side modules that are not built yet: stubs
// that succeed and do nothing. The module that builds one moves its
// declaration to its own header and deletes the stub.
#pragma once
#include <windows.h>

// MathLink poll timer of the frame.
void VML_OnTimer(HWND frame, UINT_PTR id);

struct Plan;
struct Dataset;

// The macro dialogs are in macro/library/win/DlgMacro.h; the MathLink dialog.
#include "macro/library/win/DlgMacro.h"
void DlgMLink_RunDialog(HWND owner);
