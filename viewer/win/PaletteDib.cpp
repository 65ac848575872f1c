// PaletteDib: the 8-bit DIB section of the picture.
#include "PaletteDib.h"

#include <vector>

#include "BmpFile.h"
#include "MirelText.h"

namespace mirel {

PaletteDib::~PaletteDib() { Free(); }

// Returns the object to its empty state; safe to repeat, because each handle is tested and
// cleared.
void PaletteDib::Free()
{
    if (dc_) {
        // GDI will not delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
        dc_ = nullptr;
    }
    if (bitmap_)
        DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = stride_ = 0;
}

void PaletteDib::Create(int32_t width, int32_t height, const Palette &palette, uint8_t fill)
{
    Free();
    // A size of zero or less leaves the bitmap empty rather than throwing.
    if (width <= 0 || height <= 0)
        return;
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    BITMAPINFO *bi = reinterpret_cast<BITMAPINFO *>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = width;
    bi->bmiHeader.biHeight = height;  // bottom-up
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = 8;
    bi->bmiHeader.biCompression = BI_RGB;
    bi->bmiHeader.biClrUsed = 256;
    for (int i = 0; i < 256; ++i) {
        // Palette entries keep red in the low byte: 0x0000FF gives rgbRed 255.
        const uint32_t c = uint32_t(palette[i]);
        bi->bmiColors[i].rgbRed = BYTE(c);
        bi->bmiColors[i].rgbGreen = BYTE(c >> 8);
        bi->bmiColors[i].rgbBlue = BYTE(c >> 16);
        bi->bmiColors[i].rgbReserved = 0;
    }
    void *bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bm || !bits) {
        if (bm)
            DeleteObject(bm);
        throw Exception(text::kOutOfMemory);
    }
    // Members are set only after the section exists, so a throw above leaves the object empty.
    bitmap_ = bm;
    bits_ = static_cast<uint8_t *>(bits);
    width_ = width;
    height_ = height;
    // Rounds up to a multiple of 4: a width of 5 gives a stride of 8.
    stride_ = (width + 3) & ~3;
    memset(bits_, fill, size_t(stride_) * size_t(height_));
}

HDC PaletteDib::Canvas()
{
    // Without a bitmap no DC is made and the result is null.
    if (!dc_ && bitmap_) {
        dc_ = CreateCompatibleDC(nullptr);
        if (!dc_)
            throw Exception(text::kOutOfMemory);
        oldBitmap_ = static_cast<HBITMAP>(SelectObject(dc_, bitmap_));
    }
    return dc_;
}

void PaletteDib::Flush() const { GdiFlush(); }

// Does not flush; after GDI drawing, call Flush first. Rows are stored bottom-up, so with a height
// of 10, y = 0 reads stored row 9.
uint8_t PaletteDib::Pixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return bits_[size_t(height_ - 1 - y) * size_t(stride_) + size_t(x)];
}

void PaletteDib::SetPixel(int32_t x, int32_t y, uint8_t slot)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    bits_[size_t(height_ - 1 - y) * size_t(stride_) + size_t(x)] = slot;
}

void PaletteDib::CopyRaster(const Raster8 &r, int32_t left, int32_t top)
{
    // Pending GDI output must land before the bits are written, or it could cover the raster
    // later.
    Flush();
    for (int32_t y = 0; y < r.height; ++y) {
        // 64-bit sums keep a large offset from overflowing before the clip test.
        const int64_t ty = int64_t(top) + y;
        if (ty < 0 || ty >= height_)
            continue;
        uint8_t *row = bits_ + size_t(height_ - 1 - ty) * size_t(stride_);
        for (int32_t x = 0; x < r.width; ++x) {
            const int64_t tx = int64_t(left) + x;
            if (tx >= 0 && tx < width_)
                row[tx] = r.At(x, y);
        }
    }
}

Palette PaletteDib::GetPalette() const
{
    Palette p{};
    if (!bitmap_)
        return p;
    RGBQUAD q[256] = {};
    // A bitmap can be selected into one DC at a time, so the canvas DC is used if it exists,
    // otherwise a temporary one.
    HDC dc = dc_ ? dc_ : CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc_ ? nullptr : SelectObject(dc, bitmap_);
    UINT n = GetDIBColorTable(dc, 0, 256, q);
    if (!dc_) {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    for (UINT i = 0; i < n && i < 256; ++i)
        p[i] = int32_t(q[i].rgbRed) | (int32_t(q[i].rgbGreen) << 8) | (int32_t(q[i].rgbBlue) << 16);
    return p;
}

Raster8 PaletteDib::ToRaster() const
{
    Flush();
    Raster8 r;
    r.width = width_;
    r.height = height_;
    r.palette = GetPalette();
    r.pixels.resize(size_t(width_) * size_t(height_));
    // Turns the rows top-down and drops the padding bytes, as the raster is packed width by
    // height.
    for (int32_t y = 0; y < height_; ++y)
        memcpy(&r.pixels[size_t(y) * size_t(width_)], bits_ + size_t(height_ - 1 - y) * size_t(stride_),
               size_t(width_));
    return r;
}

void PaletteDib::SaveBmp(const std::string &path, bool rle) const
{
    WriteFileSafely(path, EncodeBmp8(ToRaster(), rle));
}

}  // namespace mirel
