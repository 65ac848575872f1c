// Raw binary matrices and column tables, and the slice read of 3-D data.
#include "io/readers/Readers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "io/readers/ReadFile.h"
#include "io/text/Txt.h"

// An unknown type counts as one byte, so the result is at least 1 and can be used as a divisor.
static int elem_size(int type)
{
    int s = IMP_TypeSize(type);
    return s > 0 ? s : 1;
}

static int64_t data_bytes(const ImportRequest *r) { return int64_t(r->length) - int64_t(r->skip); }

void IMP_CheckSize(const ImportRequest *r, int *status)
{
    // A negative product is treated like a short file. For 100 by 50 four-byte values 20000 bytes
    // are needed: a length of 20512 with skip 512 just passes, and surplus bytes are accepted.
    int64_t need = size_product(r->x, r->y, r->z, elem_size(r->num_type));
    *status = (r->skip < 0 || need < 0 || data_bytes(r) < need) ? IMP_ERR_FEWER : 0;
}

// Converts the job's current array in place, so it must run once per array and before the range is
// taken.
void IMP_SwapArray(ImportJob *job)
{
    ImportedArray *a = job ? job->array : nullptr;
    if (!a || !a->data || a->count < 1)
        return;
    size_t n = size_t(a->count);
    uint8_t *p = static_cast<uint8_t *>(a->data);
    switch (a->num_type) {
    case NT_VAX:
        for (size_t i = 0; i < n; ++i)
            IMP_VaxToIeee(p + 4 * i);
        // The values are ordinary floats from here on, and the type must say so before the range
        // is computed.
        a->num_type = NT_FLOAT;
        break;
    case NT_INT16:
    case NT_UINT16:
        IMP_Swap16Array(p, n);
        break;
    case NT_INT32:
    case NT_UINT32:
    case NT_FLOAT:
        IMP_Swap32Array(p, n);
        break;
    case NT_DOUBLE:
        for (size_t i = 0; i < n; ++i)
            IMP_Swap64(p + 8 * i);
        break;
    default:
        break;
    }
}

// The highest dimension above 1 decides, so 10 by 1 by 5 counts as three-dimensional.
static int dims_of(int x, int y, int z) { return z > 1 ? 3 : y > 1 ? 2 : 1; }

// Reorders a file in which the last dimension varies fastest into memory where x varies fastest.
// It swaps no bytes; the caller does that afterwards.
void IMP_ReadColumnMajor(ImportJob *job, ImportRequest *r, int fd, int *status)
{
    *status = IMP_ERR_MEMORY;
    ImportedArray *a = job->array;
    if (!a)
        return;
    const int64_t s = elem_size(r->num_type);
    const int64_t X = r->x, Y = r->y, Z = r->z;
    int64_t total = size_product(X, Y, Z, s);
    uint8_t *out = static_cast<uint8_t *>(alloc_bytes(total));
    // One run holds all y values of one x, or in 3-D all z values of one x and y pair.
    const int64_t line = (r->is_3d ? Z : Y) * s;
    uint8_t *buf = static_cast<uint8_t *>(alloc_bytes(line));
    if (!out || !buf || total < 0) {
        std::free(out);
        std::free(buf);
        return;
    }
    // The old data is released only after both allocations succeeded, so running out of memory
    // leaves the array intact.
    std::free(a->data);
    a->data = out;
    if (!r->is_3d) {
        for (int64_t x = 0; x < X; ++x) {
            IMP_Busy();
            if (IMP_Read(fd, size_t(line), buf) != 0) {
                *status = IMP_ERR_READ;
                std::free(buf);
                return;
            }
            // With X = 3 and Y = 2, the value for x = 1, j = 1 is fourth in the file (index 3) and
            // goes to index 1 * 3 + 1 = 4.
            for (int64_t j = 0; j < Y; ++j)
                std::memcpy(out + (j * X + x) * s, buf + j * s, size_t(s));
        }
    } else {
        for (int64_t x = 0; x < X; ++x)
            for (int64_t y = 0; y < Y; ++y) {
                IMP_Busy();
                if (IMP_Read(fd, size_t(line), buf) != 0) {
                    *status = IMP_ERR_READ;
                    std::free(buf);
                    return;
                }
                // With X = 2, Y = 3, Z = 4, the last value (x = 1, y = 2, k = 3) goes to (3 * 3 +
                // 2) * 2 + 1 = 23, the last of 24 places.
                for (int64_t k = 0; k < Z; ++k)
                    std::memcpy(out + ((k * Y + y) * X + x) * s, buf + k * s, size_t(s));
            }
    }
    std::free(buf);
    IMP_ArrayMinMax(a);
    *status = 0;
}

