// ClipPicture: pictures, overlays and palettes through the Win32
// clipboard (CF_METAFILEPICT, CF_BITMAP, CF_PALETTE, and the PNG pictures
// other programs put there), and bitmaps pasted as new datasets.
//
// Metafile pictures this program puts on the clipboard carry anisotropic
// mapping and extents 0, 0. The overlay list sits above the spreadsheet
// that links this family: the plot windows hand Overlay_Add over
// (CLIP_SetPlotHooks) as they register; without it nothing is pasted as an
// overlay.
#pragma once
#include <windows.h>

struct Plan;
struct Overlay;

struct ClipPlotHooks {
    // Overlay_Add: appends a copy of the picture; the node or null.
    Overlay *(*add_overlay)(Plan *plan, const METAFILEPICT *picture);
};
// Takes the hooks' non-null members (the others stay as they were).
void CLIP_SetPlotHooks(const ClipPlotHooks *hooks);

// True when the clipboard holds a picture (CF_METAFILEPICT, CF_BITMAP or a
// PNG), by the system's priority test in that order.
bool CLIP_HasGraphics(void);

// Copy of a plot window (command 13): CLIP_CopyMetafile.
int CLIP_CopyWindow(Plan *plan);
// The window rendered as a metafile at 576 units per inch, without
// overlays, put on the clipboard. 1, or 0 with message 65299.
int CLIP_CopyMetafile(Plan *plan);
// Puts the metafile on the clipboard (owner: the window) as a picture
// record; the clipboard then owns it. 1, or 0 with message 65299 (the
// metafile is then deleted).
int CLIP_PutMetafile(HWND owner, HMETAFILE metafile);
// The window rendered into a bitmap of its natural size (with its overlays
// when asked) as CF_BITMAP. 1, or 0 with message 65299.
int CLIP_CopyBitmap(Plan *plan, int with_overlays);
// A copy of the last overlay's metafile as CF_METAFILEPICT. 0 at once for
// a window without overlays; 1, or 0 with message 65299.
int CLIP_CopyTopOverlay(Plan *plan);

// Paste of a plot window (command 14): the clipboard's picture as an
// overlay, the metafile first, then the bitmap (or PNG). Without a picture
// the warning "The clipboard does not contain graphics"; when neither adds
// an overlay, "An error occurred during the paste operation".
void CLIP_PasteGraphics(HWND window, Plan *plan);
// 1 when the clipboard's metafile picture became an overlay; 0 when there
// is none or it cannot be had.
int CLIP_PasteMetafileOverlay(Plan *plan);
// 1 when the clipboard's bitmap (or, without one, its PNG) became an
// overlay: a metafile of one stretch-blit of the picture's bits with
// window extent (width, height); 0 when there is none or it fails.
int CLIP_PasteBitmapOverlay(Plan *plan);

// The bitmap as an 8-bit device-independent bitmap: returns a new info
// block (a 40-byte header with room for 256 colours) and the bits in
// *bits; the caller frees both (free). Null (*bits null) after "GetDIBits
// failed".
BITMAPINFO *CLIP_BitmapToDib(HDC dc, HBITMAP bitmap, void **bits);
// A new dataset "Untitled" (made unique) of the bitmap's colour indexes,
// with its 256 colours as the user table "<name>_pal" (also color_table),
// and its spreadsheet window. 1, or 0 ("GetDIBits failed in getting bits"
// when the bits cannot be read; the dataset is freed when its window
// cannot open).
int BitmapToDataset(HDC dc, HBITMAP bitmap);
// Paste As "Bitmap" as "New Dataset": the clipboard's bitmap (or PNG)
// through BitmapToDataset with the frame's context; "Invalid clipboard
// format" over the frame without one.
void CLIP_PasteBitmapDataset(void);

// The window's colour table as a 256-entry palette (CF_PALETTE). 1 or 0.
int CLIP_CopyPalette(Plan *plan);
// The clipboard's palette (its first 256 entries, padded with black) as a
// new user table "Clipboard" (then "Clipboard2", ...), given to the window
// and shown; color_table becomes its name. 1 when the table was added.
int CLIP_PastePalette(Plan *plan);
