// PngFile: PNG encoding through libpng, into memory.
#include "PngFile.h"

#include <png.h>

#include "MirelText.h"
#include "common.h"

namespace mirel {

namespace {

// Encodes an 8-bit palette raster as a PNG held in memory. EncodePng8 gives libpng the result
// vector as its io pointer, and WriteToVector appends whatever libpng writes to it, so no file is
// touched. The write functions have to be set before png_write_info, which already produces
// output.
void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodePng8(const Raster8 &raster)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        throw Exception(text::kOutOfMemory);
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw Exception(text::kOutOfMemory);
    }
    // libpng reports an error by a longjmp to this point, for example from png_set_IHDR on a zero
    // width, so both structs are freed here and the failure becomes an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw Exception(text::kOutOfMemory);
    }
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(raster.width), png_uint_32(raster.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) {
        uint32_t c = uint32_t(raster.palette[size_t(i)]);
        // Palette entries hold red in the low byte: 0x00FF8000 gives red 0, green 128 and blue
        // 255.
        colours[i].red = png_byte(c);
        colours[i].green = png_byte(c >> 8);
        colours[i].blue = png_byte(c >> 16);
    }
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int32_t y = 0; y < raster.height; ++y)
        png_write_row(png, const_cast<png_bytep>(raster.pixels.data() + size_t(y) * size_t(raster.width)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace mirel
