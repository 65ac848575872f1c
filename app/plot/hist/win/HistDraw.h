// HistDraw: opening and drawing a histogram window.
#pragma once
#include <windows.h>

struct Plan;

// A histogram window (kind 4096) for source's dataset ("Creating histogram
// image window"); the new Plan, or null.
Plan *Hist_Create(Plan *source);
// Counts, then fills the bars into hdc: black on a black-and-white display
// or when the bars are black, else a solid brush of each colour index.
// Returns 0.
int Hist_DrawBars(Plan *plan, HDC hdc);
