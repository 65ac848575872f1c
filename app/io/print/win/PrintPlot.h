// PrintPlot: the page routine of the plot windows. The window is scaled to
// the printer's resolution, cut into page tiles inside the margins and each
// tile drawn through the window's paint routine, with headers, footers and
// crop marks; its own state is restored on every path.
#pragma once
#include <windows.h>

#include "io/print/PrintPlan.h"

struct Plan;

// Prepares the window for drawing on the printer at a across and b down:
// saves it into state, makes its fonts for the resolution, scales it, lets
// it lay itself out once on a 1 x 1 bitmap and makes the printer context its
// surface. 1 ready; 0 (the window unchanged) when a bitmap or font cannot
// be made.
int PRINT_PreparePlan(Plan *plan, PlanPrintState *state, HDC printer, int a, int b);
// The page routine of the plot kinds. Returns 1, 0 when preparation failed.
int PRINT_Tiles(HDC printer, Plan *plan);
// The crop marks of a tile: half-inch lines where another tile follows to
// the right (vertical, at right) or below (horizontal, at bottom).
void PRINT_DrawCropMarks(HDC dc, int dpi_x, int dpi_y, int left, int top, int right, int bottom, int more_right,
                         int more_below);
