// Win32 entry points of core modules that are not built yet (see
// core/Pending.h for the rule): stubs that succeed and do nothing.
#pragma once
#include <windows.h>

struct Plan;
struct PlanClass;

// The preference dialogs are in core/win/DlgPrefs.h.
#include "core/dialogs/win/DlgPrefs.h"
