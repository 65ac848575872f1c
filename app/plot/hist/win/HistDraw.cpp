/*
 * Opens histogram windows and paints their bars. Hist_DrawBars has Hist_BarRects recount and lay
 * out the bars, then fills each rectangle in index order.
 */
#include "plot/hist/win/HistDraw.h"

#include "core/model/Display.h"
#include "core/model/win/Plan.h"
#include "plot/color/win/ClrPen.h"
#include "plot/hist/Hist.h"
#include "plot/raster/win/PlotOpen.h"

Plan *Hist_Create(Plan *source) { return Plot_OpenKind(source, PK_HIST, "Creating histogram image window"); }

int Hist_DrawBars(Plan *plan, HDC hdc)
{
    if (!plan || !plan->hist || !hdc)
        return 0;
    // Hist_BarRects limits the range to 0..255, so 256 entries suffice.
    HistBar bars[256];
    int n = Hist_BarRects(plan, bars);
    bool black = DisplayDepth == 1 || plan->hist->v[HIST_BLACK];
    for (int i = 0; i < n; ++i) {
        if (black) {
            FillRect(hdc, &bars[i].rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            continue;
        }
        // Each brush is deleted after its bar to avoid leaking GDI handles; the stock black brush
        // needs no deletion.
        HBRUSH brush = CLR_CreateIndexBrush(plan, bars[i].index);
        FillRect(hdc, &bars[i].rect, brush);
        DeleteObject(brush);
    }
    return 0;
}
