// DIBitmap: a frame of the batch export as a device-independent bitmap:
// the 40-byte header with its 256-entry colour table and the bottom-up rows
// padded to four bytes, as the AVI stream stores them. Portable.
#pragma once

#include <cstdint>
#include <vector>

#include "ColourMap.h"

namespace mirel {

struct DibSizesResult {
    uint32_t headerSize = 0;  // 40 + 4 x 256 for an 8-bit frame
    uint32_t imageSize = 0;   // height x ((width x 8 + 31) div 32 x 4)
};

// DibSizes: the header and image sizes of a frame for `colours` colours
// (256 for the AVI frames; 24-bit frames have no table).
DibSizesResult DibSizes(const Raster8 &frame, int colours);
// FillDibHeader: the header and colour table into `header` (headerSize
// bytes); returns the image size.
uint32_t FillDibHeader(const Raster8 &frame, uint8_t *header, int colours);
// CopyDibBits: fills the header and copies every row into `bits`
// (imageSize bytes), bottom row first.
bool CopyDibBits(const Raster8 &frame, uint8_t *header, int colours, uint8_t *bits);

// The frame cut or padded to width x height, its picture at (0, 0) at its
// own size and the uncovered part the background slot (no scaling).
Raster8 FitFrame(const Raster8 &frame, int32_t width, int32_t height);

}  // namespace mirel
