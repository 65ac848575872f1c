// Sel (Win32 half): applying a selection change to a dataset's windows.
#pragma once
#include "plot/select/Sel.h"

// Changes the selection of plan's dataset as request says: the asking
// window (scrolling only with makeVisible), with propagate every other text,
// image, interpolated, vector, contour and unlocked line window of the same
// dataset (or, under Synchronize, of a same-size dataset) with scrolling;
// the asking window's dataset is marked modified. Returns plan.
Plan *SEL_SelectionChange(Plan *plan, const SelectionRequest *request);
// Stores sel in the window's dataset, sends UM_MakeVisible(moving corner)
// with scroll, then UM_SelectionChanged.
void SEL_ApplyToWindow(Plan *plan, const ResolvedSelection *sel, int scroll);
// The rectangle (first column, first row, last column, last row) as the
// dataset's selection, spread to all its windows.
void SEL_SetRect(Plan *plan, int left, int top, int right, int bottom);
// The Synchronize flag (command 18): a selection that spreads also reaches
// the windows of other datasets of the same size. Off at start.
bool SEL_SynchronizeOn(void);
void SEL_SetSynchronize(bool on);
