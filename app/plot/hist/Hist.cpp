/*
 * Keeps a histogram window's counts and turns them into bar geometry. Hist_Init attaches the
 * zeroed record to the plan, and the other functions work on that record through plan->hist.
 * Hist_BarRects recounts the dataset through Hist_Count before it lays out bars, so the bars and
 * the count axis follow the current values and display range. Hist_PixelToBin goes the other way,
 * from a window column to a colour index.
 */
#include "plot/hist/Hist.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/Num.h"
#include "core/feedback/PROG.h"
#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/axes/AxisPrefs.h"

void Prefs_ApplyHistogram(Plan *plan)
{
    if (!plan || !plan->hist)
        return;
    plan->hist->v[HIST_BLACK] = (DisplayDepth == 1 || !Sym_GetBool("histogram_color")) ? 1 : 0;
}

int Hist_Init(Plan *plan)
{
    if (!plan)
        return -1;
    auto *h = static_cast<HistogramCounts *>(std::calloc(1, sizeof(HistogramCounts)));
    if (!h)
        return -1;
    plan->hist = h;
    Prefs_ApplyHistogram(plan);
    h->v[HIST_CURSOR] = 0;
    AxisSettings *ax = plan->axes;
    if (!Sym_GetBool("user_interactive")) {
        ax[AXIS_DATA].shown = 0;
        ax[AXIS_COUNT].shown = 0;
        return 0;
    }
    ax[AXIS_COLUMN].shown = ax[AXIS_ROW].shown = ax[AXIS_COLORBAR].shown = 0;
    ax[AXIS_DATA].shown = 1;
    ax[AXIS_DATA].placement = 3;
    AxisSettings &c = ax[AXIS_COUNT];
    Prefs_ApplyAxis(plan, &c);
    c.shown = 1;
    c.placement = 4;
    // The record was just zeroed, so this reads 0; Hist_BarRects sets the real upper bound once
    // the values are counted.
    float tallest = float(h->v[h->v[HIST_TALLEST] & 0xFF]);
    c.min = c.labelmin = 0;
    c.max = c.labelmax = tallest;
    // Copied through "%s" so that the percent sign in the axis format is stored as text and not
    // interpreted here.
    std::snprintf(c.format, sizeof c.format, "%s", "%6.1f");
    std::snprintf(c.title, sizeof c.title, "%s", "Count");
    return 0;
}

void Hist_Free(Plan *plan)
{
    if (!plan)
        return;
    std::free(plan->hist);
    plan->hist = nullptr;
}

int Hist_Count(Plan *plan)
{
    if (!plan || !plan->hist || !plan->dataset)
        return 0;
    HistogramCounts *h = plan->hist;
    // Clears the bins only: HIST_BLACK and HIST_CURSOR share the array but are settings that must
    // survive a recount.
    for (int i = 0; i < HIST_BINS; ++i)
        h->v[i] = 0;
    h->v[HIST_ABOVE] = h->v[HIST_BELOW] = 0;
    h->v[HIST_TALLEST] = 0;
    const Dataset *d = plan->dataset;
    size_t n = size_t(d->ncols) * size_t(d->nrows);
    size_t eighth = n / 8 ? n / 8 : 1;   // a tick for every value of a small dataset
    ProgressRecord rec;
    ProgressRecord *prev = PROG_Push(&rec, 0, "Calculating Histogram...");
    PROG_SetRange(0, 100, 8);
    float lo = plan->display_min, hi = plan->display_max;
    uint32_t tallest = 0, tallest_count = 0;
    for (size_t i = 0; i < n; ++i) {
        float v = d->values[i];
        // The negated test is also true for NaN, so a missing value never reaches the colour
        // lookup.
        if (!(v >= lo))
            ++h->v[HIST_BELOW];
        else if (v > hi)
            ++h->v[HIST_ABOVE];
        else {
            // The mask keeps q within the 256 bins, so the increment cannot touch the settings
            // stored behind them.
            int q = value_to_colour_index(plan, v) & 0xFF;
            if (++h->v[q] > tallest_count) {
                tallest_count = h->v[q];
                tallest = uint32_t(q);
            }
        }
        if ((i + 1) % eighth == 0)
            PROG_Tick(1);
    }
    h->v[HIST_TALLEST] = tallest;
    PROG_Pop(prev);
    return 0;
}

int Hist_BarRects(Plan *plan, HistBar *bars)
{
    if (!plan || !plan->hist || !bars)
        return 0;
    Hist_Count(plan);
    HistogramCounts *h = plan->hist;
    uint32_t tallest = h->v[h->v[HIST_TALLEST] & 0xFF];
    AxisSettings &c = plan->axes[AXIS_COUNT];
    c.min = c.labelmin = 0;
    c.max = c.labelmax = float(tallest);
    int first = plan->first_index, last = plan->last_index;
    if (first < 0)
        first = 0;
    if (last > 255)
        last = 255;
    // At least one bar remains, which keeps n at 1 or more for the division below.
    if (last < first)
        last = first;
    const RECT &r = plan->image_origin_rect;
    int width = r.right - r.left, height = r.bottom - r.top;
    int n = last - first + 1;
    float bin = float(width) / float(n);
    // With nothing counted in range the scale is 0 and the bars are flat, avoiding a division by
    // zero.
    float unit = tallest ? float(height) / float(tallest) : 0.0f;
    int count = 0;
    for (int q = first; q <= last; ++q) {
        int bar = float_to_int_sat(float(h->v[q]) * unit);
        // Both edges come from the same formula, so one bar's right edge is the next one's left:
        // 512 pixels for 256 bars puts bar 3 at left + 6 to left + 8.
        int x0 = float_to_int_sat(float(r.left) + float(q - first) * bin);
        int x1 = float_to_int_sat(float(r.left) + float(q - first + 1) * bin);
        // A bar narrower than a pixel is widened to one, or FillRect would draw nothing.
        if (x1 == x0)
            x1 = x0 + 1;
        bars[count].rect = {x0, r.bottom - bar, x1, r.bottom};
        bars[count].index = q;
        ++count;
    }
    return count;
}

int Hist_PixelToBin(const Plan *plan, int x)
{
    if (!plan)
        return 0;
    int first = plan->first_index, last = plan->last_index;
    int xp = x + plan->scroll_x - plan->image_rect.left;
    if (xp < 0)
        return first;
    if (xp > plan->image_w)
        return last;
    int n = last - first + 1;
    if (n < 1)
        n = 1;
    float per = float(plan->image_w) / float(n);
    // An image of zero width makes per 0, and the first index is returned without dividing.
    int bin = per > 0 ? first + float_to_int_sat(float(xp + 1) / per) : first;
    if (bin < first)
        bin = first;
    if (bin > last)
        bin = last;
    return bin;
}
