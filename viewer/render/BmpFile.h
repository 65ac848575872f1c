// BmpFile: the bytes of an uncompressed 8-bit Windows bitmap file, written
// field by field in little-endian: the 14-byte file header, the 40-byte
// info header, 256 palette entries (blue, green, red, 0) and the rows
// bottom-up, each padded to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ColourMap.h"
#include "SafeWrite.h"

namespace mirel {

// The file image of `raster` (row 0 of the raster is the top row of the
// picture). Pixels per metre are written as 0 (unspecified). With `rle` the
// rows are run-length encoded (BI_RLE8: runs of up to 255 equal indexes,
// an end-of-line code after every row and an end-of-bitmap code).
std::vector<uint8_t> EncodeBmp8(const Raster8 &raster, bool rle = false);

}  // namespace mirel
