// MSG (Win32 half): the one routine every message box of velplot3 goes
// through, and the host that shows the error and warning boxes.
//
// The texts of MSG_SystemError and MSG_Warning are built by the portable
// half (core/MSG.h); MSG_InstallWin32Host makes them appear as boxes over
// the frame, with the string table of the program's resources and the
// splash closed first.
#pragma once
#include <windows.h>

#include "core/feedback/MSG.h"

// Every box of the program: MessageBoxA unless a test hook is installed, in
// which case the hook answers instead (no window is shown).
typedef int (*MsgBoxHook)(HWND owner, const char *text, const char *caption, UINT type);
int MSG_Box(HWND owner, const char *text, const char *caption, UINT type);
// Installs a hook (null removes it); returns the previous one.
MsgBoxHook MSG_SetBoxHook(MsgBoxHook hook);

// Makes MSG_SystemError and MSG_Warning show their boxes through MSG_Box
// (owner the frame when none is given), read the string table with
// LoadString and take GetLastError as the last error. The program entry
// calls it first of all.
void MSG_InstallWin32Host(void);
