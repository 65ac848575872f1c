// FITS primary arrays of one to three axes, with BSCALE and BZERO and the
// header cards as the notes.
#include "io/readers/Readers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/Num.h"
#include "io/readers/ReadFile.h"

// Recognises FITS files, reports their dimensions and reads the primary array. IMP_IsFits and
// IMP_FitsDims look at the first 2880-byte block alone, while IMP_ReadFits walks the header in
// 80-byte cards until END, gathering the type, axes and scaling and copying the cards into the
// notes. It then describes the data in the import request, hands the open file to the binary
// readers, and finally attaches the notes and applies BSCALE and BZERO to the arrays they
// produced. The header must be read completely first, because its length gives the position of the
// data.
enum { FITS_BLOCK = 2880, FITS_CARD = 80, FITS_NOTES_MAX = 32000 };

static bool contains(const char *text, size_t n, const char *word)
{
    // Compares bytes rather than strings, so zero bytes in the block do not end the search.
    size_t w = std::strlen(word);
    for (size_t i = 0; i + w <= n; ++i)
        if (std::memcmp(text + i, word, w) == 0)
            return true;
    return false;
}

int IMP_IsFits(const char *path)
{
    ReadFile f;
    char b[FITS_BLOCK];
    if (f.open(path) != 0 || !f.read_at(0, sizeof b, b))
        return 0;
    return contains(b, sizeof b, "SIMPLE") && contains(b, sizeof b, "BITPIX") && contains(b, sizeof b, "NAXIS");
}

static const char *find(const char *text, const char *word)
{
    return text ? std::strstr(text, word) : nullptr;
}

int IMP_FitsDims(const char *path, ImportRequest *r)
{
    ReadFile f;
    char b[FITS_BLOCK + 1];
    if (f.open(path) != 0 || !f.read_at(0, FITS_BLOCK, b))
        return -1;
    // strstr would stop at a zero byte, so such bytes become blanks before the block gets its
    // terminator.
    for (char &c : b)
        if (!c)
            c = ' ';
    b[FITS_BLOCK] = 0;
    const char *at = find(b, "NAXIS");
    if (!at || at + 10 > b + FITS_BLOCK)
        return -1;
    long n = std::strtol(at + 10, nullptr, 10);
    if (n < 1 || n > 3)
        return -1;
    long len[3] = {1, 1, 1};
    for (long i = 0; i < n; ++i) {
        // The next occurrence of the word after the count is taken as the first axis, then the
        // second and third, by order and not by the digit in the name.
        at = at + 10 <= b + FITS_BLOCK ? find(at + 10, "NAXIS") : nullptr;
        if (!at || at + 10 > b + FITS_BLOCK)
            return -1;
        len[i] = std::strtol(at + 10, nullptr, 10);
        if (len[i] < 1 || len[i] > 0x7FFFFFFF)
            return -1;
    }
    r->x = int32_t(len[0]);
    r->y = int32_t(len[1]);
    r->z = int32_t(len[2]);
    r->is_3d = r->z > 1;
    return 0;
}

// The keyword stands in the first 11 characters of the card.
static bool keyword(const char *card, const char *word)
{
    size_t w = std::strlen(word);
    for (size_t i = 0; i <= 10 && i + w <= FITS_CARD; ++i)
        if (std::memcmp(card + i, word, w) == 0)
            return true;
    return false;
}

// The number that begins the value field (character 11 on), up to the
// first character that cannot continue it; 0 when there is none.
static float card_float(const char *card)
{
    char num[72];
    const char *p = card + 10;
    const char *end = card + FITS_CARD;
    while (p < end && *p == ' ')
        ++p;
    size_t n = 0;
    if (end - p >= 3 && (p[0] == 'n' || p[0] == 'N') && (p[1] == 'a' || p[1] == 'A') && (p[2] == 'n' || p[2] == 'N'))
        return parse_float_or_zero("nan");
    // strchr also finds the terminating zero of its list, hence the separate test of *p. A blank
    // or slash ends the number: "2.5 / gain" yields "2.5".
    while (p < end && n + 1 < sizeof num && std::strchr("0123456789+-.eEdD", *p) && *p)
        num[n++] = *p++;
    num[n] = 0;
    // Shorten until what is left reads as a number ("1.5e" reads as 1.5).
    while (n > 0) {
        float v;
        if (parse_float(&v, num, 1))
            return v;
        num[--n] = 0;
    }
    return 0.0f;
}

static long card_int(const char *card)
{
    char field[71];
    std::memcpy(field, card + 10, 70);
    field[70] = 0;
    return std::strtol(field, nullptr, 10);
}

