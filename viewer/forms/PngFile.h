// PngFile: the bytes of a PNG picture of an 8-bit raster: a palette image
// (colour type 3, 8 bits) with the raster's 256 colours, compressed at the
// strongest zlib level. Portable (libpng).
#pragma once

#include <cstdint>
#include <vector>

#include "ColourMap.h"

namespace mirel {

// The PNG file image; throws Exception("メモリが不足しています") when libpng
// fails.
std::vector<uint8_t> EncodePng8(const Raster8 &raster);

}  // namespace mirel
