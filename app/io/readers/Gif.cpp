// GIF87a and GIF89a images: the LZW decoder, interlace, global and local
// colour tables; extensions are skipped.
#include "io/readers/Readers.h"

#include <cstring>

#include "io/readers/ReadFile.h"

namespace {

// The LZW state of one GIF read (one for the whole file).
struct GifDecoder {
    // width_bits is the present length of a code and mask covers that many bits; code_size is the
    // length of a plain pixel value. With code_size 8, decoding starts at width 9 and mask 511.
    int code_size, width_bits, mask;
    // clear and end are the two codes after the literals (256 and 257 for code_size 8), next_free
    // is the table slot filled next, and previous is the last code, or -1 right after a clear.
    int clear, end, next_free, previous;
    int has_global, global_bits;
    uint8_t global[768];
    // A string is found from its last pixel to its first, so it is collected here and written out
    // in reverse.
    uint8_t stack[4096];
    uint8_t suffix[4096];
    // The string of a code is the string of its prefix followed by its suffix; literals are their
    // own suffix and end the chain.
    int32_t prefix[4096];
    int sp;
    // Goes on counting past raster_size, which is how gif_decode notices surplus pixels.
    int64_t raster_pos;
    int width, height;
    int first_char;
    // The same buffer as the current array's data, which owns it; gif_deinterlace must change both
    // pointers.
    uint8_t *raster;
    int64_t raster_size;
};

// A cursor over the file image.
struct Bytes {
    const uint8_t *p;
    int64_t n, at;
    bool get(uint8_t *out)
    {
        if (at >= n)
            return false;
        *out = p[at++];
        return true;
    }
    bool take(void *out, int64_t k)
    {
        if (!fits_in(at, k, n))
            return false;
        std::memcpy(out, p + at, size_t(k));
        at += k;
        return true;
    }
};

}  // namespace

int IMP_IsGif(const char *path)
{
    ReadFile f;
    char b[6];
    return f.open(path) == 0 && f.read_at(0, 6, b) && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0);
}

static void put(GifDecoder *d, uint8_t v)
{
    if (d->raster_pos < d->raster_size)
        d->raster[d->raster_pos] = v;
    ++d->raster_pos;
}

// One code; 0, or 1 after the box of a code beyond the table.
static int gif_code(ImportJob *job, int code, GifDecoder *d)
{
    // The tables need no wiping: literals stay valid, and higher entries are not looked up until
    // they are written again.
    if (code == d->clear) {
        d->width_bits = d->code_size + 1;
        d->mask = (1 << d->width_bits) - 1;
        d->next_free = d->clear + 2;
        d->previous = -1;
        return 0;
    }
    if (d->previous == -1) {
        if (code >= d->clear) {
            // A first code that is no literal names no string.
            IMP_ErrorBox(job, "GIF decompression failed because code was larger than the available ones.");
            return 1;
        }
        put(d, d->suffix[code]);
        d->previous = code;
        d->first_char = code;
        return 0;
    }
    if (code > d->next_free) {
        IMP_ErrorBox(job, "GIF decompression failed because code was larger than the available ones.");
        return 1;
    }
    const int incoming = code;
    d->sp = 0;
    // The code may name the entry about to be made: the previous string plus its own first pixel.
    // With code_size 2, codes 1 and 6 after a clear write pixel 1, then 1 1.
    if (code == d->next_free) {
        d->stack[d->sp++] = uint8_t(d->first_char);
        code = d->previous;
    }
    // The limit leaves one place for the first pixel pushed after the loop.
    while (code > d->clear && d->sp < 4095) {
        d->stack[d->sp++] = d->suffix[code];
        code = d->prefix[code];
    }
    d->first_char = d->suffix[code];
    d->stack[d->sp++] = uint8_t(d->first_char);
    if (d->next_free < 4096) {
        d->prefix[d->next_free] = d->previous;
        d->suffix[d->next_free] = uint8_t(d->first_char);
        d->next_free++;
        // Codes grow by one bit when next_free reaches a power of two: at 512 the width goes from
        // 9 to 10. At 4096 it stays 12.
        if ((d->next_free & d->mask) == 0 && d->next_free < 4096) {
            d->width_bits++;
            d->mask = (d->mask << 1) + 1;
        }
    }
    // code has been followed down to a literal by now, so the original is kept.
    d->previous = incoming;
    while (d->sp > 0)
        put(d, d->stack[--d->sp]);
    return 0;
}

