/*
 * Puts window colour tables on the screen, by animating a shared palette on palette displays and
 * by rendering again on deeper ones. CLR_DetectDisplay must run first: it picks the mode, installs
 * the window hooks and, for palette displays, creates the shared palettes and the filler. From
 * then on CLR_SetTable fills a window's logical palette through that filler, and CLR_ApplyPalette
 * copies it into the shared palette. Menu previews follow the same path and restore the earlier
 * table by name. Export palettes and the Fiddle tool's pointer mapping are handled here too.
 */
#include "plot/color/win/ClrPalette.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/AppExit.h"
#include "core/model/win/Bit.h"
#include "core/model/Display.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "core/bars/win/BHBar.h"
#include "core/bars/win/TBar.h"
#include "core/feedback/win/MSG.h"
#include "core/process/win/AppState.h"
#include "core/menus/win/Menu.h"
#include "core/feedback/win/Splash.h"
#include "plot/color/ClrDisplay.h"
#include "plot/color/ClrEdit.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"
#include "resource.h"

namespace {

const char kProduct[] = "Veltrix";

// Process-wide display state. shared is realized in the frame and animated, identity is selected
// into drawing DCs, and startup lives only until the first frame realization. The three handles
// stay null outside palette mode.
struct {
    int palette_size;              // SIZEPALETTE (palette mode)
    HPALETTE shared, startup, identity;
    LOGPALETTE *identity_log;      // kept until the end
    int preview_enabled;
    int realized_once;
    // The running menu preview.
    int previewing;
    Plan *preview_plan;
    // The table name the window had before the first preview of a run; later previews leave it
    // alone.
    char preview_name[256];
} g_clr;

// LOGPALETTE already contains one entry, hence the minus one: 236 entries take 8 + 235 * 4 = 948
// bytes.
size_t log_bytes(int entries) { return sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * (entries > 0 ? entries - 1 : 0); }

// Palette mode: entries 0-235 of the window's palette (slots 10-245) from
// its colours.
void fill_window_palette(Plan *plan)
{
    LOGPALETTE *pal = plan->colors.palette;
    if (!DISP_IsPaletteMode() || !pal)
        return;
    uint8_t slots[CLR_SLOT_COUNT][3];
    CLR_SlotColors(plan, slots);
    // The palette can be larger or smaller than the slot range, so the smaller count bounds the
    // copy. With 256 entries, the last 20 keep the zeros from their allocation.
    int n = pal->palNumEntries < int(CLR_SLOT_COUNT) ? int(pal->palNumEntries) : int(CLR_SLOT_COUNT);
    for (int k = 0; k < n; ++k)
        pal->palPalEntry[k] = PALETTEENTRY{slots[k][0], slots[k][1], slots[k][2], PC_RESERVED};
}

// True while plan is a record of the window list (a previewed window may
// have closed meanwhile).
bool listed(const Plan *plan)
{
    // Only the pointer value is compared until a match is found, so plan may already have been
    // freed.
    for (Plan *p = Plan_ListHead(); p; p = p->next)
        if (p == plan)
            return p->magic == PLAN_MAGIC;
    return false;
}

// Above 8 bits a pixel holds a colour instead of a palette index, so changing a palette cannot
// recolour what is already drawn.
bool recolours_by_render() { return DisplayDepth > 8; }

void rerender(Plan *plan)
{
    if (recolours_by_render() && plan) {
        plan->recompute = 1;
        if (plan->window)
            InvalidateRect(plan->window, nullptr, FALSE);
    }
}

// The window list's colour hooks: the block of a window that never got a
// window is freed, and a window whose colour scaling changed gets its block
// again with its own table.
void free_colors(Plan *plan) { CLR_FreeWindowPalette(&plan->colors); }
// The name is saved first and the table set last, so the filler writes into the new palette using
// the newly built colour map. If the library no longer holds the name, CLR_SetTable falls back to
// Rainbow.
void rebuild_colors(Plan *plan)
{
    char name[sizeof plan->colors.name];
    std::memcpy(name, plan->colors.name, sizeof name);
    CLR_FreeWindowPalette(&plan->colors);
    CLR_InitWindowPalette(plan);
    CLR_SetTable(plan, name);
}

void install_plan_hooks()
{
    // Start from the current host, so that its other callbacks are kept when the whole structure
    // is set again.
    PlanHost host = *Plan_Host();
    host.free_colors = free_colors;
    host.rebuild_colors = rebuild_colors;
    Plan_SetHost(&host);
}

} // namespace

int CLR_ColorPreviewEnabled(void) { return g_clr.preview_enabled; }

