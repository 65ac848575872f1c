// BmpFile: 8-bit BMP encoding.
#include "BmpFile.h"

#include <cstdio>

#include "MirelText.h"

namespace mirel {

// Builds a complete 8-bit BMP file in memory, lowest byte first whatever the machine's byte order.
// EncodeBmp8 makes the optional run-length codes before the headers, because the file and image
// sizes in them depend on the code length. Both forms walk the raster from its last row to its
// first, as a positive height demands.
static void Put16(std::vector<uint8_t> &b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// The low half goes first: 1078 (0x436) becomes the bytes 36 04 00 00.
static void Put32(std::vector<uint8_t> &b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The BI_RLE8 codes of the rows, bottom-up.
static std::vector<uint8_t> Rle8(const Raster8 &r)
{
    std::vector<uint8_t> out;
    for (int32_t y = r.height - 1; y >= 0; --y) {
        const uint8_t *row = r.pixels.data() + size_t(y) * size_t(r.width);
        for (int32_t x = 0; x < r.width;) {
            int32_t run = 1;
            // The count has to fit one byte, so 300 equal pixels become a run of 255 and one of
            // 45. Runs also stop at the end of the row.
            while (x + run < r.width && run < 255 && row[x + run] == row[x])
                ++run;
            out.push_back(uint8_t(run));
            out.push_back(row[x]);
            x += run;
        }
        // A zero count marks an escape; the byte after it says which one.
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);  // end of line; end of bitmap after the top row
    }
    // Without rows the loop wrote nothing, so the end-of-bitmap code is added here.
    if (r.height <= 0) {
        out.push_back(0);
        out.push_back(1);
    }
    return out;
}

std::vector<uint8_t> EncodeBmp8(const Raster8 &r, bool rle)
{
    // Rounds up to a multiple of 4: a width of 5 gives a stride of 8.
    const uint32_t stride = (uint32_t(r.width) + 3u) & ~3u;
    const std::vector<uint8_t> codes = rle ? Rle8(r) : std::vector<uint8_t>();
    const uint32_t image = rle ? uint32_t(codes.size()) : stride * uint32_t(r.height);
    // 1078 bytes of headers and palette come before the pixels.
    const uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<uint8_t> b;
    b.reserve(offset + image);
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + image);  // bfSize
    Put16(b, 0);               // bfReserved1
    Put16(b, 0);               // bfReserved2
    Put32(b, offset);          // bfOffBits
    Put32(b, 40);              // biSize
    Put32(b, uint32_t(r.width));
    Put32(b, uint32_t(r.height));  // positive: bottom-up rows
    Put16(b, 1);                   // biPlanes
    Put16(b, 8);                   // biBitCount
    Put32(b, rle ? 1 : 0);         // biCompression BI_RLE8 or BI_RGB
    Put32(b, image);               // biSizeImage
    Put32(b, 0);                   // biXPelsPerMeter
    Put32(b, 0);                   // biYPelsPerMeter
    Put32(b, 256);                 // biClrUsed
    Put32(b, 0);                   // biClrImportant
    for (int i = 0; i < 256; ++i) {
        // Palette entries hold red in the lowest byte, while the file wants blue first.
        const uint32_t c = uint32_t(r.palette[i]);
        b.push_back(uint8_t(c >> 16));  // blue
        b.push_back(uint8_t(c >> 8));   // green
        b.push_back(uint8_t(c));        // red
        b.push_back(0);
    }
    if (rle) {
        b.insert(b.end(), codes.begin(), codes.end());
        return b;
    }
    for (int32_t y = r.height - 1; y >= 0; --y) {
        const uint8_t *row = r.pixels.data() + size_t(y) * size_t(r.width);
        b.insert(b.end(), row, row + r.width);
        for (uint32_t i = uint32_t(r.width); i < stride; ++i)
            b.push_back(0);
    }
    return b;
}

}  // namespace mirel
