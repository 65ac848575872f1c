// Bit (Win32 half): 8-bit offscreen bitmaps and their headers.
#include "core/model/win/Bit.h"

#include <cstring>

#include "core/model/Display.h"
#include "core/feedback/MSG.h"
#include "core/model/win/Plan.h"

// Null until a selector is installed; BIT_CreateOffscreenBitmap then leaves the new DC's palette
// alone.
static HPALETTE (*g_select_palette)(HDC) = nullptr;

void BIT_SetPaletteSelector(HPALETTE (*select)(HDC hdc)) { g_select_palette = select; }

static void set_header(BITMAPINFOHEADER *h, int width, int height)
{
    std::memset(h, 0, sizeof *h);
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    // A positive height means bottom-up rows, the order in which Plan keeps its pixels.
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = 8;
    h->biCompression = BI_RGB;
    h->biClrUsed = 256;
    h->biClrImportant = 256;
}

void BIT_SetRgbHeader(BITMAPINFO *out, int width, int height, const uint8_t rgb[256][3])
{
    if (!out)
        return;
    set_header(&out->bmiHeader, width, height);
    for (int i = 0; i < 256; ++i) {
        RGBQUAD &q = out->bmiColors[i];
        q.rgbRed = rgb ? rgb[i][0] : 0;
        q.rgbGreen = rgb ? rgb[i][1] : 0;
        q.rgbBlue = rgb ? rgb[i][2] : 0;
        q.rgbReserved = 0;
    }
}

void BIT_SetIndexHeader(BITMAPINFO *out, int width, int height, const uint8_t *map)
{
    if (!out)
        return;
    set_header(&out->bmiHeader, width, height);
    // With DIB_PAL_COLORS the table holds 16-bit palette indexes, not RGBQUADs, so the 256 entries
    // fill only the first 512 of its 1024 bytes. A null map gives the identity.
    WORD *entries = reinterpret_cast<WORD *>(out->bmiColors);
    for (int i = 0; i < 256; ++i)
        entries[i] = map ? map[i] : static_cast<WORD>(i);
}

HBITMAP BIT_CreateDIB(HDC hdc, int width, int height, const PlanColors *colors, const uint8_t *pixels)
{
    HBITMAP bitmap = nullptr;
    // A size outside 1..32767, or a display in neither mode, skips creation and ends in the error
    // message with null returned.
    if (hdc && colors && width > 0 && height > 0 && width <= 32767 && height <= 32767 &&
        (DISP_IsPaletteMode() || DISP_IsTrueColor())) {
        Bitmap8Info info;
        BITMAPINFO *bmi = reinterpret_cast<BITMAPINFO *>(&info);
        UINT usage;
        if (DISP_IsPaletteMode()) {
            BIT_SetIndexHeader(bmi, width, height, colors->map);
            usage = DIB_PAL_COLORS;
        } else {
            BIT_SetRgbHeader(bmi, width, height, colors->rgb);
            usage = DIB_RGB_COLORS;
        }
        // In palette mode the map's slots refer to the palette selected into hdc, so the caller
        // must have selected it there. Without pixels the bitmap's contents stay undefined until
        // something is drawn.
        bitmap = CreateDIBitmap(hdc, &info.header, pixels ? CBM_INIT : 0, pixels, bmi, usage);
    }
    if (!bitmap)
        MSG_SystemError(GetLastError(), IDS_NOBITMAP, width, height);
    return bitmap;
}

void BIT_DeleteOffscreenBitmap(OffscreenBitmap *surface)
{
    if (!surface || !surface->bitmap)
        return;
    DeleteDC(surface->dc);
    DeleteObject(surface->bitmap);
    surface->dc = nullptr;
    surface->bitmap = nullptr;
}

int BIT_CreateOffscreenBitmap(HDC reference, int width, int height, const PlanColors *colors,
                              OffscreenBitmap *surface, const uint8_t *pixels)
{
    if (!surface)
        return 0;
    // The old surface goes first, so after a failure below both handles are null and the caller
    // has nothing to draw into.
    BIT_DeleteOffscreenBitmap(surface);
    if (surface->dc) {   // a DC without a bitmap: never kept
        DeleteDC(surface->dc);
        surface->dc = nullptr;
    }
    HDC dc = CreateCompatibleDC(reference);
    if (!dc) {
        MSG_SystemError(GetLastError(), MSG_LITERAL, "BIT_CreateOffscreenBitmap cannot create compatible dc.");
        return 0;
    }
    if (g_select_palette)
        g_select_palette(dc);
    // Made against reference because a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would lose its colours.
    HBITMAP bitmap = BIT_CreateDIB(reference, width, height, colors, pixels);
    if (!bitmap) {
        DeleteDC(dc);
        return 0;
    }
    // The DC is deleted before the bitmap (BIT_DeleteOffscreenBitmap), which
    // frees the selection, so the stock bitmap it held needs no restoring.
    SelectObject(dc, bitmap);
    // Stored only once both objects exist; from here BIT_DeleteOffscreenBitmap must release them.
    surface->dc = dc;
    surface->bitmap = bitmap;
    return 1;
}

BOOL Rect_DrawOutline(HDC hdc, int left, int top, int right, int bottom)
{
    // Polyline does not close a figure, so the first corner is repeated as the fifth point. The
    // inside stays unfilled.
    POINT pts[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    return Polyline(hdc, pts, 5);
}

void Plan_PaintNow(Plan *plan)
{
    if (!plan || !plan->window || !plan->paint)
        return;
    HDC dc = GetDC(plan->window);
    if (!dc)
        return;
    // Flag 1 copies the bitmap and 2 adds the overlays, so 3 does both and hidden overlays leave
    // 1.
    plan->paint(plan->window, dc, plan->overlays_hidden ? 1 : 3);
    ReleaseDC(plan->window, dc);
}