void IMP_ReadBinaryMatrix(ImportJob *job, ImportRequest *r, int fd, int *status)
{
    *status = IMP_ERR_MEMORY;
    // An array already in the job is reused; otherwise a new one is added.
    if (!job->array && IMP_AddArray(job) != 0)
        return;
    IMP_CheckSize(r, status);
    int64_t count = size_product(r->x, r->y, r->z, 1);
    // The count must be known to fit before it is narrowed to 32 bits below.
    if (*status != 0 || !count_fits(count)) {
        *status = IMP_ERR_FEWER;
        return;
    }
    ImportedArray *a = job->array;
    a->num_type = r->num_type;
    a->x = r->x;
    a->y = r->y;
    a->z = r->z;
    a->count = int32_t(count);
    a->ndims = dims_of(r->x, r->y, r->z);
    set_base_name(a, job->path);
    IMP_Busy();
    if (r->column_major) {
        IMP_ReadColumnMajor(job, r, fd, status);
        if (*status != 0)
            return;
    } else {
        *status = IMP_ERR_MEMORY;
        int64_t n = count * elem_size(r->num_type);
        void *buf = alloc_bytes(n);
        if (!buf)
            return;
        std::free(a->data);
        a->data = buf;
        // Values that need no conversion get their range chunk by chunk as
        // they arrive, while the chunk is still in the cache.
        const bool as_read = !r->byte_swap && a->num_type != NT_VAX;
        const size_t each = size_t(elem_size(r->num_type));
        // A chunk is at most 1 MiB and holds whole elements, so no value is split between two
        // reads and part / each is exact.
        const size_t chunk = each * ((size_t(1) << 20) / each);
        // These start values are reversed so that the first ordinary value read replaces both.
        float mn = FLT_MAX, mx = -FLT_MAX;
        bool ranged = as_read;
        // Plain floats of at least 4 MiB, such as 1024 by 1024, are first tried through a mapped
        // copy that also yields the range. If that returns false, the loop below reads the data.
        if (as_read && a->num_type == NT_FLOAT && n >= (int64_t(4) << 20) &&
            copy_mapped_floats(fd, size_t(n), static_cast<float *>(buf), &mn, &mx)) {
            IMP_ArraySetRange(a, mn, mx);
            job->count++;
            *status = 0;
            return;
        }
        for (size_t at = 0; at < size_t(n); at += chunk) {
            const size_t part = std::min(chunk, size_t(n) - at);
            if (IMP_Read(fd, part, static_cast<uint8_t *>(buf) + at) != 0) {
                *status = IMP_ERR_READ;
                return;
            }
            // Once IMP_RangeOf returns false, the remaining chunks are only read and the range is
            // taken over the whole array at the end.
            if (ranged)
                ranged = IMP_RangeOf(static_cast<uint8_t *>(buf) + at, a->num_type, part / each, &mn, &mx);
        }
        if (ranged) {
            IMP_ArraySetRange(a, mn, mx);
            job->count++;
            *status = 0;
            return;
        }
    }
    if (r->byte_swap || a->num_type == NT_VAX)
        IMP_SwapArray(job);
    // Taken after any conversion. IMP_ReadColumnMajor has already computed a range, but from the
    // bytes as they stood in the file.
    IMP_ArrayMinMax(a);
    job->count++;
    *status = 0;
}

