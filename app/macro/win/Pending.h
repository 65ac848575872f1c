// Win32 entry points of macro-side modules that are not built yet: stubs
// that succeed and do nothing. The module that builds one moves its
// declaration to its own header and deletes the stub.
#pragma once
#include <windows.h>

// MathLink poll timer of the frame.
void VML_OnTimer(HWND frame, UINT_PTR id);
