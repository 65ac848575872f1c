// MacWindowsWin: the window side of the window built-ins: menu commands
// sent to the window, the selection spread; registers the workers.
#pragma once

// Installs the hooks and registers the window built-ins (start-up).
void MacWindows_InstallWin32(void);
