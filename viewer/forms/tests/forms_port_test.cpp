// The windows' portable helpers: the PNG encoding decodes back to the
// raster's colours, and AVI frames are cut or padded with the background
// slot, rows bottom-up.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <random>

#include "DIBitmap.h"
#include "PngFile.h"

using namespace mirel;

namespace {

// Builds a repeatable raster: the seed fixes the pixels, which lie in 0 to kinds - 1 (kinds must
// not be 0) except for the run of 7s in the first row.
Raster8 MakeRaster(int32_t w, int32_t h, uint32_t seed, int kinds)
{
    Raster8 r;
    r.width = w;
    r.height = h;
    r.pixels.resize(size_t(w) * size_t(h));
    std::mt19937 gen(seed);
    for (auto &p : r.pixels)
        p = uint8_t(gen() % uint32_t(kinds));
    // Long runs too, beyond one 255-pixel run.
    for (int32_t x = 0; x < w / 2 && h > 0; ++x)
        r.pixels[size_t(x)] = 7;
    // The low byte is 3 * i modulo 256, so all 256 colours differ and a wrong index shows up as a
    // wrong colour. Entry 1 is 0x010203: red 3, green 2, blue 1.
    for (int i = 0; i < 256; ++i)
        r.palette[size_t(i)] = int32_t(uint32_t(i) * 0x010203u & 0xFFFFFF);
    return r;
}

std::vector<uint8_t> DecodePng(const std::vector<uint8_t> &bytes, int32_t *w, int32_t *h, png_color *pal)
{
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()));
    // The format must be set before the two size macros below, which compute from it; it yields
    // one index byte per pixel and three map bytes per colour.
    img.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(img)), map(PNG_IMAGE_COLORMAP_SIZE(img));
    EXPECT_TRUE(png_image_finish_read(&img, nullptr, px.data(), 0, map.data()));
    *w = int32_t(img.width);
    *h = int32_t(img.height);
    for (size_t i = 0; i < map.size() / 3 && i < 256; ++i)
        pal[i] = {map[3 * i], map[3 * i + 1], map[3 * i + 2]};
    return px;
}

}  // namespace

TEST(PngFile, PaletteImageDecodesToTheSameColours)
{
    Raster8 r = MakeRaster(45, 17, 3, 256);
    std::vector<uint8_t> bytes = EncodePng8(r);
    int32_t w = 0, h = 0;
    png_color pal[256] = {};
    std::vector<uint8_t> px = DecodePng(bytes, &w, &h, pal);
    ASSERT_EQ(w, 45);
    ASSERT_EQ(h, 17);
    // Colours are compared, not indices, since libpng may number its colour map differently from
    // the raster's palette.
    for (size_t i = 0; i < r.pixels.size(); ++i) {
        uint32_t want = uint32_t(r.palette[r.pixels[i]]);
        png_color got = pal[px[i]];
        ASSERT_EQ(got.red, uint8_t(want));
        ASSERT_EQ(got.green, uint8_t(want >> 8));
        ASSERT_EQ(got.blue, uint8_t(want >> 16));
    }
}

TEST(DIBitmap, FramesAreCutOrPaddedWithBackgroundAndStoredBottomUp)
{
    Raster8 r = MakeRaster(5, 3, 9, 200);
    // One frame larger than the 5 by 3 raster in both directions, to be padded, and one smaller,
    // to be cut.
    Raster8 big = FitFrame(r, 7, 4);
    Raster8 small = FitFrame(r, 2, 2);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(big.At(x, y), (x < 5 && y < 3) ? r.At(x, y) : kSlotBackground);
    EXPECT_EQ(small.At(1, 1), r.At(1, 1));

    DibSizesResult s = DibSizes(big, 256);
    // A 40-byte BITMAPINFOHEADER plus 256 palette entries of 4 bytes: 40 + 1024 = 1064.
    EXPECT_EQ(s.headerSize, 1064u);
    EXPECT_EQ(s.imageSize, 4u * 8u);  // rows padded to 8 bytes
    // The 0xAA fill makes a padding byte that CopyDibBits leaves unwritten fail the zero check
    // below.
    std::vector<uint8_t> header(s.headerSize), bits(s.imageSize, 0xAA);
    ASSERT_TRUE(CopyDibBits(big, header.data(), 256, bits.data()));
    EXPECT_EQ(header[0], 40);
    EXPECT_EQ(header[14], 8);
    EXPECT_EQ(header[32], 0);  // 256 colours used: 0x100
    EXPECT_EQ(header[33], 1);
    // Top row y = 0 is expected in the last stored row, at offset 24, and column 7 is the padding
    // byte.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(bits[size_t(3 - y) * 8 + size_t(x)], x < 7 ? big.At(x, y) : 0);
}
