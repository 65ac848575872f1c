// ExpRaster: the fixed-layout picture files and the HDF raster appender.
#include "io/export/ExpRaster.h"

#include <cstring>
#include <string>

#include <hdf.h>

#include "core/base/HdfCheck.h"
#include "core/base/Replace.h"
#include "core/base/Isolate.h"

namespace {

void put16be(uint8_t *p, unsigned v) { p[0] = static_cast<uint8_t>(v >> 8); p[1] = static_cast<uint8_t>(v); }
void put32be(uint8_t *p, uint32_t v) { put16be(p, v >> 16); put16be(p + 2, v & 0xFFFF); }
void put16le(uint8_t *p, unsigned v) { p[0] = static_cast<uint8_t>(v); p[1] = static_cast<uint8_t>(v >> 8); }
void put32le(uint8_t *p, uint32_t v) { put16le(p, v & 0xFFFF); put16le(p + 2, v >> 16); }

// One directory entry: tag, type, count, value (a SHORT value sits in the
// first two bytes of the value field).
void tiff_entry(uint8_t *p, unsigned tag, unsigned type, uint32_t count, uint32_t value)
{
    put16be(p, tag);
    put16be(p + 2, type);
    put32be(p + 4, count);
    // A big-endian SHORT must sit at the front of the field: a width of 640 is stored as 02 80 00
    // 00. Written as a 32-bit value it would be 00 00 02 80, and a reader taking the first two
    // bytes would see 0.
    if (type == 3 && count == 1) {
        put16be(p + 8, value);
        put16be(p + 10, 0);
    } else {
        put32be(p + 8, value);
    }
}

int write_bytes(const char *native_path, const std::vector<uint8_t> &bytes)
{
    // The builders return an empty vector for input they refuse, so a bad size ends here as -1
    // before the target file is touched.
    if (!native_path || bytes.empty())
        return -1;
    return FILE_ReplaceWrite(native_path, bytes.data(), bytes.size());
}

// One raster image written to a file (in a child process, Isolate_Run).
struct ImageJob {
    // The job only borrows its pointers, so the path, palette and pixels must stay valid until
    // Isolate_Run returns. A nonzero append means that path already holds an HDF file.
    const char *path;
    const uint8_t *rgb, *pixels;
    int width, height, append;
};

// The palette is set before the image because the raster interface stores the palette in force
// along with the next image it writes. If setting it fails, no image is written.
int put_image(void *arg, std::string *)
{
    const ImageJob *j = static_cast<const ImageJob *>(arg);
    uint8 pal[768];
    std::memcpy(pal, j->rgb, sizeof pal);
    void *image = const_cast<uint8_t *>(j->pixels);
    DFR8restart();
    // A new file is created at the temporary name; a copy is appended to.
    int ok = DFR8setpalette(pal) != FAIL
             && (j->append ? DFR8addimage(j->path, image, j->width, j->height, DFTAG_RLE)
                           : DFR8putimage(j->path, image, j->width, j->height, DFTAG_RLE)) != FAIL;
    // The raster interface keeps the palette and the last file in force.
    DFR8setpalette(nullptr);
    DFR8restart();
    return ok ? 0 : -1;
}

}  // namespace

// Adding 3 and clearing the two low bits rounds up to a multiple of 4: a width of 5 gives 8, and 8
// stays 8.
size_t DIB_Stride(int width) { return (static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3); }

// For width 3 and height 2 the stored rows abc- def- are packed to abcdef and then swapped to
// defabc. Bytes after the first width * height are leftovers, so callers cut the buffer
// afterwards. The packing uses memmove because a row can overlap its new place: at width 5, row 1
// moves from bytes 8-12 to bytes 5-9.
void DIB_FlipRows(uint8_t *pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    size_t stride = DIB_Stride(width), w = static_cast<size_t>(width);
    // Compact first (row r moves to r * w, never over a row not yet moved),
    // then reverse the order of the compact rows.
    for (int r = 0; r < height; ++r)
        std::memmove(pixels + static_cast<size_t>(r) * w, pixels + static_cast<size_t>(r) * stride, w);
    std::vector<uint8_t> tmp(w);
    // The two indexes meet in the middle, so with an odd height the centre row stays where it is.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t *a = pixels + static_cast<size_t>(top) * w, *b = pixels + static_cast<size_t>(bottom) * w;
        std::memcpy(tmp.data(), a, w);
        std::memcpy(a, b, w);
        std::memcpy(b, tmp.data(), w);
    }
}