// Turns the slice text into indices in out and returns how many there are. Repeated or
// out-of-range numbers are passed on; IMP_ReadBinarySlices skips those outside the data.
int IMP_SliceList(const char *list, int plane, int len, int *out, int max, int *all)
{
    (void)plane;
    *all = 0;
    int n = 0;
    if (!list || !*list) {
        // An empty list means the first slice, or none when the axis has no length.
        if (len > 0 && max > 0)
            out[n++] = 0;
        return n;
    }
    // Only the first three characters are compared, so longer text beginning with "all" selects
    // everything too.
    if (std::strncmp(list, "all", 3) == 0) {
        *all = 1;
        for (int i = 0; i < len && n < max; ++i)
            out[n++] = i;
        return n;
    }
    int want = TXT_CountInts(list);
    // Text without a number falls back to the first slice.
    if (want == 0) {
        out[n++] = 0;
        return n;
    }
    const char *cur = list;
    for (int i = 0; i < want && n < max; ++i) {
        int v = 0;
        if (TXT_ScanInt(&cur, &v, 1) != 1)
            break;
        out[n++] = v;
    }
    return n;
}

void IMP_ReadBinarySlices(ImportJob *job, ImportRequest *r, int fd, const char *base, int *status)
{
    const int64_t X = r->x, Y = r->y, Z = r->z, s = elem_size(r->num_type);
    int plane = r->slice_plane;
    const char *list = r->slices;
    // A plane number above 2 is read as every xy slice, whatever the list says.
    if (plane > 2) {
        plane = 0;
        list = "all";
    }
    const int64_t layer = size_product(X, Y, 1, s);
    if (layer < 0 || size_product(X, Y, Z, s) < 0) {
        *status = IMP_ERR_FEWER;
        return;
    }
    // The number of slices is the length of the axis cut across: for 64 by 32 by 10 there are 10
    // xy, 32 xz or 64 yz slices.
    const int len = int(plane == 0 ? Z : plane == 1 ? Y : X);
    static const char *const suffix[] = {"_xy_%d", "_xz_%d", "_yz_%d"};
    int *idx = static_cast<int *>(std::malloc(sizeof(int) * (size_t(len) + IMP_SLICES_MAX + 1)));
    // An xy slice lies in one piece in the file and is read straight into its array; only the
    // other two planes need a layer buffer.
    uint8_t *lbuf = plane ? static_cast<uint8_t *>(alloc_bytes(layer)) : nullptr;
    *status = IMP_ERR_MEMORY;
    if (!idx || (plane && !lbuf)) {
        std::free(idx);
        std::free(lbuf);
        return;
    }
    int all = 0;
    int n = IMP_SliceList(list, plane, len, idx, len + IMP_SLICES_MAX, &all);
    *status = 0;
    for (int e = 0; e < n && *status == 0; ++e) {
        int index = idx[e];
        // Skipped without an error, and before an array is added for it.
        if (index < 0 || index >= len)
            continue;
        const int64_t cols = plane == 2 ? Y : X, rows = plane == 0 ? Y : Z;
        int64_t bytes = size_product(cols, rows, 1, s);
        if (!count_fits(cols * rows)) {
            *status = IMP_ERR_MEMORY;
            break;
        }
        if (IMP_AddArray(job) != 0) {
            *status = IMP_ERR_MEMORY;
            break;
        }
        ImportedArray *a = job->array;
        uint8_t *out = static_cast<uint8_t *>(alloc_bytes(bytes));
        if (!out) {
            *status = IMP_ERR_MEMORY;
            break;
        }
        // The array holds the buffer from here on, so the error exits below free only idx and
        // lbuf.
        a->data = out;
        a->num_type = r->num_type;
        if (plane == 0) {
            // With 4 by 3 four-byte values a layer has 48 bytes; slice 2 after a skip of 100
            // starts at 100 + 2 * 48 = 196.
            if (IMP_Seek(fd, int64_t(r->skip) + index * layer, 0) != 0 || IMP_Read(fd, size_t(layer), out) != 0) {
                *status = IMP_ERR_PAST_END;
                break;
            }
        } else {
            // Slices across the layers take a part of every layer, so the file is read again from
            // the skip position for each slice, one layer in memory at a time.
            if (IMP_Seek(fd, r->skip, 0) != 0) {
                *status = IMP_ERR_READ;
                break;
            }
            for (int64_t k = 0; k < Z; ++k) {
                IMP_Busy();
                if (IMP_Read(fd, size_t(layer), lbuf) != 0) {
                    *status = IMP_ERR_PAST_END;
                    // This leaves only the layer loop; the status test after it ends the slice
                    // loop.
                    break;
                }
                // An xz slice takes one unbroken row from each layer. A yz slice takes one value
                // from each row: with X = 4 and index 2, row 1 supplies value 1 * 4 + 2 = 6.
                if (plane == 1)
                    std::memcpy(out + k * X * s, lbuf + index * X * s, size_t(X * s));
                else
                    for (int64_t y = 0; y < Y; ++y)
                        std::memcpy(out + (k * Y + y) * s, lbuf + (y * X + index) * s, size_t(s));
            }
            if (*status != 0)
                break;
        }
        char sfx[32];
        std::snprintf(sfx, sizeof sfx, suffix[plane], index);
        // The base name is cut rather than the suffix: "_xy_12" leaves it the buffer size less 7,
        // with the end mark counted. Slices of one file thus stay distinguishable.
        std::snprintf(a->name, sizeof a->name, "%.*s%s", int(sizeof a->name - 1 - std::strlen(sfx)), base ? base : "", sfx);
        a->x = int32_t(cols);
        a->y = int32_t(rows);
        a->z = 1;
        a->ndims = 2;
        a->count = int32_t(cols * rows);
        // Counted only once the slice has been read completely.
        job->count++;
        if (r->byte_swap || a->num_type == NT_VAX)
            IMP_SwapArray(job);
        IMP_ArrayMinMax(a);
    }
    std::free(idx);
    std::free(lbuf);
}

