// ToolView: the drag helpers every tool window shares (view, pointer,
// XOR outline, the Select drags' anchor, keys and end).
#pragma once
#include <windows.h>

#include "tools/mouse/GripDrag.h"
#include "tools/mouse/SelectDrag.h"

struct Plan;

ToolView Tool_ViewOf(HWND window, const Plan *plan);
PointI Tool_PointOf(LPARAM lp);
// The XOR outline of r (window coordinates) on the window; twice removes it.
void Tool_XorOutline(HWND window, const Plan *plan, const RectI &r);

// The timer of the Select drags (the image-like and the line graph's).
enum { IDT_SelectScroll = 43969 };
// The dataset's anchor cell (column, row).
PointI Tool_AnchorOf(const Plan *plan);
bool Tool_KeyDown(int vk);
// An arrow key moving the selection (the client size stands for the page).
void Tool_SelectionKey(HWND window, Plan *plan, WPARAM vk);
// The end of a Select drag: timer and capture released, the finished
// selection spread to every window of the dataset.
void Tool_FinishSelect(HWND window, Plan *plan, SelectDrag *drag);
