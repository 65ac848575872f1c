// DlgCont: the Contour Levels dialog of a contour window, with its one-row
// level preview, and the Automatic Levels dialog.
#pragma once
#include <windows.h>

struct Plan;

// The Contour Levels dialog over owner for the contour window plan. After
// OK with a changed levels text that parses, the levels are replaced, the
// contours searched and the window flagged for recompute and invalidated.
// A dialog that cannot start is reported ("Cannot start dialog [...]").
void DlgCont_RunDialog(HWND owner, Plan *plan);
// The Automatic Levels dialog: the number of levels (1-100) from
// contour_autolevels; OK stores it there and returns it. -1 on Cancel or
// when the dialog cannot start (reported).
int DlgAutoLev_RunDialog(HWND owner);