// Converts one file value to float. The bytes are copied to b first, so p needs no alignment and
// the file buffer stays unchanged.
static float column_value(const uint8_t *p, int type, int swap)
{
    uint8_t b[8];
    switch (type) {
    case NT_INT8: return float(int8_t(p[0]));
    case NT_INT16:
    case NT_UINT16: {
        std::memcpy(b, p, 2);
        if (swap) IMP_Swap16(b);
        uint16_t u;
        std::memcpy(&u, b, 2);
        // The same bits differ by type: 0xFFFF becomes -1 when signed and 65535 when unsigned.
        return type == NT_INT16 ? float(int16_t(u)) : float(u);
    }
    case NT_INT32:
    case NT_UINT32:
    case NT_FLOAT:
    case NT_VAX: {
        std::memcpy(b, p, 4);
        // VAX values have their own conversion, and the swap flag is ignored for them.
        if (type == NT_VAX) IMP_VaxToIeee(b);
        else if (swap) IMP_Swap32(b);
        uint32_t u;
        std::memcpy(&u, b, 4);
        // A float holds whole numbers exactly only up to 16777216, so 16777217 becomes 16777216.
        if (type == NT_INT32) return float(int32_t(u));
        if (type == NT_UINT32) return float(u);
        float f;
        std::memcpy(&f, b, 4);
        return f;
    }
    case NT_DOUBLE: {
        std::memcpy(b, p, 8);
        if (swap) IMP_Swap64(b);
        double d;
        std::memcpy(&d, b, 8);
        return float(d);
    }
    default: return float(p[0]);
    }
}

