// Sel: changing the selection of a dataset and spreading it to the
// dataset's windows.
//
// The selection belongs to the Dataset (whole-rows and whole-columns flags,
// the cell rectangle and its anchor); every window keeps a copy of what it
// last drew. A change is asked for with a SelectionRequest; SEL_Resolve
// turns it into the new selection (portable), SEL_SelectionChange applies it
// to the asking window, with propagate to the dataset's other windows, and
// marks the dataset modified (win/Sel.cpp).
#pragma once
#include "core/model/Selection.h"

struct Dataset;
struct Plan;

// Resolves request against dataset's flags and counts (no change to either);
// every corner is clamped into the dataset first.
void SEL_Resolve(const Dataset *dataset, const SelectionRequest *request, ResolvedSelection *out);
// Writes a resolved selection into the dataset.
void SEL_StoreInDataset(Dataset *dataset, const ResolvedSelection *sel);
