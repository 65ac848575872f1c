/*
 * Gives a window its table by name and copies the library's colours into the window's own block.
 * Both setters store the name first and then call CLR_FillWindowPalette, which looks that name up
 * and runs the installed filler. Later library edits therefore reach a window only at its next
 * fill.
 */
#include "plot/color/ClrWindow.h"

#include <cstdio>
#include <cstring>

#include "core/model/Plan.h"
#include "plot/color/ClrLib.h"

// Null until a filler is installed; fills then only copy the colours.
static void (*g_fill)(Plan *plan);

void CLR_SetPaletteFiller(void (*fill)(Plan *plan)) { g_fill = fill; }

void CLR_SetTable(Plan *plan, const char *name)
{
    if (!plan)
        return;
    const char *use = CLR_FindTable(name) ? name : CLR_BuiltinTableName(CLR_ROW_RAINBOW);
    // name may point into the window's own block.
    char copy[sizeof plan->colors.name];
    std::snprintf(copy, sizeof copy, "%s", use);
    std::memcpy(plan->colors.name, copy, sizeof copy);
    CLR_FillWindowPalette(plan);
}

void CLR_SetBuiltinTable(Plan *plan, int row)
{
    const char *name = CLR_BuiltinTableName(row);
    if (!plan || !name)
        return;
    std::snprintf(plan->colors.name, sizeof plan->colors.name, "%s", name);
    CLR_FillWindowPalette(plan);
}

void CLR_FillWindowPalette(Plan *plan)
{
    if (!plan)
        return;
    if (const uint8_t *rgb = CLR_TableRGB(plan->colors.name))
        std::memcpy(plan->colors.rgb, rgb, sizeof plan->colors.rgb);
    if (g_fill)
        g_fill(plan);
}

void CLR_GetWindowTableName(const Plan *plan, char *out)
{
    if (!out)
        return;
    std::snprintf(out, 256, "%s", plan ? plan->colors.name : "");
}

void CLR_SlotColors(const Plan *plan, uint8_t out[236][3])
{
    std::memset(out, 0, 236 * 3);
    // Slot 10 lands in out[0] and slot 245 in out[235]; indexes mapped outside that range are
    // skipped.
    for (int i = 0; i < 256; ++i) {
        int s = plan->colors.map[i];
        if (s >= 10 && s <= 245)
            std::memcpy(out[s - 10], plan->colors.rgb[i], 3);
    }
}
