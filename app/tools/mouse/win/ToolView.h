// ToolView: the drag helpers every tool window shares (view, pointer,
// XOR outline).
#pragma once
#include <windows.h>

#include "tools/mouse/GripDrag.h"

struct Plan;

ToolView Tool_ViewOf(HWND window, const Plan *plan);
PointI Tool_PointOf(LPARAM lp);
// The XOR outline of r (window coordinates) on the window; twice removes it.
void Tool_XorOutline(HWND window, const Plan *plan, const RectI &r);
