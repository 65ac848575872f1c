// Create: the one set-up routine of every plot window record, and the
// Image Size dialog.
#pragma once
#include <windows.h>

struct Plan;

// Sets up a plot window record of kind for source's dataset, linked after
// source; the caller then creates its window (Plan_CreateWindow). Warns
// "Scales not continuously increasing or decreasing." and goes on when a
// scale is not monotonic. Null, with nothing left behind, when source has
// no dataset, the record cannot be allocated, the colours cannot be set up
// or the kind record fails (the half-made record is closed).
Plan *create_plot_window(Plan *source, int kind);
// The Image Size dialog (resource 592). With a window and apply: the new
// size is set and saved, the window invalidated and its strip refreshed;
// otherwise only image_h and image_v are stored. A dialog that cannot start
// reports 65289 with "Image Size".
void DlgISize_RunDialog(HWND owner, Plan *plan, int apply);