LOGPALETTE *CLR_NewLogPalette(void)
{
    // The size is 0 until detection has stored one; 256 entries are used then.
    int n = g_clr.palette_size > 0 ? g_clr.palette_size : 256;
    size_t bytes = log_bytes(n);
    LOGPALETTE *p = static_cast<LOGPALETTE *>(std::calloc(1, bytes));
    if (!p) {
        MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, static_cast<unsigned>(bytes));
        return nullptr;
    }
    // 0x300 is the version number Windows expects in a logical palette.
    p->palVersion = 0x300;
    p->palNumEntries = static_cast<WORD>(n);
    return p;
}

void CLR_FreeSharedPalettes(void)
{
    if (!DISP_IsPaletteMode())
        return;
    std::free(g_clr.identity_log);
    g_clr.identity_log = nullptr;
    if (g_clr.shared)
        DeleteObject(g_clr.shared);
    if (g_clr.identity)
        DeleteObject(g_clr.identity);
    if (g_clr.startup)
        DeleteObject(g_clr.startup);
    // Cleared handles make a second call harmless and stop the realizing functions from using
    // deleted palettes.
    g_clr.shared = g_clr.identity = g_clr.startup = nullptr;
}

// Returns 0 only when memory for a palette runs out; the black-and-white warning and displays
// without shared palettes still return 1.
int CLR_DetectDisplay(void)
{
    HDC screen = GetDC(nullptr);
    DisplayCaps caps = {};
    if (screen) {
        // Colour bits are counted per plane, so 4 planes of 1 bit make a depth of 4.
        caps.bits_per_pixel = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
        caps.has_palette = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
        caps.palette_size = GetDeviceCaps(screen, SIZEPALETTE);
        ReleaseDC(nullptr, screen);
    }
    DisplayChoice c = CLR_ChooseDisplayMode(&caps);
    install_plan_hooks();
    DisplayDepth = c.depth;
    UsableColorCount = c.usable_colors;
    g_clr.preview_enabled = c.preview;
    MENU_SetColorPreview(c.preview != 0);
    if (c.warn_black_white) {
        Splash_Destroy();
        char text[600];
        // The format must take exactly two strings.
        std::snprintf(text, sizeof text, CLR_BlackWhiteWarningFormat(), kProduct, kProduct);
        MSG_Box(App_Frame(), text, "Warning!", MB_OK | MB_ICONWARNING);
        return 1;
    }
    if (!c.shared_palettes)
        return 1;
    // Must be stored before CLR_NewLogPalette below, which sizes its block from it.
    g_clr.palette_size = c.palette_size;
    // Registered before anything is created, so what exists when a later step fails is still
    // released at exit.
    App_AddExitHandler(CLR_FreeSharedPalettes);
    CLR_SetPaletteFiller(fill_window_palette);
    BIT_SetPaletteSelector(CLR_SelectPaletteInDC);
    g_clr.identity_log = CLR_NewLogPalette();
    if (!g_clr.identity_log)
        return 0;
    // With PC_EXPLICIT the first two bytes are the low and high byte of a system palette index,
    // not colours. Entry 200 is {200, 0} and so names system slot 200, which makes pixel values
    // address hardware slots directly.
    for (int i = 0; i < g_clr.identity_log->palNumEntries; ++i)
        g_clr.identity_log->palPalEntry[i] =
            PALETTEENTRY{static_cast<BYTE>(i & 0xFF), static_cast<BYTE>((i >> 8) & 0xFF), 0, PC_EXPLICIT};
    g_clr.identity = CreatePalette(g_clr.identity_log);
    LOGPALETTE *grey = static_cast<LOGPALETTE *>(std::calloc(1, log_bytes(CLR_SLOT_COUNT)));
    if (!grey) {
        MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, static_cast<unsigned>(log_bytes(CLR_SLOT_COUNT)));
        return 0;
    }
    grey->palVersion = 0x300;
    grey->palNumEntries = CLR_SLOT_COUNT;
    // A grey ramp in which each slot's level is its own number, from 10 for k = 0 to 245 for k =
    // 235. PC_RESERVED is what lets AnimatePalette change these entries later.
    for (int k = 0; k < CLR_SLOT_COUNT; ++k) {
        BYTE v = static_cast<BYTE>(CLR_SLOT_FIRST + k);
        grey->palPalEntry[k] = PALETTEENTRY{v, v, v, PC_RESERVED};
    }
    g_clr.shared = CreatePalette(grey);
    // CreatePalette copies the description, so one block serves both palettes and can be freed at
    // once.
    g_clr.startup = CreatePalette(grey);
    std::free(grey);
    return 1;
}

int CLR_WarnNeeds8Bit(void)
{
    Splash_Destroy();
    char text[400];
    std::snprintf(text, sizeof text, CLR_Needs8BitFormat(), kProduct);
    return MSG_Box(App_Frame(), text, "Warning!", MB_OK | MB_ICONWARNING);
}