std::vector<uint8_t> EXP_TiffBytes(const uint8_t *rgb768, const uint8_t *pixels, int width, int height)
{
    std::vector<uint8_t> out;
    // Width and height are stored as 16-bit SHORT values, hence the upper limit of 65535.
    if (!rgb768 || !pixels || width < 1 || height < 1 || width > 65535 || height > 65535)
        return out;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    out.assign(EXP_TIFF_PIXELS_AT + count, 0);
    uint8_t *p = out.data();
    p[0] = 'M';
    p[1] = 'M';
    put16be(p + 2, 42);
    put32be(p + 4, 8);
    put16be(p + 8, 6);
    // TIFF requires the entries in ascending tag order. Each takes 12 bytes, so the six that start
    // at offset 10 end at 82.
    tiff_entry(p + 10, 256, 3, 1, static_cast<uint32_t>(width));
    tiff_entry(p + 22, 257, 3, 1, static_cast<uint32_t>(height));
    tiff_entry(p + 34, 258, 3, 1, 8);
    tiff_entry(p + 46, 262, 3, 1, 3);
    tiff_entry(p + 58, 273, 4, 1, EXP_TIFF_PIXELS_AT);
    // The count is not 1, so the field holds the offset of the map instead of a value. The map is
    // all the reds, then all the greens, then all the blues, with 255 becoming 65535. Its 768
    // values of 2 bytes fill 256 to 1791, right up to the pixels.
    tiff_entry(p + 70, 320, 3, 768, EXP_TIFF_COLORMAP_AT);
    // Bytes 82..255 stay zero; the first four are the next-directory offset.
    for (int plane = 0; plane < 3; ++plane)
        for (int i = 0; i < 256; ++i)
            put16be(p + EXP_TIFF_COLORMAP_AT + 2 * (256 * plane + i), rgb768[3 * i + plane] * 257u);
    std::memcpy(p + EXP_TIFF_PIXELS_AT, pixels, count);
    return out;
}

int EXP_WriteTiffFile(const char *native_path, const uint8_t *rgb768, const uint8_t *pixels, int width, int height)
{
    return write_bytes(native_path, EXP_TiffBytes(rgb768, pixels, width, height));
}

std::vector<uint8_t> EXP_BmpBytes(const uint8_t *rgb768, const uint8_t *bits, int width, int height)
{
    std::vector<uint8_t> out;
    if (!rgb768 || !bits || width < 1 || height < 1)
        return out;
    size_t image = DIB_Stride(width) * static_cast<size_t>(height);
    // The file size has to fit the 32-bit field at offset 2. Taking the header size off the limit,
    // rather than adding it to image, keeps the test itself from overflowing.
    if (image > 0xFFFFFFFFu - EXP_BMP_BITS_AT)
        return out;
    out.assign(EXP_BMP_BITS_AT + image, 0);
    uint8_t *p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    put32le(p + 2, static_cast<uint32_t>(EXP_BMP_BITS_AT + image));
    put32le(p + 10, EXP_BMP_BITS_AT);
    put32le(p + 14, 40);
    put32le(p + 18, static_cast<uint32_t>(width));
    // A positive height declares the rows bottom-up, which is the order in which bits holds them.
    put32le(p + 22, static_cast<uint32_t>(height));
    put16le(p + 26, 1);
    put16le(p + 28, 8);
    put32le(p + 30, 0);
    put32le(p + 34, static_cast<uint32_t>(image));
    // The table starts at 54, after the 14-byte and 40-byte headers. Red and blue change places,
    // and the fourth byte of each entry keeps its 0 from the fill above.
    for (int i = 0; i < 256; ++i) {
        p[54 + 4 * i] = rgb768[3 * i + 2];
        p[54 + 4 * i + 1] = rgb768[3 * i + 1];
        p[54 + 4 * i + 2] = rgb768[3 * i];
    }
    std::memcpy(p + EXP_BMP_BITS_AT, bits, image);
    return out;
}

