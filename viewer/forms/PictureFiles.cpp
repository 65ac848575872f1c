// PictureFiles: metafile conversion and clipboard.
#include "PictureFiles.h"

#include <cstring>

namespace mirel {

namespace {

// Builds a picture's bytes for a placeable metafile and for the clipboard. The Put helpers append
// low byte first, and both PlaceableWmfBytes and PackedDib8 assemble their headers with them.
// CopyPictureToClipboard offers the raster through PackedDib8 and the metafile as a copy, within
// one opening of the clipboard.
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

}  // namespace

// Returns an empty vector when the header cannot be read or the conversion yields no bytes, so
// callers must test for empty before writing.
std::vector<uint8_t> PlaceableWmfBytes(HENHMETAFILE emf)
{
    std::vector<uint8_t> out;
    ENHMETAHEADER header = {};
    if (!GetEnhMetaFileHeader(emf, sizeof header, &header))
        return out;
    HDC screen = GetDC(nullptr);
    // The first call, without a buffer, only returns the size needed; the second fills the buffer.
    UINT n = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, screen);
    std::vector<uint8_t> wmf(n);
    if (n)
        n = GetWinMetaFileBits(emf, n, wmf.data(), MM_ANISOTROPIC, screen);
    ReleaseDC(nullptr, screen);
    if (!n)
        return out;
    // The frame is in 0.01 mm; the placeable header's box is in twips.
    const int32_t w = int32_t((int64_t(header.rclFrame.right) - header.rclFrame.left) * 1440 / 2540);
    // One inch is 2540 units of 0.01 mm or 1440 twips, so a height of 10000 gives 5669. The
    // product is taken in 64 bits to avoid overflow.
    const int32_t h = int32_t((int64_t(header.rclFrame.bottom) - header.rclFrame.top) * 1440 / 2540);
    Put32(out, 0x9AC6CDD7u);
    Put16(out, 0);                    // handle
    Put16(out, 0);                    // left
    Put16(out, 0);                    // top
    Put16(out, uint32_t(w) & 0xFFFF);  // right
    Put16(out, uint32_t(h) & 0xFFFF);  // bottom
    Put16(out, 1440);                 // units per inch
    Put32(out, 0);                    // reserved
    // The checksum is the XOR of the ten 16-bit words written so far, so it must follow every
    // other header field.
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= uint16_t(out[i] | (out[i + 1] << 8));
    Put16(out, sum);
    out.insert(out.end(), wmf.begin(), wmf.begin() + n);
    return out;
}

std::vector<uint8_t> PackedDib8(const Raster8 &r)
{
    const size_t stride = (size_t(r.width) * 8 + 31) / 32 * 4;
    std::vector<uint8_t> b;
    // 40 header bytes plus 256 colour entries of 4 bytes, then the padded rows.
    b.reserve(40 + 1024 + stride * size_t(r.height));
    Put32(b, 40);
    Put32(b, uint32_t(r.width));
    Put32(b, uint32_t(r.height));
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, BI_RGB);
    Put32(b, uint32_t(stride * size_t(r.height)));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 256);
    Put32(b, 0);
    for (int i = 0; i < 256; ++i) {
        uint32_t c = uint32_t(r.palette[size_t(i)]);
        b.push_back(uint8_t(c >> 16));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c));
        b.push_back(0);
    }
    // Bottom row first. y is signed so that the loop can end at -1.
    for (int32_t y = r.height - 1; y >= 0; --y) {
        const uint8_t *row = r.pixels.data() + size_t(y) * size_t(r.width);
        b.insert(b.end(), row, row + r.width);
        b.insert(b.end(), stride - size_t(r.width), 0);
    }
    return b;
}

// The result tells only whether the clipboard could be opened. Either source may be null, and its
// format is then left out.
bool CopyPictureToClipboard(HWND owner, const Raster8 *raster, HENHMETAFILE emf)
{
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    if (raster) {
        std::vector<uint8_t> dib = PackedDib8(*raster);
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, dib.size());
        if (mem) {
            void *p = GlobalLock(mem);
            std::memcpy(p, dib.data(), dib.size());
            GlobalUnlock(mem);
            // On success the system owns the memory, so it is freed here only when the call fails.
            if (!SetClipboardData(CF_DIB, mem))
                GlobalFree(mem);
        }
    }
    if (emf) {
        // The clipboard takes over the handle it is given, so it gets a copy and the caller keeps
        // emf.
        HENHMETAFILE copy = CopyEnhMetaFileW(emf, nullptr);
        if (copy && !SetClipboardData(CF_ENHMETAFILE, copy))
            DeleteEnhMetaFile(copy);
    }
    CloseClipboard();
    return true;
}

}  // namespace mirel
