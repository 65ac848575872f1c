// DlgAxis: the Axis Labels dialog (608) of one axis of a plot window and
// its Tickmarks dialog (640).
//
// Both work on static working copies: the Axis Labels dialog copies the
// axis when it opens and back only after OK; the Tickmarks dialog copies
// the Axis Labels copy and back only after its own OK. So one Axis Labels
// dialog is open at a time, and Cancel in either changes nothing.
#pragma once
#include <windows.h>

struct AxisSettings;
struct Plan;

// Axis n (1 column, 2 row, 3 data, 4 colour bar, 5 count) of the window,
// captioned after the axis. OK stores the working copy into axis (with
// edited labels the requested interval count follows the shown one); when
// axis n carries the window's display range, the range takes its bounds and
// the window is flagged for recompute (a surface always is); the format is
// remembered, the owner invalidated and its strip refreshed. 0 after OK;
// -1 after Cancel, for a null axis or plan, or when the dialog cannot start
// (65289 with "Axis Labels").
int DlgAxis_RunDialog(HWND owner, Plan *plan, AxisSettings *axis, int n);
// The Tickmarks dialog on the axis being edited: 0 after OK, -1 after
// Cancel or when it cannot start (65289 with "Tickmarks").
int DlgTick_RunDialog(HWND owner);
INT_PTR CALLBACK DlgAxis_Proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK DlgTick_Proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
