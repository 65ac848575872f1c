// Win32 entry points of the tools and control strips that are not built
// yet.
// A stub a user reaches through a command or dialog says "Feature not
// implemented [name]." (MSG_NotImplemented); one called only from inside
// the program answers quietly, never with a success its caller would lose
// data by. The module that builds one moves its declaration to its own
// header and deletes the stub.
#pragma once
#include <windows.h>

// Tools items 57-65 of menu: greyed by the mask, the current tool checked.
void Tool_UpdateMenu(HMENU menu, int tool, int greyed_mask);

