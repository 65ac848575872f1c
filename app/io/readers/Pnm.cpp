// Raw PBM, PGM and PPM ("P4", "P5", "P6").
#include "io/readers/Readers.h"

#include <cstring>

#include "io/readers/ReadFile.h"
#include "io/text/Txt.h"

namespace {
// Recognises raw PNM files and reads one into a new array. parse_header works on at most the first
// 1000 bytes and yields the dimensions, the offset of the samples and their size, which both entry
// points hold against the file's length before they accept it. IMP_ReadPnm then loads the samples
// in one read and, for kind 4, expands the packed bits to a byte per pixel.
struct PnmHeader {
    int kind = 0;          // 4, 5 or 6
    int width = 0, height = 0, maxval = 0;
    int64_t data_at = 0;   // offset of the samples
    int64_t data_size = 0;
};
}

// Parses the header in the first bytes of the file; false when it is no
// raw PNM header.
static bool parse_header(const uint8_t *bytes, size_t n, PnmHeader *h)
{
    if (n < 3 || bytes[0] != 'P' || bytes[1] < '4' || bytes[1] > '6')
        return false;
    h->kind = bytes[1] - '0';
    char text[1001];
    // The samples may hold NULs: the text stops at the first one.
    size_t len = n < 1000 ? n : 1000;
    std::memcpy(text, bytes, len);
    text[len] = 0;
    const char *cur = text + 2;
    int *fields[3] = {&h->width, &h->height, &h->maxval};
    // Kind 4 has no maxval, so its header is complete after width and height.
    const int nfields = h->kind == 4 ? 2 : 3;
    // Each pass fills the fields still at 0, in order, and leaves a comment line or one stray
    // character behind; the terminating NUL ends a header that stays incomplete.
    for (;;) {
        bool complete = true;
        for (int i = 0; i < nfields; ++i)
            complete = complete && *fields[i] > 0;
        if (complete)
            break;
        if (!*cur)
            return false;
        const char *before = cur;
        for (int i = 0; i < nfields; ++i) {
            if (*fields[i] > 0)
                continue;
            int v = 0;
            int got = TXT_ScanInt(&cur, &v, 1);
            if (got != 1) {
                if (*cur == '#')
                    cur = TXT_NextLine(cur);
                break;
            }
            *fields[i] = v < 0 ? 0 : v;
        }
        // Guarantees progress, without which a character that is no number would loop forever.
        if (cur == before)
            ++cur;
    }
    // Skips the single separator after the last number: in "P5\n4 2\n255\n" the cursor stops at 10
    // and the samples start at 11.
    h->data_at = (cur - text) + 1;
    const int64_t w = h->width, ht = h->height;
    // Bit rows are padded to whole bytes: 10 x 3 pixels take 6 bytes as kind 4, 30 as kind 5 and
    // 90 as kind 6.
    h->data_size = h->kind == 5 ? size_product(w, ht, 1, 1) : h->kind == 4 ? size_product((w + 7) / 8, ht, 1, 1)
                                                           : size_product(w, ht, 3, 1);
    return true;
}

static bool read_header(ReadFile &f, PnmHeader *h)
{
    uint8_t head[1000];
    size_t n = size_t(f.length < 1000 ? f.length : 1000);
    return f.read_at(0, n, head) && parse_header(head, n, h);
}

int IMP_IsPnm(const char *path)
{
    ReadFile f;
    PnmHeader h;
    return f.open(path) == 0 && read_header(f, &h) && h.data_size >= 0 && fits_in(h.data_at, h.data_size, f.length);
}

int IMP_ReadPnm(ImportJob *job, ImportRequest *r)
{
    (void)r;
    ReadFile f;
    PnmHeader h;
    int status = f.open(job->path);
    if (status == 0) {
        uint8_t head[1000];
        size_t n = size_t(f.length < 1000 ? f.length : 1000);
        if (!f.read_at(0, n, head))
            status = IMP_ERR_READ;
        else if (!parse_header(head, n, &h))
            status = IMP_ERR_FORMAT;
    }
    const int64_t count = int64_t(h.width) * h.height;
    if (status == 0 && (!fits_in(h.data_at, h.data_size, f.length) || !count_fits(count)))
        status = IMP_ERR_FEWER;
    uint8_t *data = nullptr;
    if (status == 0) {
        // Set beforehand so that a failure of either allocation below leaves this status.
        status = IMP_ERR_MEMORY;
        if (IMP_AddArray(job) == 0 && (data = static_cast<uint8_t *>(alloc_bytes(h.data_size))) != nullptr) {
            status = f.read_at(h.data_at, size_t(h.data_size), data) ? 0 : IMP_ERR_READ;
        }
    }
    if (status == 0 && h.kind == 4) {
        uint8_t *out = static_cast<uint8_t *>(alloc_bytes(count));
        if (!out) {
            status = IMP_ERR_MEMORY;
        } else {
            const int64_t stride = (int64_t(h.width) + 7) / 8;
            for (int64_t y = 0; y < h.height; ++y) {
                IMP_Busy();
                const uint8_t *row = data + y * stride;
                // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
                for (int64_t x = 0; x < h.width; ++x)
                    out[y * h.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
            }
            std::free(data);
            data = out;
        }
    }
    if (status != 0) {
        // The array does not own data yet at this point, so it is released here.
        std::free(data);
        return IMP_Report(job, status, job->path);
    }
    ImportedArray *a = job->array;
    a->data = data;
    a->num_type = h.kind == 6 ? NT_RGB : NT_UINT8;
    a->x = h.width;
    a->y = h.height;
    a->z = 1;
    a->ndims = 2;
    // Counts pixels, not bytes, for kind 6 too.
    a->count = int32_t(count);
    set_base_name(a, job->path);
    job->count++;
    return 0;
}
