// MacPlot: the macro built-ins that open plot windows (image, simple,
// interpolated, line, contour, surface, vector, histogram).
#pragma once

struct MacroNode;

// Registers the workers of the window-opening built-ins.
void MacPlot_Register(void);
// Opens a window of the built-in's kind (code 800-807) on the dataset named
// dataset and leaves its name with its number in result (at most 63
// characters), then paints it at once. vector(d, d2, vertical) first makes
// d2 the second component when a dataset of that name exists. Statuses:
// -107 no such dataset, -115 an image kind in black-and-white mode, -100
// the window could not be made.
void MAC_OpenPlot(MacroNode *result, int code, const char *dataset, const char *partner, float vertical);
// addaxis(window, n): fills axis n of the window (1 column, 2 row, 3 data,
// 4 colour bar, 5 count; any other n the column axis) from the axis
// variables, then sets the placements of the window's axes; a surface
// window is recomputed. -108 when no window has the name.
void MAC_AddAxis(MacroNode *result, const char *window, float n);
