// ClipPalette: colour tables through the clipboard as palettes.
#include <cstdlib>

#include "core/model/Display.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "io/clip/ClipImage.h"
#include "io/clip/win/ClipPicture.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"
#include "plot/color/win/ClrPalette.h"

int CLIP_CopyPalette(Plan *plan)
{
    if (!plan)
        return 0;
    // LOGPALETTE declares room for one entry, so this struct repeats its layout with space for all
    // 256 and is cast for CreatePalette. The entries take four bytes apiece, 1024 in all, filled
    // from the window's three-byte colours.
    struct {
        WORD version, count;
        PALETTEENTRY entries[256];
    } log;
    log.version = 0x300;
    log.count = 256;
    CLIP_TableToPalette(&plan->colors.rgb[0][0], reinterpret_cast<uint8_t *>(log.entries));
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE *>(&log));
    if (!palette)
        return 0;
    bool put = false;
    if (OpenClipboard(plan->window)) {
        put = EmptyClipboard() && SetClipboardData(CF_PALETTE, palette) != nullptr;
        CloseClipboard();
    }
    // Once SetClipboardData accepts the palette, the system owns it; deleting it here is right
    // only when the hand-over did not happen.
    if (!put)
        DeleteObject(palette);
    return put ? 1 : 0;
}

int CLIP_PastePalette(Plan *plan)
{
    if (!plan || !IsClipboardFormatAvailable(CF_PALETTE) || !OpenClipboard(plan->window))
        return 0;
    int added = 0;
    HPALETTE palette = static_cast<HPALETTE>(GetClipboardData(CF_PALETTE));
    // With a null buffer GetPaletteEntries returns the number of entries, so a missing palette and
    // an empty one both end as 0 and skip the block below.
    UINT count = palette ? GetPaletteEntries(palette, 0, 0, nullptr) : 0;
    if (count > 256)
        count = 256;
    PALETTEENTRY entries[256];
    if (count > 0 && GetPaletteEntries(palette, 0, count, entries) == count) {
        uint8_t rgb[768];
        CLIP_PaletteToTable(reinterpret_cast<const uint8_t *>(entries), static_cast<int>(count), rgb);
        char name[CLR_NAME_MAX];
        CLR_UniqueTableName(name, "Clipboard");
        if (CLR_AddTable(name, rgb, 0) == 0) {
            CLR_SetTable(plan, name);
            CLR_ApplyPalette(plan);
            // Above 8 bits per pixel, pixels already drawn do not follow a palette change, so the
            // plot is marked for recomputing and the window redrawn.
            if (DisplayDepth > 8 && plan->window) {
                plan->recompute = 1;
                InvalidateRect(plan->window, nullptr, TRUE);
            }
            Sym_SetString("color_table", name);
            added = 1;
        }
    }
    CloseClipboard();
    return added;
}