// Decodes the data sub-blocks of one image into the raster.
static int gif_decode(Bytes &in, ImportJob *job, GifDecoder *d)
{
    uint8_t s;
    if (!in.get(&s))
        return IMP_ERR_READ;
    // Code sizes above 11 would index past the 4096-entry tables.
    if (s < 1 || s > 11) {
        IMP_ErrorBox(job, "GIF decompression failed because code was larger than the available ones.");
        return IMP_ERR_READ;
    }
    // The same start as after a clear code, so data that does not open with one decodes too.
    d->code_size = s;
    d->clear = 1 << s;
    d->end = d->clear + 1;
    d->next_free = d->clear + 2;
    d->previous = -1;
    d->width_bits = s + 1;
    d->mask = (1 << d->width_bits) - 1;
    for (int c = 0; c < d->clear; ++c) {
        d->prefix[c] = 0;
        d->suffix[c] = uint8_t(c);
    }
    d->sp = 0;
    uint8_t len;
    if (!in.get(&len))
        return IMP_ERR_READ;
    // Codes are packed from the low bit up. Fewer than 12 bits are left before a byte is added, so
    // 32 bits are ample.
    uint32_t bits = 0;
    int held = 0;
    bool ended = false;
    while (len != 0 && !ended) {
        uint8_t block[255];
        if (!in.take(block, len))
            return IMP_ERR_READ;
        for (int i = 0; i < len && !ended; ++i) {
            bits |= uint32_t(block[i]) << held;
            held += 8;
            while (held >= d->width_bits) {
                int code = int(bits & uint32_t(d->mask));
                bits >>= d->width_bits;
                held -= d->width_bits;
                if (code == d->end) {
                    ended = true;
                    break;
                }
                if (gif_code(job, code, d))
                    return IMP_ERR_READ;
            }
        }
        if (ended)
            break;
        // The raster is full while codes still follow: the end code may
        // still arrive in the next sub-block, so only data beyond it is
        // refused.
        if (d->raster_pos > d->raster_size) {
            IMP_ErrorBox(job, "Raster full before GIF EOI code was found.");
            return IMP_ERR_SHOWN;
        }
        // No length byte means the file ended; the loop in IMP_ReadGif then finds no next block
        // and reports the read error.
        if (!in.get(&len))
            break;
    }
    // A short picture is kept: the raster was zeroed, so missing pixels have index 0.
    if (d->raster_pos != d->raster_size)
        IMP_InfoBox(job, "Warning - inconsistent raster size encountered.\nPicture can still be drawn.");
    return 0;
}

static int gif_deinterlace(ImportJob *job, ImportedArray *a, GifDecoder *d)
{
    const int64_t w = d->width, h = d->height;
    uint8_t *out = static_cast<uint8_t *>(alloc_bytes(w * h + 128));
    if (!out) {
        IMP_ErrorBox(job, "Insufficient memory to convert interleaved GIF image.");
        return IMP_ERR_SHOWN;
    }
    // Rows arrive in four passes. For a height of 10 they are 0 8, then 4, then 2 6, then 1 3 5 7
    // 9.
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    int64_t src = 0;
    for (int pass = 0; pass < 4; ++pass)
        for (int64_t y = start[pass]; y < h; y += step[pass])
            std::memcpy(out + y * w, d->raster + (src++) * w, size_t(w));
    std::free(a->data);
    a->data = out;
    d->raster = out;
    return 0;
}

