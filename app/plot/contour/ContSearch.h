// ContSearch: finding the contour lines of a contour window's pending
// levels by tracing them cell by cell through the dataset's grid.
//
// Cell (r, c) has the corners 0 = (r, c), 1 = (r, c + 1), 2 = (r + 1, c + 1)
// and 3 = (r + 1, c), clockwise; edge e runs from corner e to corner
// (e + 1) mod 4 (0 top, 1 right, 2 bottom, 3 left). A line enters a cell
// through an edge whose first corner is at or below the level and whose
// second is above it, and leaves by the rules of Cont_StepCell; saddle cells
// are crossed through their centre. Levels are searched 16 at a time, one
// 16-bit visited mask per grid point recording the cells traced for each
// level of the batch, and a second one recording the horizontal edges the
// traced lines crossed: an interior start is taken only on an edge no line
// has crossed, so a line that shares a saddle cell with one traced before
// is still found, and none is traced twice.
#pragma once
#include <cstdint>

struct Plan;
struct ContourState;
struct ContourLine;

// The grid a search reads: rows x cols values, row-major, NaN missing.
struct ContGrid {
    const float *values;
    const float *row_scale;     // rows entries
    const float *col_scale;     // cols entries
    int rows, cols;
};

// The state shared by the tracing steps of one search.
struct ContTrace {
    ContGrid grid;
    ContourState *cs;
    uint16_t *masks;            // rows x cols words, by the cell's top-left corner
    uint16_t *crossed;          // rows x cols words: a line of the level crossed the
                                // horizontal edge from this grid point to the right
    uint16_t bit;               // the current level's bit in its batch
    float level;
    int entry;                  // entry edge of the current cell
    long steps_left;            // bound of the current trace
};

// The row (or column) coordinate where level crosses the segment from point
// a to point b: (pa (vb - L) + pb (L - va)) / (vb - va). An infinite level
// equal to vb gives pb, equal to va pa; otherwise an infinite or missing vb
// gives pa, va pb; equal values give pa.
float Cont_CrossRow(float row_a, float col_a, float value_a, float row_b, float col_b, float value_b, float level);
float Cont_CrossCol(float row_a, float col_a, float value_a, float row_b, float col_b, float value_b, float level);

// A line of capacity 20 and length 0 placed before next, or null (reported,
// 65295).
ContourLine *Cont_NewLine(ContourLine *next);
// The index of a new point slot (the length grows by 1), growing both
// arrays to min(2 x capacity, capacity + 1000) when full; -1 when no memory
// (reported, 65295).
int Cont_AppendPoint(ContourLine *line);

// Traces through the current cell (entry edge t->entry), appends its
// points, moves to the next cell and sets its entry edge: 1 while the next
// cell lies in the grid, 0 when the line has left it, -1 when no memory.
int Cont_StepCell(ContTrace *t, ContourLine *line, int *row, int *col);
// The same through the cell's centre (saddle cells).
int Cont_StepCellByCentre(ContTrace *t, ContourLine *line, int *row, int *col);
// Traces one line of t->level from the crossing (row, col) on the entry
// edge of cell (cell_row, cell_col) until it leaves the grid, comes back
// into its start cell through the start edge (a closed line, ending on its
// first point's edge) or has taken 4 steps per cell of the grid; the new line
// goes to the head of the line list. 0, or -1 when no memory.
int Cont_TraceLine(ContTrace *t, float row, float col, int cell_row, int cell_col);

// Traces the pending levels of cs over grid, adding the lines to cs's list,
// and clears every level's pending flag. 0, or -1 when no level is pending,
// the grid is below 2 x 2 or memory runs out (lines traced so far stay).
int Cont_SearchGrid(ContourState *cs, const ContGrid *grid);
// Cont_SearchGrid over the window's dataset within the progress scope
// "Searching for contours".
int contour_search(Plan *plan);
