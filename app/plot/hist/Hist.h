// Hist: the histogram window's counts and bar geometry.
//
// A histogram counts how many of the dataset's values fall on each colour
// index of the window's colour scaling and draws one bar per index of the
// window's colour range, as tall as its count relative to the tallest
// (win/HistDraw.cpp draws them). The counts are the window's kind record.
#pragma once
#include <cstdint>

#include "core/base/W32Types.h"

struct Plan;

enum {
    HIST_BINS = 256,      // 0..255: values per colour index
    HIST_BLACK = 256,     // bars drawn black (1) or in their colours (0)
    HIST_TALLEST = 257,   // index of the tallest bin
    HIST_ABOVE = 258,     // values above the display maximum
    HIST_BELOW = 259,     // values below the display minimum, or missing
    HIST_CURSOR = 260,    // column of the Select tool's cursor
    HIST_SIZE = 261,
};

struct HistogramCounts {
    uint32_t v[HIST_SIZE];
};

// One bar: the rectangle (left, top, right, bottom; bottom exclusive as
// FillRect takes it) and its colour index.
struct HistBar {
    RECT rect;
    int index;
};

// Black bars := true on a black-and-white display, else not histogram_color.
void Prefs_ApplyHistogram(Plan *plan);
// Kind-record set-up: the counts allocated zeroed, histogram_color applied,
// cursor 0. Outside interactive mode the data and count axes are hidden;
// otherwise the x, y and colour-bar axes are hidden, the data axis shown at
// the bottom, and the count axis filled from the axis variables and shown
// at the left with bounds and labels 0 .. the tallest count, "%6.1f",
// "Count". 0, or -1 when the counts cannot be allocated (plan unchanged).
int Hist_Init(Plan *plan);
// Frees the counts (nothing without).
void Hist_Free(Plan *plan);
// Counts the dataset's values in row-major order ("Calculating
// Histogram..."): NaN and values below the display minimum in HIST_BELOW,
// values above the maximum in HIST_ABOVE, the others on their colour
// index; the tallest is the bin that first reached the highest count.
// Returns 0 (nothing without counts or dataset).
int Hist_Count(Plan *plan);
// Hist_Count, the count axis's bounds and labels set to 0 .. tallest, then
// the bars of indexes colour min .. colour max into bars (room for 256),
// laid over the image rectangle at the origin. Returns the number of bars,
// 0 without counts.
int Hist_BarRects(Plan *plan, HistBar *bars);
// The colour index under a client x (window coordinates, before the
// horizontal scroll is added): colour min left of the image, colour max
// beyond it, otherwise the bin of that column, clamped to the colour range.
int Hist_PixelToBin(const Plan *plan, int x);