static int gif_image(Bytes &in, ImportJob *job, GifDecoder *d)
{
    uint8_t desc[9];
    if (!in.take(desc, 9))
        return IMP_ERR_READ;
    d->width = le16(desc + 4);
    d->height = le16(desc + 6);
    const bool local = desc[8] & 0x80, interlaced = desc[8] & 0x40;
    const int64_t count = int64_t(d->width) * d->height;
    // Every pixel takes at least one bit of code data: a picture larger than
    // eight times the rest of the file cannot be in it.
    if (count > (in.n - in.at) * 8 + 8)
        return IMP_ERR_FEWER;
    if (IMP_AddArray(job) != 0)
        return IMP_ERR_MEMORY;
    ImportedArray *a = job->array;
    d->raster = static_cast<uint8_t *>(alloc_bytes(count + 128));
    if (!d->raster)
        return IMP_ERR_MEMORY;
    std::memset(d->raster, 0, size_t(count + 128));
    d->raster_size = count;
    d->raster_pos = 0;
    // Handed to the array at once, so the failure returns below need not free it.
    a->data = d->raster;
    if (local) {
        a->palette = static_cast<uint8_t *>(std::calloc(768, 1));
        if (!a->palette)
            return IMP_ERR_MEMORY;
        // The low three bits give the table size: 2 means 8 colours, 24 bytes. The zeroed buffer
        // leaves the remaining entries black.
        if (!in.take(a->palette, 3 * (int64_t(1) << ((desc[8] & 7) + 1))))
            return IMP_ERR_READ;
    } else if (d->has_global) {
        a->palette = static_cast<uint8_t *>(std::malloc(768));
        if (!a->palette)
            return IMP_ERR_MEMORY;
        std::memcpy(a->palette, d->global, 768);
    } else {
        IMP_InfoBox(job, "No colormap present for the GIF image.\nImage can still be read.");
    }
    int status = gif_decode(in, job, d);
    if (status == 0 && interlaced)
        status = gif_deinterlace(job, a, d);
    if (status != 0)
        return status;
    a->x = d->width;
    a->y = d->height;
    a->z = 1;
    a->ndims = 2;
    a->count = int32_t(count);
    a->num_type = NT_UINT8;
    set_base_name(a, job->path);
    IMP_ArrayMinMax(a);
    job->count++;
    return 0;
}

static int skip_extension(Bytes &in)
{
    uint8_t label, len;
    if (!in.get(&label))
        return IMP_ERR_READ;
    // An extension is a chain of length-prefixed sub-blocks ended by length zero, so its kind need
    // not be known.
    for (;;) {
        if (!in.get(&len))
            return IMP_ERR_READ;
        if (len == 0)
            return 0;
        if (!fits_in(in.at, len, in.n))
            return IMP_ERR_READ;
        in.at += len;
    }
}

int IMP_ReadGif(ImportJob *job, ImportRequest *r)
{
    (void)r;
    IMP_Busy();
    GifDecoder *d = static_cast<GifDecoder *>(std::calloc(1, sizeof(GifDecoder)));
    if (!d)
        return IMP_Report(job, IMP_ERR_MEMORY, job->path);
    ReadFile f;
    uint8_t *file = nullptr;
    int status = f.open(job->path);
    if (status == 0 && !(file = f.read_all()))
        status = IMP_ERR_READ;
    Bytes in = {file, f.length, 6};
    uint8_t screen[7];
    if (status == 0 && !in.take(screen, 7))
        status = IMP_ERR_READ;
    if (status == 0 && (screen[4] & 0x80)) {
        d->has_global = 1;
        d->global_bits = (screen[4] & 7) + 1;
        if (!in.take(d->global, 3 * (int64_t(1) << d->global_bits)))
            status = IMP_ERR_READ;
    }
    bool first_block = true;
    while (status == 0) {
        uint8_t b;
        // A file that ends before any block is accepted as empty; ending later without a
        // terminator is a read error.
        if (!in.get(&b)) {
            if (!first_block)
                status = IMP_ERR_READ;
            break;
        }
        first_block = false;
        if (b == 0x3B || b == 0xFF)
            break;
        // gif_decode stops at the end code and leaves the zero that closes the sub-blocks, which
        // is passed over here.
        if (b == 0x00)
            continue;
        if (b == 0x21)
            status = skip_extension(in);
        else if (b == 0x2C)
            status = gif_image(in, job, d);
        else {
            IMP_ErrorBox(job, "Illegal GIF block type encountered.");
            status = IMP_ERR_SHOWN;
        }
    }
    std::free(file);
    std::free(d);
    if (status != 0)
        return IMP_Report(job, status, job->path);
    job->file_type = IMP_TYPE_GIF;
    return 0;
}
