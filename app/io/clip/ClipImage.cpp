/*
 * Converts pictures and palettes between the byte layouts used on the clipboard. CLIP_PngToDib
 * decodes a PNG with libpng's simplified reader, blends it over white and writes a packed DIB byte
 * by byte; the two palette functions move between 3-byte colours and 4-byte entries. No state is
 * kept between calls.
 */
#include "io/clip/ClipImage.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace {

// Stores the low byte first whatever the host's byte order, as a DIB header requires: 40 becomes
// 28 00 00 00 in hex.
void put32(uint8_t *p, uint32_t v)
{
    for (int b = 0; b < 4; ++b)
        p[b] = static_cast<uint8_t>(v >> (8 * b));
}
void put16(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

uint8_t *CLIP_PngToDib(const uint8_t *png, size_t size, size_t *dib_size, int *width, int *height)
{
    if (!png || size == 0)
        return nullptr;
    // The simplified reader reports every error through its record, so no
    // jump crosses this frame.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png, size))
        return nullptr;
    uint64_t w = image.width, h = image.height;
    // These limits also keep the sizes below small: at most 16M pixels, so the BGRA buffer stays
    // within 64 MiB. A 16384 x 1024 picture just fits.
    if (w == 0 || h == 0 || w > CLIP_IMAGE_MAX_SIDE || h > CLIP_IMAGE_MAX_SIDE || w * h > CLIP_IMAGE_MAX_PIXELS) {
        png_image_free(&image);
        return nullptr;
    }
    // Read with alpha and lay it over white here, in the stored (sRGB)
    // values as other viewers do; libpng's own background blend works in
    // linear light and gives lighter edges.
    image.format = PNG_FORMAT_BGRA;
    uint8_t *bgra = static_cast<uint8_t *>(std::malloc(static_cast<size_t>(w * h * 4)));
    // Rounds the row up to a multiple of 4 bytes: 5 pixels are 15 bytes, and (15 + 3) with the low
    // two bits cleared gives 16.
    uint64_t stride = (w * 3 + 3) & ~uint64_t(3);
    uint64_t bits = stride * h;
    // calloc zeroes the row padding and the header fields from byte 24 on, which are not written
    // later.
    uint8_t *dib = bgra ? static_cast<uint8_t *>(std::calloc(1, CLIP_DIB_HEADER + bits)) : nullptr;
    if (!dib || !png_image_finish_read(&image, nullptr, bgra, static_cast<png_int_32>(w * 4), nullptr)) {
        png_image_free(&image);
        std::free(bgra);
        std::free(dib);
        return nullptr;
    }
    for (uint64_t y = 0; y < h; ++y) {
        const uint8_t *in = bgra + y * w * 4;
        uint8_t *out = dib + CLIP_DIB_HEADER + stride * (h - 1 - y);   // bottom-up
        for (uint64_t x = 0; x < w; ++x, in += 4, out += 3) {
            // The 127 rounds the division to nearest. Alpha 255 keeps the value and alpha 0 gives
            // 255; black at alpha 128 gives (0 + 32385 + 127) / 255 = 127.
            unsigned a = in[3];
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<uint8_t>((in[k] * a + 255u * (255u - a) + 127u) / 255u);
        }
    }
    std::free(bgra);
    put32(dib, CLIP_DIB_HEADER);
    put32(dib + 4, static_cast<uint32_t>(w));
    put32(dib + 8, static_cast<uint32_t>(h));
    put16(dib + 12, 1);
    put16(dib + 14, 24);
    put32(dib + 16, 0);   // no compression
    put32(dib + 20, static_cast<uint32_t>(bits));
    *dib_size = static_cast<size_t>(CLIP_DIB_HEADER + bits);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return dib;
}

void CLIP_PaletteToTable(const uint8_t *entries, int count, uint8_t rgb[768])
{
    std::memset(rgb, 0, 768);
    // A negative count acts as 0. With null entries nothing is copied and the table stays black.
    int n = count < 0 ? 0 : count > 256 ? 256 : count;
    for (int i = 0; entries && i < n; ++i)
        std::memcpy(rgb + 3 * i, entries + 4 * i, 3);
}

void CLIP_TableToPalette(const uint8_t rgb[768], uint8_t entries[1024])
{
    for (int i = 0; i < 256; ++i) {
        std::memcpy(entries + 4 * i, rgb + 3 * i, 3);
        entries[4 * i + 3] = 0;
    }
}
