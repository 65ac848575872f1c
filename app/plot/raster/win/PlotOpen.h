// PlotOpen: the creation steps every plot kind's create routine shares.
#pragma once

struct Plan;

// Inside a progress scope titled title: create_plot_window(source, kind),
// the new-bitmap flag, Plan_CreateWindow (closing the record when it
// fails). The new Plan, or null.
Plan *Plot_OpenKind(Plan *source, int kind, const char *title);
