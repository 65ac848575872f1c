// Key (Win32 half): the keyboard states and the scroll messages of a key.
#pragma once
#include <windows.h>
#include "core/sheet/Key.h"

// KEY_MoveSelectionWith with the keyboard's Shift and Ctrl states.
int KEY_MoveSelection(Plan *plan, int key, SelectionRequest *request, int page_cols, int page_rows, int *changed);
// Sends UM_HScroll, UM_VScroll or UM_ScrollTo for key to window; 1 when the
// key scrolls, 0 otherwise (and always with Shift held).
int KEY_Scroll(HWND window, int key, int last_x, int last_y);
