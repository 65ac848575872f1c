// ExpRaster: 8-bit palette pictures written as TIFF, BMP or HDF raster
// images, the placeable-metafile header, and the row-order conversion of
// device-independent bitmaps.
//
// Pixels are 8-bit colour indexes; a palette is 768 bytes of RGB triplets
// (256 entries). Every writer goes through a replacement (core/base/Replace):
// the old file stays until the new one is complete, and a failure is
// returned, never hidden. Paths are native paths.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum {
    EXP_TIFF_PIXELS_AT = 1792,   // offset of the pixels in a TIFF file
    EXP_TIFF_COLORMAP_AT = 256,  // offset of the colour map
    EXP_BMP_BITS_AT = 54 + 1024, // offset of the bits in a BMP file
    EXP_WMF_HEADER = 22,         // bytes of the placeable-metafile header
    EXP_WMF_UNITS = 576,         // metafile units per inch
};

// Bytes of one row of a bottom-up 8-bit DIB: width rounded up to 4.
size_t DIB_Stride(int width);

// Turns bottom-up rows padded to 4 bytes into top-down rows without padding,
// in place (pixels holds DIB_Stride(width) * height bytes; the first
// width * height bytes are the result).
void DIB_FlipRows(uint8_t *pixels, int width, int height);

// The TIFF file: big-endian, six directory entries (width, height, 8 bits,
// palette photometric, one strip at 1792, colour map at 256 as 16-bit
// values = component x 257), then the top-down pixels. Built fresh for each
// call. width and height must be 1..65535, else the result is empty.
std::vector<uint8_t> EXP_TiffBytes(const uint8_t *rgb768, const uint8_t *pixels, int width, int height);
// Writes EXP_TiffBytes. 0 ok; -1 when the size is out of range or the file
// cannot be written.
int EXP_WriteTiffFile(const char *native_path, const uint8_t *rgb768, const uint8_t *pixels, int width, int height);

// The BMP file: 14-byte file header, 40-byte bitmap header (8 bits, no
// compression), 256 colour-table entries (blue, green, red, 0) and the
// bottom-up padded rows of bits (DIB_Stride(width) * height bytes). Empty
// when width or height is not positive.
std::vector<uint8_t> EXP_BmpBytes(const uint8_t *rgb768, const uint8_t *bits, int width, int height);
// Writes EXP_BmpBytes. 0 ok; -1 on failure.
int EXP_WriteBmpFile(const char *native_path, const uint8_t *rgb768, const uint8_t *bits, int width, int height);

// Appends an 8-bit raster image (top-down pixels, run-length compressed)
// with its palette to the HDF file at native_path, creating it when absent.
// An existing file that is not a sound HDF file is refused. 0 ok; -1 on
// failure (the old file stays as it was).
int EXP_AppendHdfImage(const char *native_path, const uint8_t *rgb768, const uint8_t *pixels, int width, int height);
// The size of the first raster image of an HDF file: 0 and the size, or -1
// when there is none (or no file).
int EXP_FirstHdfImageSize(const char *native_path, int *width, int *height);

// The XOR of the ten 16-bit words before the checksum of a placeable header.
uint16_t WMF_HeaderChecksum(const uint8_t *header);
// The 22-byte placeable header for bounds in window pixels (a pixel taken as
// 1/72 inch, so 8 metafile units at 576 per inch).
void WMF_PlaceableHeader(int left, int top, int width, int height, uint8_t *out22);
// Writes the placeable header and the metafile bits. 0 ok; -1 on failure.
int EXP_WritePlaceableFile(const char *native_path, int left, int top, int width, int height,
                           const uint8_t *bits, size_t size);
