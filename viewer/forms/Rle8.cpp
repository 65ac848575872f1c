// Rle8: run-length encoding of 8-bit bitmaps.
#include "Rle8.h"

namespace mirel {

namespace {

void Put16(std::vector<uint8_t> &b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t> &b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Length of the run of equal bytes starting at i (at most 255).
int32_t RunLength(const uint8_t *row, int32_t i, int32_t w)
{
    int32_t j = i + 1;
    while (j < w && j - i < 255 && row[j] == row[i])
        ++j;
    return j - i;
}

}  // namespace

std::vector<uint8_t> EncodeRle8Pixels(const Raster8 &r)
{
    std::vector<uint8_t> out;
    for (int32_t y = r.height - 1; y >= 0; --y) {
        const uint8_t *row = r.pixels.data() + size_t(y) * size_t(r.width);
        int32_t i = 0;
        while (i < r.width) {
            int32_t run = RunLength(row, i, r.width);
            if (run >= 2) {
                out.push_back(uint8_t(run));
                out.push_back(row[i]);
                i += run;
                continue;
            }
            // A stretch of bytes without repeats: absolute mode needs 3 or more.
            int32_t j = i;
            while (j < r.width && j - i < 255 && RunLength(row, j, r.width) < 2)
                ++j;
            int32_t n = j - i;
            if (n < 3) {
                for (int32_t k = 0; k < n; ++k) {
                    out.push_back(1);
                    out.push_back(row[i + k]);
                }
            } else {
                out.push_back(0);
                out.push_back(uint8_t(n));
                out.insert(out.end(), row + i, row + j);
                if (n & 1)
                    out.push_back(0);  // absolute runs end on a word boundary
            }
            i = j;
        }
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);  // end of line, or end of bitmap after the top row
    }
    if (r.height == 0) {
        out.push_back(0);
        out.push_back(1);
    }
    return out;
}

std::vector<uint8_t> EncodeRle8Bmp(const Raster8 &r)
{
    std::vector<uint8_t> data = EncodeRle8Pixels(r);
    const uint32_t offset = 14 + 40 + 1024;
    std::vector<uint8_t> b;
    b.reserve(offset + data.size());
    b.push_back('B');
    b.push_back('M');
    Put32(b, uint32_t(offset + data.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, uint32_t(r.width));
    Put32(b, uint32_t(r.height));
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 1);  // BI_RLE8
    Put32(b, uint32_t(data.size()));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 256);
    Put32(b, 0);
    for (int i = 0; i < 256; ++i) {
        uint32_t c = uint32_t(r.palette[size_t(i)]);
        b.push_back(uint8_t(c >> 16));  // blue
        b.push_back(uint8_t(c >> 8));   // green
        b.push_back(uint8_t(c));        // red
        b.push_back(0);
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

}  // namespace mirel