int IMP_ReadFits(ImportJob *job, ImportRequest *r)
{
    std::string notes = std::string("HEADER LINES FOR FITS FILE '") + job->path + "':\n";
    notes += std::string(notes.size() - 1, '-') + "\n\n";
    ReadFile f;
    if (f.open(job->path) != 0)
        return IMP_Report(job, IMP_ERR_OPEN, job->path);
    float bscale = 1.0f, bzero = 0.0f;
    bool simple = false, bitpix_seen = false, naxis_seen = false;
    long bitpix = 0, naxis = 0;
    long axes[3] = {0, 0, 0};
    int axes_read = 0;
    int64_t cards = 0;
    IMP_Busy();
    for (;;) {
        // Each card adds 81 characters, so this limit also ends the loop in a header without END,
        // after fewer than 400 cards.
        if (notes.size() + FITS_CARD + 1 > FITS_NOTES_MAX)
            return IMP_Report(job, IMP_ERR_MEMORY, job->path);
        char card[FITS_CARD + 1];
        if (!f.read_at(cards * FITS_CARD, FITS_CARD, card))
            return IMP_Report(job, IMP_ERR_READ, job->path);
        card[FITS_CARD] = 0;
        ++cards;
        if (keyword(card, "SIMPLE")) {
            simple = true;
        } else if (keyword(card, "BITPIX")) {
            bitpix_seen = true;
            bitpix = card_int(card);
        } else if (keyword(card, "NAXIS")) {
            // keyword also accepts NAXIS1 and its like: the first match is the axis count and
            // later ones are the lengths, in the order they appear.
            if (!naxis_seen) {
                naxis_seen = true;
                naxis = card_int(card);
            } else if (axes_read < 3 && axes_read < naxis) {
                axes[axes_read++] = card_int(card);
            }
        } else if (keyword(card, "BSCALE")) {
            bscale = card_float(card);
        } else if (keyword(card, "BZERO")) {
            bzero = card_float(card);
        }
        std::string line(card, FITS_CARD);
        for (char &c : line)
            if (!c)
                c = ' ';
        notes += line + "\n";
        // The END card ends the header; a comment that merely holds the
        // word does not (the keyword stands at the start of its card).
        if (std::memcmp(card, "END     ", 8) == 0)
            break;
        // A block holds 36 cards; past the first one a file still missing a required keyword is
        // given up, and the test below refuses it.
        if (cards > 36 && !(simple && bitpix_seen && naxis_seen))
            break;
    }
    if (!simple || !bitpix_seen || !naxis_seen || naxis < 1 || naxis > 3 || axes_read < naxis ||
        !(bitpix == 8 || bitpix == 16 || bitpix == 32 || bitpix == -32 || bitpix == -64))
        return IMP_Report(job, IMP_ERR_FORMAT, job->path);
    for (int i = 0; i < naxis; ++i)
        if (axes[i] < 1 || axes[i] > 0x7FFFFFFF)
            return IMP_Report(job, IMP_ERR_FORMAT, job->path);
    if (naxis == 1) {
        r->x = 1;
        r->y = int32_t(axes[0]);
        r->z = 1;
    } else {
        r->x = int32_t(axes[0]);
        r->y = int32_t(axes[1]);
        r->z = naxis == 3 ? int32_t(axes[2]) : 1;
        r->is_3d = naxis == 3 && r->z > 1;
    }
    if (naxis != 3)
        r->is_3d = 0;
    r->num_type = bitpix == 8 ? NT_UINT8 : bitpix == 16 ? NT_INT16 : bitpix == 32 ? NT_INT32 : bitpix == -32 ? NT_FLOAT : NT_DOUBLE;
    // The data starts on a block boundary: 36 cards give 2880, 37 give 5760.
    const int64_t skip = (cards + 35) / 36 * FITS_BLOCK;
    const int64_t bytes = size_product(r->x, r->y, r->z, IMP_TypeSize(r->num_type));
    // skip and length are 32-bit in the request, so the end of the data must stay below 2 GiB.
    if (bytes < 0 || !fits_in(skip, bytes, f.length) || skip + bytes > 0x7FFFFFFF)
        return IMP_Report(job, IMP_ERR_FEWER, job->path);
    r->skip = int32_t(skip);
    r->length = int32_t(skip + bytes);
    if (IMP_Seek(f.fd, skip, 0) != 0)
        return IMP_Report(job, IMP_ERR_READ, job->path);
    job->count = 0;
    // FITS numbers are stored most significant byte first, so the swap depends on the host. The
    // caller's flag is put back before the status is looked at, thus after a failure too.
    const uint8_t swap = r->byte_swap;
    r->byte_swap = uint8_t(IMP_HostSwaps());
    int status = 0;
    if (r->is_3d && r->slices_wanted)
        IMP_ReadBinarySlices(job, r, f.fd, r->path, &status);
    else
        IMP_ReadBinaryMatrix(job, r, f.fd, &status);
    r->byte_swap = swap;
    f.close();
    if (status != 0)
        return IMP_Report(job, status, job->path);
    if (job->array) {
        std::free(job->array->notes);
        job->array->notes = static_cast<char *>(std::malloc(notes.size() + 1));
        if (job->array->notes)
            std::memcpy(job->array->notes, notes.c_str(), notes.size() + 1);
    }
    // With both at their defaults the array keeps its own type. Otherwise it becomes float first:
    // with BSCALE 1 and BZERO 32768, a stored 16-bit -32768 turns into 0.
    if (bscale != 1.0f || bzero != 0.0f) {
        for (int i = 1; i <= job->count; ++i) {
            ImportedArray *a = IMP_NthArray(job, i);
            if (!a || !a->data)
                continue;
            IMP_ArrayToFloat(a, nullptr);
            // The loop below treats the data as floats, so an array that was not converted is left
            // alone.
            if (a->num_type != NT_FLOAT)
                continue;
            float *v = static_cast<float *>(a->data);
            for (int32_t k = 0; k < a->count; ++k)
                v[k] = v[k] * bscale + bzero;
            IMP_ArrayMinMax(a);
        }
    }
    job->file_type = IMP_TYPE_FITS;
    return 0;
}
