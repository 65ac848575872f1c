// ClrPalette: the display mode, the shared palettes of palette mode, the
// colour block of every window and how a window's table reaches the screen.
//
// True colour (every screen under Wine) needs no palettes: bitmaps carry the
// window's RGB table and a table change re-renders. In palette mode the
// frame realizes SharedPalette (236 reserved entries in hardware slots
// 10-245), every window and memory context holds IdentityPalette as its
// background palette, and CLR_ApplyPalette animates the slots to the active
// window's colours. Black-and-white mode refuses the colour commands.
#pragma once
#include <windows.h>

#include <cstdint>

struct Plan;
struct PlanColors;

// Start-up initialiser 2: reads the screen's capabilities, sets DisplayDepth
// and UsableColorCount and builds the shared palettes in palette mode (with
// the exit handler CLR_FreeSharedPalettes); in black-and-white mode shows the
// warning. Installs the window list's colour hooks (freeing and rebuilding a
// window's colour block). 1 ok, 0 out of memory.
int CLR_DetectDisplay(void);
// The warning of a colour command in black-and-white mode (splash closed
// first); the box's result.
int CLR_WarnNeeds8Bit(void);
// WM_QUERYNEWPALETTE / WM_PALETTECHANGED of the frame: realizes the startup
// palette once, then the shared palette. The count realized last.
LRESULT CLR_RealizeFramePalette(HWND frame);
// Palette mode: selects palette into the frame's DC as foreground palette
// and realizes it; the count realized (0 in other modes).
int CLR_RealizeInFrame(HPALETTE palette);
// Palette mode: IdentityPalette as background palette of the window's own
// DC (failure: message 65291). Nothing in other modes.
void CLR_SelectWindowPalette(HWND window);
// Palette mode: selects IdentityPalette into dc (realized on the Windows-95
// family) and returns the previous palette; null and nothing otherwise.
HPALETTE CLR_SelectPaletteInDC(HDC dc);
// A zeroed LOGPALETTE of palette-size entries, version 0x300; null after
// message 65288. Freed with free().
LOGPALETTE *CLR_NewLogPalette(void);
// Exit handler of palette mode: frees the identity LOGPALETTE, deletes the
// shared and identity palettes.
void CLR_FreeSharedPalettes(void);

// The window's colour block: palette (palette mode), colour map and strip.
// 1 ok; 0 when the strip cannot be made (the palette is then freed).
int CLR_InitWindowPalette(Plan *plan);
// Frees the palette and deletes the strip bitmap.
void CLR_FreeWindowPalette(PlanColors *colors);
// Palette mode: the 1-row strip bitmap of the colour range; 1 otherwise.
int CLR_MakeStripBitmap(Plan *plan);
// Shows the window's colours: palette mode animates the shared palette for
// the kinds with their own table; then (every mode but black-and-white) the
// status bar's colour strip. Null: the frame's own state.
void CLR_ApplyPalette(Plan *plan);
// Command 115: the last custom table of the menu applied to the window.
void CLR_ApplyCustomTable(Plan *plan);
// The preview of a highlighted ColorTables item (flag 1) or its end (0).
void CLR_PreviewMenuTable(int flag, UINT command);
void CLR_PreviewTable(int flag, const char *name);
// UM_SetColorTable of the plot classes: built-in row n becomes the window's
// table, shown, stored in color_table; the dataset is marked modified.
void CLR_ApplyBuiltinTable(HWND window, int row);
// The menu preview is enabled (palette and true-colour modes).
int CLR_ColorPreviewEnabled(void);

// Export: a 256-entry palette of the table with its darkest entry forced to
// black and brightest to white; null when out of memory. The caller deletes it.
HPALETTE CLR_CreateExportPalette(const uint8_t *rgb);
// Each quad replaced by its nearest table entry (reserved byte kept).
void CLR_SnapToTable(const uint8_t *rgb, RGBQUAD *quads);
// The Fiddle edit at pointer (x, y) of the window's client area.
void CLR_FiddleTable(Plan *plan, int x, int y, const uint8_t *src, uint8_t *dst);

