// Rle8: the bytes of an 8-bit run-length-encoded Windows bitmap file
// (BI_RLE8): the file and info headers, the 256-entry palette and the rows
// bottom-up as runs (count, index) and absolute stretches, each row ended
// by an end-of-line mark and the picture by an end-of-bitmap mark. Portable.
#pragma once

#include <cstdint>
#include <vector>

#include "ColourMap.h"

namespace mirel {

// The encoded pixel data alone (rows bottom-up, marks included).
std::vector<uint8_t> EncodeRle8Pixels(const Raster8 &raster);
// The whole file image.
std::vector<uint8_t> EncodeRle8Bmp(const Raster8 &raster);

}  // namespace mirel
