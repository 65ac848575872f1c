// Selection: the records of a selection change, shared by the spreadsheet's
// keyboard rules (core/sheet) and the selection module (plot/select), which
// resolves a request against a dataset and spreads it to its windows.
#pragma once
#include <cstdint>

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
