// MATLAB level-4 MAT-files: numeric variables as records, read through the
// raw binary core (column order, swapped for big-endian records).
#include "io/readers/Readers.h"

#include <cstdio>
#include <cstring>

#include "io/readers/ReadFile.h"

namespace {
// Recognises, lists and reads MATLAB files whose variables lie one after another, each a 20-byte
// header, a name and its data. order_header decodes the header for both the recognition and the
// listing. IMP_ListMatlab walks the file and fills job->records; IMP_ReadMatlab then reads the
// selected entries of that table, so the listing has to run first. read_record turns one entry
// into request fields and leaves the reading to the raw binary core.
struct MatHeader {
    int32_t type, rows, cols, imag, name_len;
    int m, o, p, t;
    bool swapped;   // the four other words were reversed
};
}

static void swap_word(int32_t *w) { IMP_Swap32(w); }

// Puts a 20-byte header in order; false for an impossible type word.
static void order_header(const uint8_t *raw, MatHeader *h)
{
    std::memcpy(&h->type, raw, 4);
    std::memcpy(&h->rows, raw + 4, 4);
    std::memcpy(&h->cols, raw + 8, 4);
    std::memcpy(&h->imag, raw + 12, 4);
    std::memcpy(&h->name_len, raw + 16, 4);
    // A valid type word is a small decimal number, so a value above 65535 means reversed bytes: a
    // big-endian 1000 loads as 0xE8030000 on a little-endian host.
    if (uint32_t(h->type) > 65535)
        swap_word(&h->type);
    int32_t t = h->type < 0 ? 0 : h->type;
    // The decimal digits are the fields: 1030 gives m 1, o 0, p 3 and t 0.
    h->m = t / 1000;
    h->o = t / 100 % 10;
    h->p = t / 10 % 10;
    h->t = t % 10;
    h->swapped = h->m == 1;
    if (h->swapped) {
        swap_word(&h->rows);
        swap_word(&h->cols);
        swap_word(&h->imag);
        swap_word(&h->name_len);
    }
}

// Has to agree with the table in num_type_p: p 3 and 4 are the 16-bit types, p 1 and 2 take the
// 4-byte default.
static int elem_size_p(int p) { return p == 0 ? 8 : (p == 3 || p == 4) ? 2 : p == 5 ? 1 : 4; }
static int num_type_p(int p)
{
    static const int types[6] = {NT_DOUBLE, NT_FLOAT, NT_INT32, NT_INT16, NT_UINT16, NT_UINT8};
    return p >= 0 && p <= 5 ? types[p] : NT_DOUBLE;
}

int IMP_IsMatlab(const char *path)
{
    ReadFile f;
    uint8_t raw[20];
    if (f.open(path) != 0 || !f.read_at(0, 20, raw))
        return 0;
    MatHeader h;
    order_header(raw, &h);
    if (h.type < 0 || h.type > 2052 || h.m > 2 || h.o != 0 || h.p > 5 || h.t > 2)
        return 0;
    if (h.rows < 1 || h.rows > 65535 || h.cols < 1 || h.cols > 65535 || (h.imag != 0 && h.imag != 1) ||
        h.name_len < 1 || h.name_len > 255)
        return 0;
    char name[256];
    if (!f.read_at(20, size_t(h.name_len), name))
        return 0;
    // imag + 1 counts the second part of a complex variable: 3 x 2 doubles need 48 bytes, or 96
    // with imag 1.
    int64_t data = size_product(h.rows, h.cols, elem_size_p(h.p), h.imag + 1);
    if (data < 0 || !fits_in(20 + h.name_len, data, f.length))
        return 0;
    if (name[h.name_len - 1] != 0)
        return 0;
    // The signed comparison turns away bytes from 128 up as well as control characters.
    for (int i = 0; i < h.name_len - 1; ++i)
        if (static_cast<signed char>(name[i]) <= 31)
            return 0;
    return 1;
}

