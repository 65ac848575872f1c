// Win32 entry points of core modules that are not built yet.
// A stub a user reaches through a command or dialog says "Feature not
// implemented [name]." (MSG_NotImplemented); one called only from inside
// the program answers quietly, never with a success its caller would lose
// data by. The module that builds one moves its declaration to its own
// header and deletes the stub.
#pragma once
#include <windows.h>

struct Plan;
struct PlanClass;

// The preference dialogs are in core/win/DlgPrefs.h.
#include "core/dialogs/win/DlgPrefs.h"
