// Entry points the plot windows call whose modules are not built yet: the
// overlays, clipboard and printing. Each stand-in does the least that keeps a window sound (a
// user-reachable one reports "Feature not implemented [name]."); the module
// that builds one moves its declaration to its own header and deletes the
// stand-in.
#pragma once
#include <windows.h>

#include "tools/fiddle/win/FiddleTool.h"
#include "tools/mouse/win/Tool.h"
// Built since, in its own header.
#include "io/clip/win/ClipPicture.h"
#include "plot/windows/win/Overlay.h"

struct Plan;
