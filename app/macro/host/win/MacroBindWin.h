// MacroBindWin: the macro host of velplot3 with the program's own parts
// plugged in. The program installs it at start-up, before the preferences
// file runs.
#pragma once

// MacroBind_Install with the program's macro library (stored macros run
// from macros.qvn in the program folder) and the window side's beep
// (UTIL_Beep). The notebook adds its print hook with MacroBind_SetHooks.
void MacroBind_InstallWin32(void);
