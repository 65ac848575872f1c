// ExpRender: a plot window drawn into a bitmap or a metafile through its
// paint routine, for the picture writers, the project save and the
// clipboard; and a rendered bitmap read back as 8-bit pixels.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

struct Plan;

// The window drawn into a new bitmap compatible with the window: the
// picture is the bounds of what is drawn (with the overlay rectangle when
// with_overlays and the window has overlays), at that size unless use_size
// asks for *size (a surface then centred in it). *size gets the size
// used. Null for text and notebook windows or when no bitmap can be made;
// the caller deletes the bitmap. The window is redrawn from its own state
// afterwards.
HBITMAP RenderWindowBitmap(Plan *plan, SIZE *size, int with_overlays, int use_size);
// The window drawn into a memory metafile at dpi units per inch (576 for
// files and the clipboard): the window's geometry and fonts scaled from 72
// units per inch for the drawing, then put back. Null for text and
// notebook windows or when the metafile cannot be made; the caller deletes
// it.
HMETAFILE RenderWindowMetafile(Plan *plan, int dpi);

// How a bitmap's colour table is read back.
enum ExpColors {
    EXP_COLORS_AS_READ = 0,   // the table the system gives (HDF images)
    EXP_COLORS_SNAPPED = 1,   // each entry the nearest colour of the window's table (BMP)
    EXP_COLORS_EXPORT = 2,    // read through the export palette, then snapped (TIFF)
};
// The bitmap's pixels as 8-bit indexes with their 768-byte palette:
// top-down rows without padding when top_down, else the bottom-up rows
// padded to 4 bytes as GetDIBits gives them. 0, or -1 when the bits cannot
// be read.
int EXP_ReadBitmap(Plan *plan, HBITMAP bitmap, SIZE size, int colors, int top_down, std::vector<uint8_t> *pixels,
                   std::vector<uint8_t> *rgb);
// Renders the window with overlays at its natural size into top-down 8-bit
// pixels and the palette GetDIBits gave (the project save's picture). 0,
// or -1 for text and notebook windows or when the bitmap cannot be made.
int RenderWindowPixels(Plan *plan, std::vector<uint8_t> *pixels, std::vector<uint8_t> *rgb, int *width, int *height);
