// Uncompressed 4-bit and 8-bit Windows device-independent bitmaps.
#include "io/readers/Readers.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "io/readers/ReadFile.h"

// Recognises Windows bitmaps by name or by their first two bytes and turns an uncompressed 4-bit
// or 8-bit one into a byte-per-pixel array with an RGB palette. IMP_ReadDib loads the whole file
// into memory, lets check_headers refuse unsupported varieties, tests the claimed sizes against
// the file length, and only then allocates and converts. The file copy is temporary; the pixel and
// palette buffers pass to the job's current array.
int IMP_HasBmpName(const char *path)
{
    const char *dot = path ? std::strchr(path, '.') : nullptr;
    if (!dot)
        return 0;
    // Each comparison runs only if the one before it matched, so a short extension stops at its
    // terminator and nothing past the string is read.
    return std::toupper(static_cast<unsigned char>(dot[1])) == 'B' &&
           std::toupper(static_cast<unsigned char>(dot[2])) == 'M' &&
           std::toupper(static_cast<unsigned char>(dot[3])) == 'P';
}

int IMP_IsDib(const char *path)
{
    if (IMP_HasBmpName(path))
        return 1;
    ReadFile f;
    uint8_t b[2];
    return f.open(path) == 0 && f.length > 14 && f.read_at(0, 2, b) && b[0] == 'B' && b[1] == 'M';
}

// The checks of the headers; 0, or 11 after the reader's own box.
static int check_headers(ImportJob *job, const uint8_t *f, int64_t len)
{
    const char *refusal = nullptr;
    char text[80];
    if (len < 54 || f[0] != 'B' || f[1] != 'M') {
        refusal = "This is not a DIB file";
    } else if (le32(f + 14) != 40) {
        refusal = "This variety of the DIB format is not supported";
    } else if (le16(f + 28) != 4 && le16(f + 28) != 8) {
        std::snprintf(text, sizeof text, "Veltrix does not support %d-bit DIBs", le16(f + 28));
        refusal = text;
    } else if (le32(f + 30) != 0) {
        refusal = "Veltrix does not support compressed DIBs";
    }
    if (!refusal)
        return 0;
    IMP_ErrorBox(job, refusal);
    return IMP_ERR_SHOWN;
}

int IMP_ReadDib(ImportJob *job, ImportRequest *r)
{
    (void)r;
    ReadFile rf;
    if (rf.open(job->path) != 0)
        return IMP_Report(job, IMP_ERR_READ, job->path);
    uint8_t *f = rf.read_all();
    if (!f)
        return IMP_Report(job, IMP_ERR_MEMORY, job->path);
    const int64_t len = rf.length;
    rf.close();
    int status = check_headers(job, f, len);
    const int32_t width = len >= 54 ? int32_t(le32(f + 18)) : 0, height = len >= 54 ? int32_t(le32(f + 22)) : 0;
    const int bits = len >= 54 ? le16(f + 28) : 0;
    const int64_t offset = len >= 54 ? int64_t(le32(f + 10)) : 0;
    const int64_t row_bytes = bits == 8 ? int64_t(width) : (int64_t(width) + 1) / 2;
    // Rows are padded to a multiple of four bytes: a 4-bit row of 9 pixels needs 5 bytes and
    // occupies 8.
    const int64_t stride = (row_bytes + 3) / 4 * 4;
    int64_t colours = len >= 54 ? int64_t(le32(f + 46)) : 0;
    // A colour count of zero stands for the full table, 16 entries at 4 bits or 256 at 8.
    if (colours == 0)
        colours = (bits == 4 || bits == 8) ? int64_t(1) << bits : 0;
    if (colours > 256)
        colours = 256;
    // Rows stored top-down (negative height), or rows and colours the file
    // does not hold, are refused as a file with fewer data than it claims.
    if (status == 0 && (width < 1 || height < 1 || !count_fits(int64_t(width) * height) ||
                        !fits_in(offset, size_product(stride, height, 1, 1), len) || !fits_in(54, 4 * colours, len)))
        status = IMP_ERR_FEWER;
    uint8_t *out = nullptr;
    uint8_t *pal = nullptr;
    if (status == 0) {
        status = IMP_ERR_MEMORY;
        if (IMP_AddArray(job) == 0 && (out = static_cast<uint8_t *>(alloc_bytes(int64_t(width) * height))) &&
            (pal = static_cast<uint8_t *>(std::calloc(768, 1))))
            status = 0;
    }
    // The palette is the last thing allocated, so it is null whenever this path runs and needs no
    // free.
    if (status != 0) {
        std::free(out);
        std::free(f);
        return IMP_Report(job, status, job->path);
    }
    for (int64_t y = 0; y < height; ++y) {
        // Rows are stored bottom-up: with height 3, output row 0 comes from stored row 2.
        const uint8_t *src = f + offset + (height - 1 - y) * stride;
        uint8_t *dst = out + y * width;
        // At 4 bits the high half of a byte is the left pixel: 0x5A gives 5, then 10.
        if (bits == 8)
            std::memcpy(dst, src, size_t(width));
        else
            for (int64_t x = 0; x < width; ++x)
                dst[x] = (x & 1) ? (src[x >> 1] & 15) : (src[x >> 1] >> 4);
    }
    for (int64_t i = 0; i < colours; ++i) {
        const uint8_t *e = f + 54 + 4 * i;
        // A colour table entry is four bytes, blue, green, red and one unused; the palette wants
        // red first.
        pal[3 * i] = e[2];
        pal[3 * i + 1] = e[1];
        pal[3 * i + 2] = e[0];
    }
    ImportedArray *a = job->array;
    a->data = out;
    a->palette = pal;
    a->num_type = NT_UINT8;
    a->x = width;
    a->y = height;
    a->z = 1;
    a->ndims = 2;
    a->count = width * height;
    IMP_ArrayMinMax(a);
    set_base_name(a, job->path);
    job->count++;
    job->file_type = IMP_TYPE_DIB;
    std::free(f);
    return 0;
}
