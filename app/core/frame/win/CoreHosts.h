// CoreHosts: puts the Win32 side under the portable core modules.
//
// The core's messages, progress scopes, window list, deferred invalidation
// and file paths are portable code that reaches the window system through
// hosts; this installs all of them. The program entry calls it first of all
// (before any box can be shown or any scope opened); winelib tests call it
// in their set-up.
#pragma once

void CORE_InstallWin32Hosts(void);
