// MSG: the error and warning boxes of velplot3, and the one routine every
// message box of the program goes through.
#pragma once
#include <windows.h>

// Every box of the program: MessageBoxA unless a test hook is installed, in
// which case the hook answers instead (no window is shown).
typedef int (*MsgBoxHook)(HWND owner, const char *text, const char *caption, UINT type);
int MSG_Box(HWND owner, const char *text, const char *caption, UINT type);
// Installs a hook (null removes it); returns the previous one.
MsgBoxHook MSG_SetBoxHook(MsgBoxHook hook);

// Shows "A system error has occurred. (0x%08lx - 0x%04x)\n" with the code
// and the low 16 bits of id, followed by the string-table text of id
// formatted with the arguments (for id 0xFFFF or 0xFFFE the next argument
// is the printf format), or "--No Error Message Text Available--". Caption
// "Error!", owner the frame; the splash is closed first. Returns the box's
// result; never fails.
int MSG_SystemError(DWORD code, UINT id, ...);
// Builds the text MSG_SystemError shows (at most size bytes, terminated).
void MSG_FormatSystemError(char *out, size_t size, DWORD code, UINT id, va_list args);
// Shows text captioned "Warning!" owned by owner (the frame when null),
// after closing the splash; returns the box's result.
int MSG_Warning(const char *text, HWND owner);

// Literal-format ids of MSG_SystemError.
enum { MSG_LITERAL = 0xFFFF, MSG_LITERAL2 = 0xFFFE };
