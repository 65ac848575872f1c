// PaletteDib: the 8-bit picture bitmap of mirel: a DIB section with the
// picture's 256-entry palette, bottom-up rows padded to 4 bytes, a memory
// DC on it so GDI can draw lines and text into it, direct access to its
// palette indexes for the raster layers, and saving as an uncompressed
// 8-bit BMP file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "ColourMap.h"

namespace mirel {

class PaletteDib {
public:
    PaletteDib() = default;
    ~PaletteDib();
    PaletteDib(const PaletteDib &) = delete;
    PaletteDib &operator=(const PaletteDib &) = delete;

    // Makes a width x height bitmap with `palette`, every pixel `fill`.
    // Throws Exception("メモリが不足しています") when the section cannot be
    // made; the bitmap is then empty.
    void Create(int32_t width, int32_t height, const Palette &palette, uint8_t fill);
    void Free();

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    HBITMAP Bitmap() const { return bitmap_; }
    // A memory DC with the bitmap selected, made on first use and kept until
    // Free; GDI output to it lands in the bitmap.
    HDC Canvas();
    // Finishes GDI output (GdiFlush) before the bits are read.
    void Flush() const;

    // The palette index at (x, y), row 0 at the top; 0 outside.
    uint8_t Pixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, uint8_t slot);
    // Copies a raster's indexes with its top-left corner at (left, top),
    // clipped to the bitmap.
    void CopyRaster(const Raster8 &raster, int32_t left, int32_t top);
    // The colour table as it stands in the section.
    Palette GetPalette() const;
    // The picture as a portable raster (indexes and palette).
    Raster8 ToRaster() const;
    // Saves as an 8-bit BMP, uncompressed or run-length encoded; throws
    // FileError (the file in place is then untouched).
    void SaveBmp(const std::string &path, bool rle = false) const;

private:
    HBITMAP bitmap_ = nullptr;
    HBITMAP oldBitmap_ = nullptr;
    HDC dc_ = nullptr;
    uint8_t *bits_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t stride_ = 0;
};

}  // namespace mirel
