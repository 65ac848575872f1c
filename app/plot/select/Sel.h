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
#include <cstdint>

struct Dataset;
struct Plan;

// Ten 32-bit fields, filled by the caller on its stack.
struct SelectionRequest {
    int32_t takeWholeFlags;   // 1: the whole flags come from wholeRows / wholeColumns
    int32_t keepWholeFlags;   // 1 (without takeWholeFlags): keep the dataset's, both set -> both cleared
    int32_t wholeRows;        // whole rows: the column range becomes all columns
    int32_t wholeColumns;     // whole columns: the row range becomes all rows
    int32_t propagate;        // apply to the dataset's other windows too
    int32_t makeVisible;      // scroll the moving corner into view in the asking window
    int32_t movingColumn, movingRow;
    int32_t anchorColumn, anchorRow;
};

// The selection a request gives on a dataset.
struct ResolvedSelection {
    int whole_rows, whole_cols;
    int first_col, first_row, last_col, last_row;
    int anchor_col, anchor_row;
    int moving_col, moving_row;
};

// Resolves request against dataset's flags and counts (no change to either);
// every corner is clamped into the dataset first.
void SEL_Resolve(const Dataset *dataset, const SelectionRequest *request, ResolvedSelection *out);
// Writes a resolved selection into the dataset.
void SEL_StoreInDataset(Dataset *dataset, const ResolvedSelection *sel);

#ifdef _WIN32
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
#endif
