// X11 window dumps (XWD version 7): bitmaps and Z pixmaps, with the colour
// map as the palette.
#include "io/readers/Readers.h"

#include <cstdio>
#include <cstring>

#include "io/readers/ReadFile.h"

namespace {
// The order is the file's layout: each name is the index of a 32-bit header word, so an entry
// can't be moved or inserted. XWD_WORDS is set by hand because words 20 to 24 have no name here;
// 25 words make the 100 bytes that read_xwd asks for.
enum {
    XWD_HEADER_SIZE, XWD_VERSION, XWD_FORMAT, XWD_DEPTH, XWD_WIDTH, XWD_HEIGHT, XWD_XOFFSET, XWD_BYTE_ORDER,
    XWD_UNIT, XWD_BIT_ORDER, XWD_PAD, XWD_BPP, XWD_BYTES_PER_LINE, XWD_VISUAL, XWD_RED, XWD_GREEN, XWD_BLUE,
    XWD_BITS_RGB, XWD_MAP_ENTRIES, XWD_NCOLORS, XWD_WORDS = 25
};
}

// Swaps the two nibbles, then the pairs within each nibble, then neighbouring bits: 0x01 becomes
// 0x10, 0x40 and at last 0x80.
uint8_t IMP_ReverseBits(uint8_t b)
{
    b = uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// The value of one colour channel: masked, shifted down and spread over
// 0..255 (a zero mask gives 0).
static uint8_t channel(uint32_t pixel, uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    // Ends because the zero mask has already returned, so some bit is found.
    while (!((mask >> shift) & 1))
        ++shift;
    const uint32_t top = mask >> shift;
    // The product needs 64 bits, since a wide mask times 255 overflows 32. With mask 0xF800 and
    // pixel 0x8000 the shift is 11, top is 31, and 16 * 255 / 31 gives 131.
    return uint8_t(uint64_t((pixel & mask) >> shift) * 255 / top);
}

// One pixel of a row: pixels narrower than a byte come from the most
// significant end when the bit order is 1, from the least when 0; wider
// ones are assembled in the image's byte order.
static uint32_t pixel_at(const uint8_t *row, int64_t x, const uint32_t *h)
{
    const uint32_t bpp = h[XWD_BPP];
    if (bpp < 8) {
        const int64_t bit = x * bpp;
        const uint8_t b = row[bit >> 3];
        const int in = int(bit & 7);
        // Widths of 1, 2 and 4 divide 8, so a pixel never straddles two bytes. For 2-bit pixel 1,
        // in is 2: the shift is 4 from the most significant end and 2 from the least.
        const int shift = h[XWD_BIT_ORDER] ? 8 - int(bpp) - in : in;
        return (b >> shift) & ((1u << bpp) - 1);
    }
    const int k = int(bpp / 8);
    const uint8_t *p = row + x * k;
    uint32_t v = 0;
    for (int i = 0; i < k; ++i)
        v |= uint32_t(p[i]) << (h[XWD_BYTE_ORDER] ? 8 * (k - 1 - i) : 8 * i);
    return v;
}

// Relies on read_xwd having checked the sizes in h against the file; nothing here tests a row or
// pixel offset again.
static int xwd_convert(ImportJob *job, const uint32_t *h, const uint8_t *data)
{
    if (IMP_AddArray(job) != 0)
        return IMP_ERR_MEMORY;
    ImportedArray *a = job->array;
    const int64_t w = h[XWD_WIDTH], ht = h[XWD_HEIGHT], c = w * ht;
    const bool bitmap = h[XWD_FORMAT] == 0;
    // Visual classes 4 and 5 are X11's TrueColor and DirectColor, whose pixels hold three masked
    // channels. Pixels of the other classes stay as plain numbers, to be looked up in the palette.
    const bool truecolor = !bitmap && (h[XWD_VISUAL] == 4 || h[XWD_VISUAL] == 5);
    int type, size;
    if (bitmap) type = NT_UINT8, size = 1;
    else if (truecolor) type = NT_RGB, size = 3;
    else if (h[XWD_BPP] > 16) type = NT_UINT32, size = 4;
    else if (h[XWD_BPP] < 9) type = NT_UINT8, size = 1;
    else type = NT_UINT16, size = 2;
    uint8_t *out = static_cast<uint8_t *>(alloc_bytes(c * size));
    if (!out)
        return IMP_ERR_MEMORY;
    a->data = out;
    a->num_type = type;
    // A private copy of the header, because pixel_at takes its width from XWD_BPP and a bitmap
    // must be read at 1 bit whatever that word says. read_xwd makes the same substitution for its
    // size checks.
    uint32_t hb[XWD_WORDS];
    std::memcpy(hb, h, sizeof hb);
    if (bitmap)
        hb[XWD_BPP] = 1;
    for (int64_t y = 0; y < ht; ++y) {
        IMP_Busy();
        // Rows step by the file's line length, which may include padding, while the output is
        // packed at w pixels a row.
        const uint8_t *row = data + y * int64_t(h[XWD_BYTES_PER_LINE]);
        for (int64_t x = 0; x < w; ++x) {
            const uint32_t v = pixel_at(row, x, hb);
            const int64_t i = y * w + x;
            if (truecolor) {
                out[3 * i] = channel(v, h[XWD_RED]);
                out[3 * i + 1] = channel(v, h[XWD_GREEN]);
                out[3 * i + 2] = channel(v, h[XWD_BLUE]);
            } else if (size == 1) {
                out[i] = uint8_t(v);
            } else if (size == 2) {
                const uint16_t s = uint16_t(v);
                std::memcpy(out + 2 * i, &s, 2);
            } else {
                std::memcpy(out + 4 * i, &v, 4);
            }
        }
    }
    a->ndims = 2;
    a->x = int32_t(w);
    a->y = int32_t(ht);
    a->z = 1;
    a->count = int32_t(c);
    IMP_ArrayMinMax(a);
    return 0;
}

static int read_xwd(ImportJob *job, const uint8_t *f, int64_t n)
{
    if (n < 100)
        return IMP_ERR_READ;
    uint32_t h[XWD_WORDS];
    for (int i = 0; i < XWD_WORDS; ++i)
        h[i] = be32(f + 4 * i);
    if (h[XWD_VERSION] != 7) {
        IMP_ErrorBox(job, "File is not an X11 XWD file.\nOther versions are not supported.");
        return IMP_ERR_SHOWN;
    }
    if (h[XWD_FORMAT] == 1) {
        IMP_ErrorBox(job, "XWD file conatins an XYPixmap which is not supported.");
        return IMP_ERR_SHOWN;
    }
    const uint32_t bpp = h[XWD_FORMAT] == 0 ? 1 : h[XWD_BPP];
    const int64_t w = h[XWD_WIDTH], ht = h[XWD_HEIGHT], line = h[XWD_BYTES_PER_LINE];
    const int64_t colours_at = h[XWD_HEADER_SIZE], ncolors = h[XWD_NCOLORS];
    const bool depth_ok = bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    // The pixels follow the colour entries of 12 bytes each: a 100-byte header and 256 colours put
    // them at 3172.
    const int64_t data_at = colours_at + 12 * ncolors;
    // Everything later trusts these checks, so they come before the first read beyond the header.
    // A row must hold its pixels in bits: a bitmap 9 wide needs 9, so a line of 2 bytes passes and
    // one of 1 fails.
    if (h[XWD_FORMAT] > 2 || !depth_ok || colours_at < 100 || w < 1 || ht < 1 || !count_fits(size_product(w, ht, 1, 1)) ||
        line * 8 < w * bpp || !fits_in(colours_at, 12 * ncolors, n) || !fits_in(data_at, size_product(line, ht, 1, 1), n))
        return IMP_ERR_FEWER;
    uint8_t *pal = nullptr;
    if (ncolors != 0) {
        // Zeroed, so palette entries that the file doesn't define come out black.
        pal = static_cast<uint8_t *>(std::calloc(768, 1));
        if (!pal)
            return IMP_ERR_MEMORY;
        for (int64_t i = 0; i < ncolors; ++i) {
            const uint8_t *e = f + colours_at + 12 * i;
            const uint32_t pixel = be32(e);
            if (pixel <= 255) {
                // Colours are stored with 16 bits a channel after the 4-byte pixel value; the high
                // byte is kept.
                pal[3 * pixel] = uint8_t(be16(e + 4) >> 8);
                pal[3 * pixel + 1] = uint8_t(be16(e + 6) >> 8);
                pal[3 * pixel + 2] = uint8_t(be16(e + 8) >> 8);
            }
        }
    }
    int status = xwd_convert(job, h, f + data_at);
    // The palette isn't attached to the array until the conversion has succeeded, so on failure it
    // is still owned here.
    if (status != 0) {
        std::free(pal);
        return status;
    }
    ImportedArray *a = job->array;
    a->palette = pal;
    // The window name fills the gap between the fixed 100 bytes and the colours: a header size of
    // 107 leaves 7 bytes. The explicit precision keeps snprintf inside that gap even if no NUL
    // ends the name.
    const int64_t name_len = colours_at - 100 > 255 ? 255 : colours_at - 100;
    std::snprintf(a->name, sizeof a->name, "%.*s", int(name_len), reinterpret_cast<const char *>(f + 100));
    if (!a->name[0])
        set_base_name(a, job->path);
    job->count++;
    job->file_type = IMP_TYPE_XWD;
    return 0;
}

int IMP_ReadXwd(ImportJob *job, ImportRequest *r)
{
    (void)r;
    ReadFile f;
    if (f.open(job->path) != 0)
        return IMP_Report(job, IMP_ERR_OPEN, job->path);
    uint8_t *bytes = f.read_all();
    if (!bytes)
        return IMP_Report(job, IMP_ERR_READ, job->path);
    int status = read_xwd(job, bytes, f.length);
    // The array holds its own converted copy of the pixels, so the file's bytes can go whatever
    // the status.
    std::free(bytes);
    return status ? IMP_Report(job, status, job->path) : 0;
}
