/*
 * Turns a window's colour index into a COLORREF and builds GDI pens and brushes from it.
 * CLR_IndexColor alone chooses between palette slot and RGB, so pens and brushes made from an
 * index follow the same rule. The line colour functions settle 255 and 0 first and treat other
 * values as indexes.
 */
#include "plot/color/win/ClrPen.h"

#include "core/model/Display.h"
#include "core/model/win/Plan.h"

static int clamp_index(int i) { return i < 0 ? 0 : (i > 255 ? 255 : i); }

COLORREF CLR_IndexColor(const Plan *plan, int index)
{
    index = clamp_index(index);
    // map gives the hardware slot of the table index; rgb_colors switches to RGB even in palette
    // mode.
    if (DISP_IsPaletteMode() && !plan->rgb_colors)
        return PALETTEINDEX(plan->colors.map[index]);
    const uint8_t *c = plan->colors.rgb[index];
    return RGB(c[0], c[1], c[2]);
}

static int line_width(const Plan *plan)
{
    // Whole units; a width below 1 (NaN included) is the thinnest pen.
    float w = plan->line_width;
    if (!(w >= 1.0f))
        return 0;
    // The cap comes before the cast, so a huge float cannot overflow int; 2.7 gives 2.
    return w > 1000.0f ? 1000 : static_cast<int>(w);
}

HPEN CLR_CreateIndexPen(const Plan *plan, int index)
{
    return CreatePen(PS_SOLID, line_width(plan), CLR_IndexColor(plan, index));
}

HPEN CLR_CreateBlackPen(const Plan *, int width) { return CreatePen(PS_SOLID, width, RGB(0, 0, 0)); }

HPEN CLR_CreateLinePen(const Plan *plan, int width)
{
    COLORREF c = plan->line_color == 255 ? RGB(0, 0, 0)
                 : plan->line_color == 0 ? RGB(255, 255, 255)
                                         : CLR_IndexColor(plan, plan->line_color);
    return CreatePen(PS_SOLID, width, c);
}

HBRUSH CLR_CreateIndexBrush(const Plan *plan, int index)
{
    if (DisplayDepth == 1)
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return CreateSolidBrush(CLR_IndexColor(plan, index));
}

HBRUSH CLR_CreateLineBrush(const Plan *plan, int *created)
{
    int dummy = 0;
    // A caller may pass null; dummy then takes the writes below.
    if (!created)
        created = &dummy;
    *created = 0;
    if (plan->line_color == 255)
        return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (plan->line_color == 0)
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    *created = 1;
    return CLR_CreateIndexBrush(plan, plan->line_color);
}
