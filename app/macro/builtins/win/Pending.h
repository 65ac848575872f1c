// Win32 entry points of macro-side modules that are not built yet.
// A stub a user reaches through a command or dialog says "Feature not
// implemented [name]." (MSG_NotImplemented); one called only from inside
// the program answers quietly, never with a success its caller would lose
// data by. The module that builds one moves its declaration to its own
// header and deletes the stub.
#pragma once
#include <windows.h>

struct Plan;
struct Dataset;

// The macro dialogs are in macro/library/win/DlgMacro.h, the link's in
// macro/link/win/VML.h.
#include "macro/library/win/DlgMacro.h"
#include "macro/link/win/VML.h"
