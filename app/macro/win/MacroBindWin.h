// MacroBindWin: the macro host of velplot3 with its Win32 hooks. The
// program installs it at start-up, before the preferences file runs.
#pragma once

// MacroBind_Install with the window side's beep (UTIL_Beep). The macro
// library and the notebook add their hooks with MacroBind_SetHooks.
void MacroBind_InstallWin32(void);