// Returns the number of entries RealizePalette remapped, or 0 when there is nothing to realize or
// the selection fails.
int CLR_RealizeInFrame(HPALETTE palette)
{
    if (!DISP_IsPaletteMode() || !palette || !App_Frame())
        return 0;
    HDC dc = GetDC(App_Frame());
    int count = 0;
    if (!SelectPalette(dc, palette, FALSE))
        MSG_SystemError(MSG_LastError(), IDS_NOSELPALETTE);
    else
        count = static_cast<int>(RealizePalette(dc));
    ReleaseDC(App_Frame(), dc);
    return count;
}

LRESULT CLR_RealizeFramePalette(HWND)
{
    if (!DISP_IsPaletteMode())
        return 0;
    // The first call realizes the startup palette and then the shared one, returning the count of
    // the second. Startup is then deleted and its handle cleared, so that CLR_FreeSharedPalettes
    // does not delete it twice.
    if (!g_clr.realized_once) {
        g_clr.realized_once = 1;
        CLR_RealizeInFrame(g_clr.startup);
        int n = CLR_RealizeInFrame(g_clr.shared);
        if (g_clr.startup)
            DeleteObject(g_clr.startup);
        g_clr.startup = nullptr;
        return n;
    }
    return CLR_RealizeInFrame(g_clr.shared);
}

void CLR_SelectWindowPalette(HWND window)
{
    if (!DISP_IsPaletteMode() || !window)
        return;
    HDC dc = GetDC(window);
    // Selected as a background palette and not realized here. As the DC is released at once, the
    // selection lasts only for a window that has a DC of its own.
    if (!SelectPalette(dc, g_clr.identity, TRUE))
        MSG_SystemError(MSG_LastError(), IDS_NOSELPALETTE);
    ReleaseDC(window, dc);
}

HPALETTE CLR_SelectPaletteInDC(HDC dc)
{
    if (!DISP_IsPaletteMode() || !dc)
        return nullptr;
    // The caller must select the returned palette back when done, as CLR_MakeStripBitmap does;
    // null means there is nothing to restore. The palette is realized only when App_IsNotNT says
    // so.
    HPALETTE old = SelectPalette(dc, g_clr.identity, TRUE);
    if (!old)
        MSG_SystemError(MSG_LastError(), IDS_NOSELPALETTE);
    else if (App_IsNotNT())
        RealizePalette(dc);
    return old;
}

// ---- window colours --------------------------------------------------------------

void CLR_FreeWindowPalette(PlanColors *colors)
{
    if (!colors)
        return;
    std::free(colors->palette);
    // Cleared so that a second call frees nothing and fill_window_palette skips this window.
    colors->palette = nullptr;
    BIT_DeleteOffscreenBitmap(&colors->strip);
}

// Makes a bitmap one pixel high with one pixel per colour index of the window. Outside palette
// mode no strip is made and 1 is returned, so callers need not treat that as a failure.
int CLR_MakeStripBitmap(Plan *plan)
{
    if (!DISP_IsPaletteMode() || !plan)
        return 1;
    uint8_t row[256] = {};
    int n = Plan_ColorCount(plan);
    // Clamped to 1-256 so the bitmap has a width and the loop stays inside row.
    if (n < 1)
        n = 1;
    if (n > 256)
        n = 256;
    // With first_index 20 and 100 colours, the pixels hold 20 to 119.
    for (int i = 0; i < n; ++i)
        row[i] = static_cast<uint8_t>(plan->first_index + i);
    HDC screen = GetDC(nullptr);
    HPALETTE old = CLR_SelectPaletteInDC(screen);
    int ok = BIT_CreateOffscreenBitmap(screen, n, 1, &plan->colors, &plan->colors.strip, row);
    if (old)
        SelectPalette(screen, old, TRUE);
    ReleaseDC(nullptr, screen);
    return ok;
}

int CLR_InitWindowPalette(Plan *plan)
{
    if (!plan)
        return 0;
    if (DISP_IsPaletteMode()) {
        // The old pointer is overwritten, so a window being set up again must release its palette
        // first, as rebuild_colors does.
        plan->colors.palette = CLR_NewLogPalette();
        if (!plan->colors.palette)
            return 0;
    } else {
        plan->colors.palette = nullptr;
    }
    Plan_BuildColorMap(plan);
    if (CLR_MakeStripBitmap(plan))
        return 1;
    // Without a strip the set-up counts as failed, so the palette goes too and the window is not
    // left half prepared.
    std::free(plan->colors.palette);
    plan->colors.palette = nullptr;
    return 0;
}

