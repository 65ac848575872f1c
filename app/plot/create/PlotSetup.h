// PlotSetup: the portable steps of setting up a new plot window record
// (the Win32 routine create_plot_window in win/Create.h runs them in
// order between the preference and colour steps it owns).
#pragma once

struct Plan;

// The five axes of a new window: the count axis hidden; the column, row,
// data and colour-bar axes from the axis variables with auto range on,
// titled with the dataset's x name, y name, name and name, ranged over the
// x extents, the y extents, the window's display range and the dataset's
// display range, placed bottom, left, left (hidden) and in the colour-bar
// strip, given nice labels, and the scale format (column and row) or data
// format (data and colour bar) of the dataset as label format.
void Plan_InitAxes(Plan *plan);
// The first other window of plan's dataset in the same group (line;
// image, interpolated, vector and contour; surface), or null (a histogram
// and other kinds have no group).
Plan *Plan_FindSibling(Plan *plan);
// Interactive mode: with a sibling the axes-hidden flag := !image_axes,
// each of the column, row, data and colour-bar axes the sibling shows is
// copied whole, the mirror flag of the column, row and data axes :=
// axis_mirror and the title copied; without one the title is cleared.
// Outside interactive mode all five axes are hidden.
void Plan_ApplySibling(Plan *plan);
// The kind record: the histogram, vector and line records (Hist_Init,
// Vect_Init and the non-interactive partner rule, Line_Init); a contour
// window's set-up (registered by its module) and then its data axis hidden;
// a surface: in interactive mode its data axis shown and color_variable :=
// the dataset name, partner := itself, then its module's set-up. 0, or -1
// when the record could not be set up.
int Plan_InitKindRecord(Plan *plan);
// The set-up routine of the contour (PK_CONT) or surface (PK_SURF) record,
// 0 or -1 as Plan_InitKindRecord returns; null removes it. Other kinds are
// ignored.
void Plan_SetKindInit(int kind, int (*init)(Plan *plan));
