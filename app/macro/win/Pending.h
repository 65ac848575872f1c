// Win32 entry points of macro-side modules that are not built yet: stubs
// that succeed and do nothing. The module that builds one moves its
// declaration to its own header and deletes the stub.
#pragma once
#include <windows.h>

// Macro library: 0 when the list was loaded, MAC_LIBRARY_UNAVAILABLE when
// the library file cannot be opened (the samples are then installed).
enum { MAC_LIBRARY_UNAVAILABLE = 1 };
int MAC_LoadList(void);
void MAC_InstallSamples(void);
// Runs the stored macro of that name; its status (0 ok).
int Macro_RunNamed(const char *name);
// MathLink poll timer of the frame.
void VML_OnTimer(HWND frame, UINT_PTR id);