int EXP_WriteBmpFile(const char *native_path, const uint8_t *rgb768, const uint8_t *bits, int width, int height)
{
    return write_bytes(native_path, EXP_BmpBytes(rgb768, bits, width, height));
}

int EXP_AppendHdfImage(const char *native_path, const uint8_t *rgb768, const uint8_t *pixels, int width, int height)
{
    if (!native_path || !rgb768 || !pixels || width < 1 || height < 1)
        return -1;
    FileReplace job;
    if (FILE_ReplaceBegin(&job, native_path, 1) != 0)
        return -1;
    if (job.in_place)   // a device or pipe cannot hold an HDF file
        return -1;
    int result = -1;
    HdfCheckResult why;
    // An existing file is checked before the HDF library opens its copy. When the check fails,
    // result stays -1 and the job is abandoned below. A target that did not exist has nothing to
    // check.
    if (!job.target_existed || HdfCheck_File(job.temp, &why)) {
        ImageJob image = {job.temp, rgb768, pixels, width, height, job.target_existed};
        std::string unused;
        // The HDF writing happens in a child process and touches only the temporary file, so the
        // target changes at the commit and not before.
        result = Isolate_Run(put_image, &image, &unused);
    }
    if (result != 0) {
        FILE_ReplaceAbort(&job);
        return -1;
    }
    return FILE_ReplaceCommit(&job);
}

int EXP_FirstHdfImageSize(const char *native_path, int *width, int *height)
{
    HdfCheckResult why;
    if (!native_path || !HdfCheck_File(native_path, &why))
        return -1;
    int32 w = 0, h = 0;
    intn ispal = 0;
    // DFR8getdims moves on to the next image at each call on the same file. Restarting first makes
    // it report the first image, and restarting afterwards leaves no position behind for a later
    // read.
    DFR8restart();
    int got = DFR8getdims(native_path, &w, &h, &ispal);
    DFR8restart();
    if (got == FAIL || w <= 0 || h <= 0)
        return -1;
    *width = w;
    *height = h;
    return 0;
}

uint16_t WMF_HeaderChecksum(const uint8_t *header)
{
    unsigned sum = 0;
    // The words are read low byte first from bytes 0 to 19. The checksum itself sits at byte 20
    // and is not part of the sum.
    for (int i = 0; i < 10; ++i)
        sum ^= static_cast<unsigned>(header[2 * i] | (header[2 * i + 1] << 8));
    return static_cast<uint16_t>(sum);
}

void WMF_PlaceableHeader(int left, int top, int width, int height, uint8_t *out)
{
    // The clearing supplies the zeros for bytes 4-5 and 16-19, which are not written below but are
    // covered by the checksum.
    std::memset(out, 0, EXP_WMF_HEADER);
    put32le(out, 0x9AC6CDD7u);
    // One pixel is 576 / 72 = 8 units, so a left of 72 gives 576, and a width of 100 puts the
    // right edge at 1376. The masks keep the low 16 bits, so a left of -1 becomes -8 and is stored
    // as 0xFFF8.
    int l = left * EXP_WMF_UNITS / 72, t = top * EXP_WMF_UNITS / 72;
    put16le(out + 6, static_cast<unsigned>(l) & 0xFFFF);
    put16le(out + 8, static_cast<unsigned>(t) & 0xFFFF);
    put16le(out + 10, static_cast<unsigned>(l + width * 8) & 0xFFFF);
    put16le(out + 12, static_cast<unsigned>(t + height * 8) & 0xFFFF);
    put16le(out + 14, EXP_WMF_UNITS);
    // The checksum must come last, because it covers the fields written above.
    put16le(out + 20, WMF_HeaderChecksum(out));
}

int EXP_WritePlaceableFile(const char *native_path, int left, int top, int width, int height,
                           const uint8_t *bits, size_t size)
{
    // Empty bits must be refused here: once the header is in front, the buffer is never empty and
    // write_bytes would accept it.
    if (!bits || size == 0)
        return -1;
    std::vector<uint8_t> out(EXP_WMF_HEADER + size);
    WMF_PlaceableHeader(left, top, width, height, out.data());
    std::memcpy(out.data() + EXP_WMF_HEADER, bits, size);
    return write_bytes(native_path, out);
}
