// ClipImage: the byte forms of pictures and palettes that cross the
// clipboard: a PNG (as other programs put it there) turned into a packed
// device-independent bitmap, and palette entries turned into a colour
// table and back.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
    CLIP_DIB_HEADER = 40,                  // the info header of a packed DIB
    CLIP_IMAGE_MAX_SIDE = 16384,           // larger pictures are refused
};
#define CLIP_IMAGE_MAX_PIXELS (16ull * 1024 * 1024)

// A PNG file's picture as a packed 24-bit DIB: the 40-byte info header
// (width, height, 1 plane, 24 bits, no compression), then bottom-up rows
// of blue, green, red padded to 4 bytes. Transparent parts are laid over
// white. Returns a new block (free) with its size and the picture's size,
// or null (nothing set) when the bytes are not a PNG that can be read, or
// a side is above CLIP_IMAGE_MAX_SIDE or the picture above
// CLIP_IMAGE_MAX_PIXELS pixels.
uint8_t *CLIP_PngToDib(const uint8_t *png, size_t size, size_t *dib_size, int *width, int *height);

// A colour table (768 bytes: red, green, blue of index 0-255) from count
// palette entries of 4 bytes each (red, green, blue, flags): the first 256
// entries; a shorter palette is padded with black.
void CLIP_PaletteToTable(const uint8_t *entries, int count, uint8_t rgb[768]);
// The 256 palette entries (flags 0) of a colour table.
void CLIP_TableToPalette(const uint8_t rgb[768], uint8_t entries[1024]);
