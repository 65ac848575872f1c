// DIBitmap: frame headers and bits.
#include "DIBitmap.h"

#include <algorithm>
#include <cstring>

namespace mirel {

namespace {
// Turns an 8-bit frame stored top row first into the parts of a bottom-up bitmap. CopyDibBits has
// FillDibHeader write the header and colour table, with sizes from DibSizes, then copies the rows.
// Both sides take the row stride from RowSize, so the announced image size matches the bytes
// written: a width of 5 gives (40 + 31) / 32 * 4 = 8. FitFrame stands apart and crops or pads a
// frame without scaling.
uint32_t RowSize(int32_t width) { return (uint32_t(width) * 8 + 31) / 32 * 4; }
void Put32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
}  // namespace

DibSizesResult DibSizes(const Raster8 &frame, int colours)
{
    DibSizesResult s;
    s.headerSize = colours == 0 ? 40 : 40 + 4u * uint32_t(colours);
    s.imageSize = uint32_t(frame.height) * RowSize(frame.width);
    return s;
}

uint32_t FillDibHeader(const Raster8 &frame, uint8_t *h, int colours)
{
    DibSizesResult s = DibSizes(frame, colours);
    // Clearing first matters: planes and bit count are written as single low bytes, and the fields
    // skipped below must read zero.
    std::memset(h, 0, s.headerSize);
    Put32(h, 40);
    Put32(h + 4, uint32_t(frame.width));
    Put32(h + 8, uint32_t(frame.height));
    h[12] = 1;  // planes
    h[14] = 8;  // bits per pixel
    Put32(h + 16, 0);  // BI_RGB
    Put32(h + 20, s.imageSize);
    Put32(h + 32, uint32_t(colours));
    for (int i = 0; i < colours && i < 256; ++i) {
        uint32_t c = uint32_t(frame.palette[size_t(i)]);
        uint8_t *q = h + 40 + 4 * i;
        // Palette entries keep red in the low byte while the table wants blue first, so 0x332211
        // is stored as 33 22 11 00.
        q[0] = uint8_t(c >> 16);
        q[1] = uint8_t(c >> 8);
        q[2] = uint8_t(c);
        q[3] = 0;
    }
    return s.imageSize;
}

bool CopyDibBits(const Raster8 &frame, uint8_t *header, int colours, uint8_t *bits)
{
    FillDibHeader(frame, header, colours);
    const uint32_t stride = RowSize(frame.width);
    for (int32_t y = 0; y < frame.height; ++y) {
        // Flips the order: with height 3, frame row 0 lands in bitmap row 2.
        uint8_t *dst = bits + size_t(frame.height - 1 - y) * stride;
        std::memcpy(dst, frame.pixels.data() + size_t(y) * size_t(frame.width), size_t(frame.width));
        std::memset(dst + frame.width, 0, stride - uint32_t(frame.width));
    }
    return true;
}

Raster8 FitFrame(const Raster8 &frame, int32_t width, int32_t height)
{
    Raster8 out;
    out.width = width;
    out.height = height;
    out.palette = frame.palette;
    out.pixels.assign(size_t(width) * size_t(height), kSlotBackground);
    const int32_t w = std::min(width, frame.width), h = std::min(height, frame.height);
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(out.pixels.data() + size_t(y) * size_t(width),
                    frame.pixels.data() + size_t(y) * size_t(frame.width), size_t(w));
    return out;
}

}  // namespace mirel
