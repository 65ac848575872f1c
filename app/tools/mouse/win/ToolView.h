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

// What differs between the Select tools (the image-like plots' and the line
// graph's); the messages are handled alike.
struct SelectToolKind {
    SelectDrag *drag;
    bool (*acts)(const Plan *plan);   // presses and keys act (the selection shown, ...)
    void (*press)(HWND window, Plan *plan, WPARAM keys, LPARAM point);
    void (*move)(HWND window, Plan *plan, PointI client, bool ctrl);
    void (*finish)(HWND window, Plan *plan);   // clean-up before Tool_FinishSelect
    bool (*outside)(const SelectDrag *drag, const ToolView *view);   // the timer repeats the last event
};
// The window procedure of a Select tool of that kind.
LRESULT Tool_SelectKindProc(const SelectToolKind *kind, HWND window, UINT msg, WPARAM wp, LPARAM lp);
