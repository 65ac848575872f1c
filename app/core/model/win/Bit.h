// Bit (Win32 half): 8-bit bitmap headers and the off-screen bitmap.
#pragma once
#include <windows.h>
#include "core/model/Bit.h"

struct Plan;
struct PlanColors;

// A BITMAPINFO with room for 256 colour entries of either form.
struct Bitmap8Info {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

// Fills out: 40-byte header of width x height, 1 plane, 8 bits, BI_RGB,
// image size and resolutions 0, 256 colours used and important; then 256
// RGBQUADs from rgb (stored blue, green, red, 0).
void BIT_SetRgbHeader(BITMAPINFO *out, int width, int height, const uint8_t rgb[256][3]);
// The same header; then 256 16-bit palette indexes: map[i], or i when map
// is null (for DIB_PAL_COLORS).
void BIT_SetIndexHeader(BITMAPINFO *out, int width, int height, const uint8_t *map);
// An 8-bit device-dependent bitmap for hdc from the colours' tables: the
// index header from colors->map in palette mode (DIB_PAL_COLORS), the RGB
// header from colors->rgb above 8 bits (DIB_RGB_COLORS); pixels, when
// given (rows of (width + 3) & ~3 bytes, bottom-up), initialise it. Null
// after message 65296 with width and height (also at lower depths, or for a
// size outside 1..32767).
HBITMAP BIT_CreateDIB(HDC hdc, int width, int height, const PlanColors *colors, const uint8_t *pixels);
// Deletes what surface held, then makes a memory DC compatible with
// reference, selects the shared palette into it, makes the bitmap with
// BIT_CreateDIB on reference and selects it. 1 ok; 0 with surface empty
// (after "BIT_CreateOffscreenBitmap cannot create compatible dc." or the
// bitmap's message).
int BIT_CreateOffscreenBitmap(HDC reference, int width, int height, const PlanColors *colors,
                              OffscreenBitmap *surface, const uint8_t *pixels);
// Deletes the memory DC and the bitmap and clears both; nothing when empty.
void BIT_DeleteOffscreenBitmap(OffscreenBitmap *surface);
// The closed outline (left, top) (right, top) (right, bottom) (left,
// bottom) (left, top) as one 5-point Polyline with the selected pen;
// returns the Polyline result.
BOOL Rect_DrawOutline(HDC hdc, int left, int top, int right, int bottom);
// Paints the window at once through its PaintRoutine: flags 1 while its
// overlays are hidden for a drag, else 3. Nothing without a window or
// routine.
void Plan_PaintNow(Plan *plan);
// The shared palette selected into memory DCs; the colour module installs
// CLR_SelectPaletteInDC here (null: no palette is selected).
void BIT_SetPaletteSelector(HPALETTE (*select)(HDC hdc));
