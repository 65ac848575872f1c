// ClrPen: pens and brushes in colour-table colours.
//
// On screen in palette mode a colour index is drawn as PALETTEINDEX of its
// slot, so it follows the palette animation; printing, metafiles (the
// window's rgb_colors flag) and true colour use the index's RGB. Line colour
// settings are inverted: 255 is black, 0 white, others an index. The caller
// deletes what it gets, except stock objects.
#pragma once
#include <windows.h>

struct Plan;

// The colour of index i for the window.
COLORREF CLR_IndexColor(const Plan *plan, int index);
// Solid pen of the window's line width (whole units; 0 below 1) in the
// colour of index.
HPEN CLR_CreateIndexPen(const Plan *plan, int index);
HPEN CLR_CreateBlackPen(const Plan *plan, int width);
// Solid pen in the window's line colour.
HPEN CLR_CreateLinePen(const Plan *plan, int width);
// Black-and-white mode: the stock white brush; else a solid brush of index.
HBRUSH CLR_CreateIndexBrush(const Plan *plan, int index);
// Line colour 255: stock black brush, 0: stock white brush (*created = 0);
// else CLR_CreateIndexBrush (*created = 1).
HBRUSH CLR_CreateLineBrush(const Plan *plan, int *created);
