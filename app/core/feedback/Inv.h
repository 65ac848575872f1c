// Inv: deferred invalidation of windows during busy periods.
//
// While a long computation pumps messages, plot windows do not repaint:
// their WM_PAINT hands the window to INV_Defer instead, and when the
// outermost bracket ends every deferred window is invalidated once. The list
// holds at most INV_MAX_WINDOWS windows; further ones are not repainted at
// the end. Busy periods (Prog) and printing bracket their work with
// INV_Begin / INV_End.
#pragma once

#include "core/base/W32Types.h"

enum { INV_MAX_WINDOWS = 100 };

// Returns the previous nesting level (to hand to INV_End); when it was 0
// the list is emptied first. The level grows by one.
int INV_Begin(void);
// Lists window unless it is listed already or the list is full (null is
// ignored).
void INV_Defer(HWND window);
// Sets the nesting level to level (negative gives 0); at 0 every listed
// window is invalidated with erasing (InvalidateRect(window, whole, TRUE)).
void INV_End(int level);
// The current nesting level (0: not deferring).
int INV_Level(void);

// The Win32 side's InvalidateRect(window, null, TRUE); tests install their
// own. Null: nothing is invalidated.
void INV_SetInvalidator(void (*invalidate)(HWND window));