int IMP_ListMatlab(ImportJob *job, ImportRequest *r)
{
    ReadFile f;
    if (f.open(job->path) != 0)
        return -1;
    int n = 0;
    int64_t at = 0;
    bool told_strings = false;
    while (n < IMP_RECORDS_MAX) {
        uint8_t raw[20];
        if (!f.read_at(at, 20, raw))
            break;
        MatHeader h;
        order_header(raw, &h);
        if (h.m > 1) {
            if (!r->non_interactive)
                IMP_ErrorBox(job, "Matlab files containing VAX/VMS D-float or G-float records are not supported.");
            break;
        }
        // Counts the file cannot hold end the scan (the records before stay).
        if (h.rows < 0 || h.cols < 0 || h.imag < 0 || h.imag > 1 || h.name_len < 1 || h.name_len > IMP_NAME_MAX - 6)
            break;
        // size_product gives -1 for a zero dimension, so an empty matrix gets its size 0 here and
        // does not end the scan.
        const int64_t size = (h.rows == 0 || h.cols == 0) ? 0 : size_product(h.rows, h.cols, elem_size_p(h.p), 1);
        if (size < 0)
            break;
        const int64_t data_at = at + 20 + h.name_len;
        // Both parts must end below 2^31, because read_record hands the offsets on as int32_t.
        if (!fits_in(data_at, size * (h.imag + 1), f.length) || size > 0xFFFFFFFFll || data_at + 2 * size > 0x7FFFFFFF)
            break;
        if (h.t != 0) {
            if (!told_strings && !r->non_interactive)
                IMP_InfoBox(job, "The string variables found in this Matlab file will be ignored.");
            told_strings = true;
        } else {
            ImportRecord *rec = &job->records[n];
            std::memset(rec, 0, sizeof *rec);
            if (!f.read_at(at + 20, size_t(h.name_len), rec->name))
                break;
            rec->name[h.name_len - 1] = 0;
            rec->offset = uint32_t(data_at);
            rec->size = uint32_t(size);
            rec->num_type = num_type_p(h.p);
            rec->x = h.cols;
            rec->y = h.rows;
            rec->z = 0;
            rec->swap = h.m == 1;
            rec->column_major = h.o == 0;
            ++n;
            // The copy is taken before either suffix is added, so both names grow from the same
            // base. When the table is full, the real part stays alone under its plain name.
            if (h.imag && n < IMP_RECORDS_MAX) {
                ImportRecord *im = &job->records[n];
                *im = *rec;
                im->offset = uint32_t(data_at + size);
                std::strncat(rec->name, ".real", IMP_NAME_MAX - 1 - std::strlen(rec->name));
                std::strncat(im->name, ".imag", IMP_NAME_MAX - 1 - std::strlen(im->name));
                ++n;
            }
        }
        // Skipped records advance too. A complex 2 x 3 double matrix at 0 with name_len 2 has its
        // real part at 22, its imaginary part at 70 and the next header at 118.
        at = data_at + size * (h.imag + 1);
    }
    r->records_found = int16_t(n);
    return n > 0 ? 0 : -1;
}

static int read_record(ImportJob *job, ImportRequest *r, int fd, const ImportRecord *rec)
{
    // Added here for each record, since the core adds an array just when the job has none.
    if (IMP_AddArray(job) != 0)
        return IMP_Report(job, IMP_ERR_MEMORY, job->path);
    r->num_type = rec->num_type;
    r->skip = int32_t(rec->offset);
    // length is an end offset, not a size: the core takes length less skip as the number of data
    // bytes.
    r->length = int32_t(int64_t(rec->offset) + rec->size);
    r->x = rec->x;
    r->y = rec->y;
    r->z = 1;
    r->is_3d = 0;
    r->byte_swap = uint8_t(rec->swap);
    r->column_major = uint8_t(rec->column_major);
    if (IMP_Seek(fd, rec->offset, 0) != 0)
        return -1;
    int status = 0;
    IMP_ReadBinaryMatrix(job, r, fd, &status);
    if (status != 0)
        return IMP_Report(job, status, job->path);
    std::snprintf(job->array->name, sizeof job->array->name, "%s", rec->name);
    return 0;
}

int IMP_ReadMatlab(ImportJob *job, ImportRequest *r)
{
    ReadFile f;
    if (f.open(job->path) != 0)
        return -1;
    int selected = 0, result = 0;
    job->count = 0;
    for (int i = 0; i < r->records_found && i < IMP_RECORDS_MAX; ++i) {
        const ImportRecord *rec = &job->records[i];
        if (!rec->selected)
            continue;
        ++selected;
        result = read_record(job, r, f.fd, rec);
        if (result != 0)
            break;
    }
    // With several variables selected, a count short of the selection fails the whole read.
    if (selected > 1 && job->count < selected)
        result = -1;
    job->file_type = IMP_TYPE_MATLAB;
    return result;
}