void IMP_ReadBinaryColumns(ImportJob *job, ImportRequest *r, int fd, int *status)
{
    *status = IMP_ERR_MEMORY;
    const int t = r->num_type;
    // The width sets the step through the file buffer and must agree with the bytes column_value
    // reads for the same type.
    const int e = (t == 2 || t == 3) ? 2 : (t == 4 || t == 5 || t == 6 || t == 8) ? 4 : t == 7 ? 8 : 1;
    int64_t total = size_product(r->x, r->y, 1, e);
    if (total < 0 || !count_fits(r->y) || r->x > 100000) {
        *status = IMP_ERR_FEWER;
        return;
    }
    // job->column moves on with each added column, so the first is remembered here. The fill loop
    // follows next from it and needs the chain to run in the order of adding.
    ImportColumn *first = nullptr;
    for (int c = 1; c <= r->x; ++c) {
        if (IMP_AddColumn(job) != 0)
            return;
        ImportColumn *col = job->column;
        if (!first)
            first = col;
        col->values = static_cast<float *>(std::malloc(sizeof(float) * size_t(r->y)));
        // The status still says out of memory from the top of the function. Columns added so far
        // stay in the job.
        if (!col->values)
            return;
        col->rows = r->y;
        std::snprintf(col->title, sizeof col->title, "Column%3d", c);
    }
    // The count is 16 bits wide: 40000 columns are reported as 32767, though all of them are
    // created and filled.
    job->count = int16_t(r->x > 32767 ? 32767 : r->x);
    uint8_t *buf = static_cast<uint8_t *>(alloc_bytes(total));
    if (!buf)
        return;
    if (IMP_Read(fd, size_t(total), buf) != 0) {
        std::free(buf);
        *status = IMP_ERR_READ;
        return;
    }
    int c = 0;
    for (ImportColumn *col = first; col; col = col->next, ++c) {
        IMP_Busy();
        // The file holds whole records, one value per column. With 3 columns of 4 bytes, record 2
        // of column 1 is at (2 * 3 + 1) * 4 = 28.
        for (int64_t rec = 0; rec < r->y; ++rec)
            col->values[rec] = column_value(buf + (rec * r->x + c) * e, t, r->byte_swap);
        IMP_ColumnMinMax(col);
        // A positive minimum gives a lower display limit of 0; others are rounded down to a
        // multiple of ten, so -23 gives -30.
        col->display_min = col->min > 0 ? 0.0f : std::floor(col->min * 0.1f) * 10.0f;
    }
    std::free(buf);
    *status = 0;
}

int IMP_ReadBinary(ImportJob *job, ImportRequest *r)
{
    ReadFile f;
    int status = f.open(job->path);
    if (status == 0) {
        // The request keeps the length in 32 bits, so larger files count as 2147483647 bytes.
        r->length = f.length > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(f.length);
        // Seeking beyond the end of a file is normally no error, so skip is also compared with the
        // real length.
        if (r->skip < 0 || IMP_Seek(f.fd, r->skip, 0) != 0 || r->skip > f.length)
            status = IMP_ERR_PAST_END;
    }
    // The size is checked before the job is changed, whichever layout follows.
    if (status == 0)
        IMP_CheckSize(r, &status);
    if (status == 0) {
        job->file_type = r->file_type;
        job->count = 0;
        if (r->file_type == IMP_TYPE_BIN_MATRIX) {
            // Slices need both a 3-D request and the wish for slices; otherwise the matrix is read
            // whole.
            if (r->is_3d && r->slices_wanted)
                IMP_ReadBinarySlices(job, r, f.fd, r->path, &status);
            else
                IMP_ReadBinaryMatrix(job, r, f.fd, &status);
        } else if (r->file_type == IMP_TYPE_BIN_COLUMNS) {
            IMP_ReadBinaryColumns(job, r, f.fd, &status);
        } else {
            status = IMP_ERR_FORMAT;
        }
    }
    // Success and failure both pass here, so the file is closed before an error is reported.
    f.close();
    if (status != 0)
        return IMP_Report(job, status, job->path);
    return 0;
}