void CLR_ApplyPalette(Plan *plan)
{
    if (DisplayDepth == 1)
        return;
    if (DISP_IsPaletteMode() && plan && (plan->kind & PK_MASK_OWN_TABLE) && plan->colors.palette && g_clr.shared) {
        // Animation changes the shared palette's colours on the screen at once, so pixels already
        // drawn with those slots change without a repaint.
        if (!AnimatePalette(g_clr.shared, 0, plan->colors.palette->palNumEntries, plan->colors.palette->palPalEntry))
            MSG_SystemError(MSG_LastError(), IDS_NOANIMATE);
    }
    BHBar_ShowColorTable(plan);
}

void CLR_ApplyCustomTable(Plan *plan)
{
    if (!plan)
        return;
    CLR_SetTable(plan, MENU_LastCustomTable());
    CLR_ApplyPalette(plan);
    // Has an effect only above 8 bits; on shallower displays CLR_ApplyPalette has already done the
    // work.
    rerender(plan);
}

void CLR_PreviewTable(int flag, const char *name)
{
    if (flag) {
        // The window and its name are captured only when a run starts. Moving from one menu item
        // to the next therefore still ends with the table the window had before the menu, not with
        // the previous preview.
        if (!g_clr.previewing) {
            Plan *p = TBar_CurrentPlan();
            if (!p)
                return;
            g_clr.previewing = 1;
            g_clr.preview_plan = p;
            std::snprintf(g_clr.preview_name, sizeof g_clr.preview_name, "%s", p->colors.name);
        }
        CLR_SetTable(g_clr.preview_plan, name);
        CLR_ApplyPalette(g_clr.preview_plan);
    } else if (g_clr.previewing) {
        if (listed(g_clr.preview_plan)) {
            CLR_SetTable(g_clr.preview_plan, g_clr.preview_name);
            CLR_ApplyPalette(g_clr.preview_plan);
        }
        g_clr.previewing = 0;
        g_clr.preview_plan = nullptr;
    }
}

void CLR_PreviewMenuTable(int flag, UINT command)
{
    if (!flag) {
        CLR_PreviewTable(0, nullptr);
        return;
    }
    // Rows are counted from IDM_COLORTABLE_FIRST, so that command plus 3 previews row 3. A command
    // without a built-in row gives a null name and leaves the current preview standing.
    const char *name = command == IDM_COLORTABLE_NONE ? MENU_LastCustomTable()
                                                      : CLR_BuiltinTableName(static_cast<int>(command) - IDM_COLORTABLE_FIRST);
    if (name)
        CLR_PreviewTable(1, name);
}

void CLR_ApplyBuiltinTable(HWND window, int row)
{
    Plan *plan = window ? WND_GetPlan(window) : nullptr;
    if (DisplayDepth == 1 || !plan || !CLR_BuiltinTableName(row))
        return;
    // The table is set first because the steps below read the window's new name and colours.
    CLR_SetBuiltinTable(plan, row);
    if (recolours_by_render()) {
        CLR_MakeStripBitmap(plan);
        rerender(plan);
    }
    CLR_ApplyPalette(plan);
    // Unlike a preview, a chosen table is recorded in the color_table symbol and marks the window
    // as modified.
    Sym_SetString("color_table", plan->colors.name);
    DS_SetModified(plan, 1);
}

// ---- export ------------------------------------------------------------------------

HPALETTE CLR_CreateExportPalette(const uint8_t *rgb)
{
    // The forced black and white go into a copy, so the caller's table is unchanged.
    uint8_t forced[768];
    CLR_ExportColors(rgb, forced, nullptr, nullptr);
    LOGPALETTE *log = static_cast<LOGPALETTE *>(std::calloc(1, log_bytes(256)));
    if (!log)
        return nullptr;
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        log->palPalEntry[i] = PALETTEENTRY{forced[3 * i], forced[3 * i + 1], forced[3 * i + 2], 0};
    // The palette no longer needs log once created. The caller owns the returned handle and must
    // delete it; null means that memory or the creation failed.
    HPALETTE pal = CreatePalette(log);
    std::free(log);
    return pal;
}

// quads must hold 256 entries, which are changed in place.
void CLR_SnapToTable(const uint8_t *rgb, RGBQUAD *quads)
{
    static_assert(sizeof(RGBQUAD) == 4, "quads are blue, green, red, reserved");
    CLR_SnapQuads(rgb, reinterpret_cast<uint8_t *>(quads), 256);
}

void CLR_FiddleTable(Plan *plan, int x, int y, const uint8_t *src, uint8_t *dst)
{
    if (!plan)
        return;
    // A window record without a window gets a 1 by 1 area, so the width and height are never zero
    // for that reason.
    RECT rc = {0, 0, 1, 1};
    if (plan->window)
        GetClientRect(plan->window, &rc);
    CLR_FiddleRange(plan->first_index, plan->last_index, rc.right - rc.left, rc.bottom - rc.top, x, y, src, dst);
}
