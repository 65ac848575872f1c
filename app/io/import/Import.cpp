/*
 * Gives the importers their common ground: messages, file access, jobs with their lists, value
 * ranges, conversions and byte order. IMP_OpenJob tests a path and makes the job, to which
 * IMP_AddArray and IMP_AddColumn append. The job points to the newest node of each list, and that
 * node's first leads back to the head, from which lookups and IMP_FreeJob start. In-place
 * conversions swap an array's data block and then refresh its ranges. Boxes go through the one
 * shared g_host, so IMP_SetHost has to run before a message that should reach the host's own box.
 */
#include "io/import/Import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/File.h"
#include "core/base/Num.h"
#include "core/feedback/PROG.h"
#include "core/prefs/FilePath.h"

// ---- Code tables -----------------------------------------------------------

const char *IMP_NumberTypeName(int type)
{
    static const char *const names[] = {"Signed Byte", "Unsigned Byte", "Signed Short", "Unsigned Short",
                                        "Signed Long", "Unsigned Long", "Float",        "Double",
                                        "VAX Float"};
    // Names exist for types 0 to 8, fewer than IMP_TypeSize knows, so a type with a size can still
    // give null here.
    return (type >= 0 && type <= 8) ? names[type] : nullptr;
}

int IMP_TypeSize(int type)
{
    static const int sizes[] = {1, 1, 2, 2, 4, 4, 4, 8, 4, 3, 3, 1};
    // Size 0 marks an unknown type, and IMP_ArrayToFloat refuses such an array by it.
    return (type >= 0 && type <= 11) ? sizes[type] : 0;
}

const char *IMP_DelimiterName(int kind)
{
    static const char *const names[] = {"Tab Only",         "Space Only",        "Comma Only",
                                        "Tabs and Spaces",  "Tabs and Commas",   "Commas and Spaces",
                                        "Tabs, Commas, and Spaces", "Fixed Field"};
    return (kind >= 0 && kind <= 7) ? names[kind] : nullptr;
}

// The text of a status code (IMPORT_ERROR_LIST); null for a code without one.
static const char *error_format(int code)
{
    // The list macro expands to one case per status, which keeps each code beside its text in a
    // single table.
    switch (code) {
#define IMPORT_ERROR_CASE(name, value, text) \
    case value: return text;
        IMPORT_ERROR_LIST(IMPORT_ERROR_CASE)
#undef IMPORT_ERROR_CASE
    default: return nullptr;
    }
}

void IMP_ErrorText(int code, const char *path, char *out, size_t size)
{
    if (!out || size == 0)
        return;
    // Emptied before the early return, so a code without a message leaves "" and not old text.
    out[0] = 0;
    if (!path)
        path = "";
    if (code == IMP_OK || code == IMP_ERR_SHOWN)
        return;
    const char *fmt = error_format(code);
    if (fmt)
        std::snprintf(out, size, fmt, path);
    else
        std::snprintf(out, size, "Unknown import error: %d, %s\n", code, path);
}

// ---- Host ------------------------------------------------------------------

static ImportHost g_host;

void IMP_SetHost(const ImportHost *host)
{
    // The record is copied, so the caller's own may go away afterwards; null clears the callbacks
    // and brings back the defaults.
    if (host)
        g_host = *host;
    else
        g_host = ImportHost{};
}

const ImportHost *IMP_Host(void) { return &g_host; }

static int show_box(HWND owner, const char *text, const char *caption, unsigned style)
{
    // Without a box callback the text goes to stderr and the answer is 1, so nothing waits for a
    // user.
    if (g_host.box)
        return g_host.box(owner, text, caption, style);
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return 1;
}

static HWND frame_window(void) { return g_host.frame ? g_host.frame() : nullptr; }

void IMP_ErrorMessage(int code, const char *path, HWND owner)
{
    if (code == IMP_OK || code == IMP_ERR_SHOWN)
        return;
    char text[IMP_PATH_MAX + 160];
    IMP_ErrorText(code, path, text, sizeof text);
    show_box(owner, text, "File Import", IMP_MB_ICONWARNING);
}

// Returns -1 for whatever code it gets, so a reader can report and fail in one statement. With
// IMP_ERR_SHOWN no second box appears, but the result is still -1.
int IMP_Report(const ImportJob *job, int code, const char *path)
{
    IMP_ErrorMessage(code, path, job ? job->owner : frame_window());
    return -1;
}

void IMP_InfoBox(const ImportJob *job, const char *text)
{
    show_box(job ? job->owner : frame_window(), text ? text : "", "File Import", IMP_MB_ICONINFO);
}

void IMP_ErrorBox(const ImportJob *job, const char *text)
{
    show_box(job ? job->owner : frame_window(), text ? text : "", "File Import", IMP_MB_ICONERROR);
}

void IMP_OpenErrorBox(const ImportRequest *request, const char *text)
{
    show_box(request ? request->owner : frame_window(), text ? text : "", "File Import", IMP_MB_ICONERROR);
}

void IMP_Message(const char *text) { show_box(nullptr, text ? text : "", "Message", 0); }

// Trace texts are discarded.
void IMP_Trace(const ImportJob *, const char *) {}

int IMP_Busy(void) { return g_host.busy ? g_host.busy() : PROG_BeginWorking(); }

// ---- Files -----------------------------------------------------------------

static int native_path(const char *path, char *out, size_t size)
{
    return path && FILE_NativePath(path, out, size) == 1;
}

// On 0 the caller owns the descriptor and closes it with IMP_Close; on 1 nothing stays open and
// *descriptor is unchanged.
int IMP_Open(const char *path, int *descriptor)
{
    char native[IMP_PATH_MAX * 4];
    if (!descriptor || !native_path(path, native, sizeof native))
        return 1;
    int fd = ::open(native, O_RDONLY);
    if (fd < 0)
        return 1;
    struct stat st;
    // Opening a folder for reading can succeed, so the type is checked on the open descriptor,
    // which cannot come to mean another file in between.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {   // folders and devices are no files
        ::close(fd);
        return 1;
    }
    *descriptor = fd;
    return 0;
}

// Empties a file that already exists. Returns a descriptor the caller must close, or -1.
int IMP_Create(const char *path)
{
    char native[IMP_PATH_MAX * 4];
    if (!native_path(path, native, sizeof native))
        return -1;
    return ::open(native, O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

// Returns 0 when all n bytes came, else minus the number missing: 100 asked and 60 read gives -40.
// The loop is needed because read may deliver less than asked before the end of the file.
int IMP_Read(int descriptor, size_t n, void *buffer)
{
    size_t done = 0;
    char *p = static_cast<char *>(buffer);
    while (done < n) {
        ssize_t r = ::read(descriptor, p + done, n - done);
        // End of file and a read error both stop here and look the same to the caller, as missing
        // bytes.
        if (r <= 0)
            break;
        done += static_cast<size_t>(r);
    }
    if (done == n)
        return 0;
    size_t short_by = n - done;
    // A shortage too large for an int is reported as -2147483647, so the result stays negative.
    return short_by > 0x7FFFFFFF ? INT32_MIN + 1 : -static_cast<int>(short_by);
}

// Uses the result convention of IMP_Read: 0 when complete, else minus the bytes not written.
int IMP_Write(int descriptor, size_t n, const void *buffer)
{
    size_t done = 0;
    const char *p = static_cast<const char *>(buffer);
    while (done < n) {
        ssize_t r = ::write(descriptor, p + done, n - done);
        if (r <= 0)
            break;
        done += static_cast<size_t>(r);
    }
    if (done == n)
        return 0;
    size_t short_by = n - done;
    return short_by > 0x7FFFFFFF ? INT32_MIN + 1 : -static_cast<int>(short_by);
}

int IMP_Seek(int descriptor, int64_t offset, int origin)
{
    // Any origin other than 1 or 2 counts from the start of the file.
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    // Seeking past the end succeeds too, so 0 does not prove that data lies there; the next read
    // shows it.
    return ::lseek(descriptor, static_cast<off_t>(offset), whence) < 0 ? 1 : 0;
}

int IMP_Tell(int descriptor, ImportRecord *record)
{
    off_t at = ::lseek(descriptor, 0, SEEK_CUR);
    // The record keeps its offset in 32 bits, so a position beyond 4294967295 fails here and is
    // not cut short.
    if (at < 0 || !record || at > static_cast<off_t>(UINT32_MAX))
        return 1;
    record->offset = static_cast<uint32_t>(at);
    return 0;
}

int IMP_Length(int descriptor, int64_t *length)
{
    // Asking for the status leaves the read position where it is, unlike a seek to the end.
    struct stat st;
    if (!length || fstat(descriptor, &st) != 0)
        return -1;
    *length = static_cast<int64_t>(st.st_size);
    return 0;
}

int IMP_Close(int descriptor) { return ::close(descriptor) == 0 ? 0 : 1; }

int IMP_Delete(const char *path)
{
    char native[IMP_PATH_MAX * 4];
    if (!native_path(path, native, sizeof native))
        return 1;
    return ::unlink(native) == 0 ? 0 : 1;
}

// ---- Jobs and lists --------------------------------------------------------

ImportJob *IMP_NewJob(void)
{
    // Zeroed memory matters: IMP_FreeJob relies on null for each list, text or scan that was not
    // set.
    ImportJob *job = static_cast<ImportJob *>(std::calloc(1, sizeof(ImportJob)));
    if (!job)
        return nullptr;
    job->records = static_cast<ImportRecord *>(std::calloc(IMP_RECORDS_MAX, sizeof(ImportRecord)));
    if (!job->records) {
        std::free(job);
        return nullptr;
    }
    return job;
}

ImportJob *IMP_OpenJob(const ImportRequest *request)
{
    const char *base = request ? IMP_BaseName(request->path) : nullptr;
    // A null request ends here as well, so the lines below may use request freely.
    if (!base || !*base) {
        IMP_OpenErrorBox(request, "The specified filename is not valid.");
        return nullptr;
    }
    int fd;
    if (IMP_Open(request->path, &fd) != 0) {
        IMP_OpenErrorBox(request, "Unable to open the specified file.");
        return nullptr;
    }
    // The open was a probe for an early message; the job keeps the path and no descriptor, so
    // readers open the file again.
    IMP_Close(fd);
    ImportJob *job = IMP_NewJob();
    if (!job) {
        IMP_OpenErrorBox(request, "Insufficient memory to perform file import.");
        return nullptr;
    }
    std::snprintf(job->path, sizeof job->path, "%s", request->path);
    job->file_type = request->file_type;
    job->owner = request->owner;
    return job;
}

// Frees the blocks an array owns but not the node itself. The pointers are cleared, so a second
// call frees nothing twice.
void IMP_FreeArrayData(ImportedArray *a)
{
    if (!a)
        return;
    std::free(a->data);
    a->data = nullptr;
    for (auto &ax : a->axis) {
        std::free(ax.scale);
        ax.scale = nullptr;
    }
    std::free(a->notes);
    a->notes = nullptr;
    std::free(a->palette);
    a->palette = nullptr;
}

void IMP_FreeJob(ImportJob *job)
{
    if (!job)
        return;
    // The job points to the newest array, so the walk has to start from first or the earlier ones
    // would leak.
    ImportedArray *a = job->array ? job->array->first : nullptr;
    while (a) {
        // The link must be read before its node is freed.
        ImportedArray *next = a->next;
        IMP_FreeArrayData(a);
        std::free(a);
        a = next;
    }
    ImportColumn *c = job->column ? job->column->first : nullptr;
    while (c) {
        ImportColumn *next = c->next;
        std::free(c->values);
        std::free(c->row_texts);
        std::free(c);
        c = next;
    }
    std::free(job->records);
    std::free(job->text);
    // free_scan releases what the scan holds, so it has to run before the scan's own block goes.
    if (job->scan && job->free_scan)
        job->free_scan(job->scan);
    std::free(job->scan);
    std::free(job);
}

// Sets an inverted range, smallest above largest, so that the first ordinary value compared
// replaces both ends.
static void reset_range(float *min, float *max, float *dmin, float *dmax)
{
    *min = FLT_MAX;
    *max = -FLT_MAX;
    *dmin = FLT_MAX;
    *dmax = -FLT_MAX;
}

// Appends an array and makes it current. job->count is not raised here, and IMP_NthArray refuses
// numbers above it, so the caller must keep the count.
int IMP_AddArray(ImportJob *job)
{
    if (!job)
        return -1;
    ImportedArray *a = static_cast<ImportedArray *>(std::calloc(1, sizeof(ImportedArray)));
    if (!a)
        return -1;
    a->num_type = NT_UINT8;
    // With sizes of 1, an array that is given just x and y still counts as one layer.
    a->x = a->y = a->z = 1;
    reset_range(&a->data_min, &a->data_max, &a->display_min, &a->display_max);
    for (auto &ax : a->axis)
        reset_range(&ax.min, &ax.max, &ax.display_min, &ax.display_max);
    // The head is taken from the old last node before the job moves on to the new one; this keeps
    // first correct in each node.
    if (job->array) {
        a->first = job->array->first;
        job->array->next = a;
    } else {
        a->first = a;
    }
    job->array = a;
    return 0;
}

// Works as IMP_AddArray does, on the job's column list, and also leaves job->count to the caller.
int IMP_AddColumn(ImportJob *job)
{
    if (!job)
        return -1;
    ImportColumn *c = static_cast<ImportColumn *>(std::calloc(1, sizeof(ImportColumn)));
    if (!c)
        return -1;
    reset_range(&c->min, &c->max, &c->display_min, &c->display_max);
    if (job->column) {
        c->first = job->column->first;
        job->column->next = c;
    } else {
        c->first = c;
    }
    job->column = c;
    return 0;
}

ImportedArray *IMP_NthArray(const ImportJob *job, int n)
{
    if (!job || n < 1 || n > job->count || !job->array)
        return nullptr;
    // Follows n - 1 links from the head, so 3 takes two steps. If the count exceeds the list's
    // length, the walk ends in null.
    ImportedArray *a = job->array->first;
    while (a && --n > 0)
        a = a->next;
    return a;
}

ImportColumn *IMP_NthColumn(const ImportJob *job, int n)
{
    if (!job || n < 1 || n > job->count || !job->column)
        return nullptr;
    ImportColumn *c = job->column->first;
    while (c && --n > 0)
        c = c->next;
    return c;
}

void IMP_ArrayName(const ImportedArray *array, char *out)
{
    if (!out)
        return;
    if (!array)
        out[0] = 0;
    else
        std::snprintf(out, IMP_NAME_MAX, "%s", array->name);
}

// The array still owns the returned notes, so they must not be freed and they end with the job.
char *IMP_CurrentNotes(const ImportJob *job) { return job && job->array ? job->array->notes : nullptr; }
uint8_t *IMP_CurrentPalette(const ImportJob *job) { return job && job->array ? job->array->palette : nullptr; }

// Returns 1 on success and 0 for bad sizes or lack of memory. The data is float-sized and not
// cleared, while scales start at zero; num_type is not touched, so the caller must set it to
// match.
int IMP_AllocArrayData(ImportedArray *a, int scales)
{
    if (!a || a->x < 1 || a->y < 1 || a->z < 1)
        return 0;
    int64_t xy = static_cast<int64_t>(a->x) * a->y;
    // The layer is checked before z is multiplied in, which keeps the 64-bit product from
    // overflowing. 50000 by 50000 is already refused.
    if (xy > INT32_MAX || xy * a->z > INT32_MAX)
        return 0;
    int64_t n = xy * a->z;
    float *data = static_cast<float *>(std::malloc(static_cast<size_t>(n) * sizeof(float)));
    float *sx = nullptr, *sy = nullptr, *sz = nullptr;
    bool ok = data != nullptr;
    if (ok && scales) {
        sx = static_cast<float *>(std::calloc(static_cast<size_t>(a->x), sizeof(float)));
        sy = static_cast<float *>(std::calloc(static_cast<size_t>(a->y), sizeof(float)));
        // A single layer gets no z scale, and an old one is dropped below.
        if (a->z >= 2)
            sz = static_cast<float *>(std::calloc(static_cast<size_t>(a->z), sizeof(float)));
        ok = sx && sy && (a->z < 2 || sz);
    }
    if (!ok) {
        std::free(data);
        std::free(sx);
        std::free(sy);
        std::free(sz);
        return 0;
    }
    // Old blocks are freed after all the new ones exist, so a failed allocation leaves the array
    // as it was.
    std::free(a->data);
    a->data = data;
    a->count = static_cast<int32_t>(n);
    if (scales) {
        std::free(a->axis[0].scale);
        std::free(a->axis[1].scale);
        std::free(a->axis[2].scale);
        a->axis[0].scale = sx;
        a->axis[1].scale = sy;
        a->axis[2].scale = sz;
    }
    return 1;
}

// ---- Statistics ------------------------------------------------------------

// Element i of data of the given type as a double (NaN for unknown types).
static double element(const void *data, int type, size_t i)
{
    switch (type) {
    case NT_INT8: return static_cast<const int8_t *>(data)[i];
    case NT_UINT8:
    case NT_UINT8_ALT: return static_cast<const uint8_t *>(data)[i];
    // Copying the bytes out avoids any demand on the alignment of data.
    case NT_INT16: { int16_t v; std::memcpy(&v, static_cast<const char *>(data) + 2 * i, 2); return v; }
    case NT_UINT16: { uint16_t v; std::memcpy(&v, static_cast<const char *>(data) + 2 * i, 2); return v; }
    case NT_INT32: { int32_t v; std::memcpy(&v, static_cast<const char *>(data) + 4 * i, 4); return v; }
    case NT_UINT32: { uint32_t v; std::memcpy(&v, static_cast<const char *>(data) + 4 * i, 4); return v; }
    case NT_FLOAT:
    // The bits are read as an IEEE float, so VAX values make sense here after IMP_VaxToIeee has
    // changed them.
    case NT_VAX: { float v; std::memcpy(&v, static_cast<const char *>(data) + 4 * i, 4); return v; }
    case NT_DOUBLE: { double v; std::memcpy(&v, static_cast<const char *>(data) + 8 * i, 8); return v; }
    default: return NAN;
    }
}

// The range of n values of type T (NaN passes both comparisons as false,
// so it is skipped without a test and the loop vectorises).
template <typename T> static void range_typed(const void *data, size_t n, float *min, float *max)
{
    const T *v = static_cast<const T *>(data);
    enum { LANES = 16 };
    // Sixteen independent running ranges, each starting from the caller's. *min and *max must
    // therefore be set beforehand, and the call can widen but not narrow them.
    float mn[LANES], mx[LANES];
    for (int k = 0; k < LANES; ++k) {
        mn[k] = *min;
        mx[k] = *max;
    }
    size_t i = 0;
    for (; i + LANES <= n; i += LANES)
        for (int k = 0; k < LANES; ++k) {
            // Comparison is in float, so wide integers and doubles are rounded first: 16777217
            // counts as 16777216.
            const float x = static_cast<float>(v[i + k]);
            mn[k] = x < mn[k] ? x : mn[k];
            mx[k] = x > mx[k] ? x : mx[k];
        }
    // The rest that fills no block goes through lane 0; of 35 values, 32 go in blocks and 3 come
    // here.
    for (; i < n; ++i) {
        const float x = static_cast<float>(v[i]);
        mn[0] = x < mn[0] ? x : mn[0];
        mx[0] = x > mx[0] ? x : mx[0];
    }
    for (int k = 0; k < LANES; ++k) {
        *min = mn[k] < *min ? mn[k] : *min;
        *max = mx[k] > *max ? mx[k] : *max;
    }
}

// Floats, the common case of large files: the range (and, with out, a copy
// made in the same pass) in four vector registers; MINPS and MAXPS give
// their second operand when the first is NaN, the same choice as the
// comparisons above.
static void range_floats(const float *v, float *out, size_t n, float *min, float *max)
{
    size_t i = 0;
    float lo = *min, hi = *max;
#ifdef __SSE2__
    __m128 mn[4], mx[4];
    for (int k = 0; k < 4; ++k) {
        mn[k] = _mm_set1_ps(lo);
        mx[k] = _mm_set1_ps(hi);
    }
    for (; i + 16 <= n; i += 16)
        for (int k = 0; k < 4; ++k) {
            // Unaligned loads and stores let both buffers start at any float.
            const __m128 x = _mm_loadu_ps(v + i + 4 * k);
            if (out)
                _mm_storeu_ps(out + i + 4 * k, x);
            // The operand order matters: with x second, a NaN would replace the running range.
            mn[k] = _mm_min_ps(x, mn[k]);
            mx[k] = _mm_max_ps(x, mx[k]);
        }
    float l[16], h[16];
    for (int k = 0; k < 4; ++k) {
        _mm_storeu_ps(l + 4 * k, mn[k]);
        _mm_storeu_ps(h + 4 * k, mx[k]);
    }
    for (int k = 0; k < 16; ++k) {
        lo = l[k] < lo ? l[k] : lo;
        hi = h[k] > hi ? h[k] : hi;
    }
#endif
    // Takes the last values after the blocks, or all of them from 0 when SSE2 is not built in.
    for (; i < n; ++i) {
        if (out)
            out[i] = v[i];
        lo = v[i] < lo ? v[i] : lo;
        hi = v[i] > hi ? v[i] : hi;
    }
    *min = lo;
    *max = hi;
}

// Must stand before range_of and range_by_type, because a specialisation has to be declared before
// a use that would instantiate the general template.
template <> void range_typed<float>(const void *data, size_t n, float *min, float *max)
{
    range_floats(static_cast<const float *>(data), nullptr, n, min, max);
}

// Widens the range passed in, so a fresh one starts at FLT_MAX and -FLT_MAX; with n of 0 it stays
// unchanged.
void IMP_CopyRange(float *out, const float *in, size_t n, float *min, float *max)
{
    range_floats(in, out, n, min, max);
}

static void range_of(const float *v, size_t n, float *min, float *max) { range_typed<float>(v, n, min, max); }

// Typed range of an array's elements; false for a type without one.
static bool range_by_type(const void *data, int type, size_t n, float *mn, float *mx)
{
    switch (type) {
    case NT_INT8: range_typed<int8_t>(data, n, mn, mx); return true;
    case NT_UINT8:
    case NT_UINT8_ALT: range_typed<uint8_t>(data, n, mn, mx); return true;
    case NT_INT16: range_typed<int16_t>(data, n, mn, mx); return true;
    case NT_UINT16: range_typed<uint16_t>(data, n, mn, mx); return true;
    case NT_INT32: range_typed<int32_t>(data, n, mn, mx); return true;
    case NT_UINT32: range_typed<uint32_t>(data, n, mn, mx); return true;
    case NT_FLOAT: range_typed<float>(data, n, mn, mx); return true;
    case NT_DOUBLE: range_typed<double>(data, n, mn, mx); return true;
    // VAX floats and both RGB layouts have no case and end here, with mn and mx untouched.
    default: return false;
    }
}

template <typename T> static void to_float_typed(const void *data, size_t n, float *out)
{
    const T *v = static_cast<const T *>(data);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<float>(v[i]);
}

bool IMP_RangeOf(const void *data, int type, size_t n, float *min, float *max)
{
    return data && range_by_type(data, type, n, min, max);
}

void IMP_ArrayMinMax(ImportedArray *a)
{
    // Colour bytes are no measured values, so they get no range here; IMP_ArrayToBytes sets one
    // when it turns them into indices.
    if (!a || !a->data || a->num_type == NT_RGB || a->num_type == NT_RGB_PLANES)
        return;
    // An array that is empty, all NaN or of a type without a range stores this inverted pair,
    // which readers of the range must expect.
    float mn = FLT_MAX, mx = -FLT_MAX;
    if (a->count > 0)
        range_by_type(a->data, a->num_type, static_cast<size_t>(a->count), &mn, &mx);
    IMP_ArraySetRange(a, mn, mx);
}

void IMP_ArraySetRange(ImportedArray *a, float mn, float mx)
{
    if (!a || !a->data || a->num_type == NT_RGB || a->num_type == NT_RGB_PLANES)
        return;
    // The display range is reset along with the data range, so a display range chosen earlier is
    // lost.
    a->data_min = a->display_min = mn;
    a->data_max = a->display_max = mx;
    // Scale k must hold len[k] floats, as IMP_AllocArrayData makes it; raising x, y or z without a
    // new scale would read past its end.
    const int32_t len[3] = {a->x, a->y, a->z};
    for (int k = 0; k < 3; ++k) {
        ImportAxis &ax = a->axis[k];
        if (!ax.scale)
            continue;
        float smin = FLT_MAX, smax = -FLT_MAX;
        range_of(ax.scale, static_cast<size_t>(len[k] > 0 ? len[k] : 0), &smin, &smax);
        ax.min = ax.display_min = smin;
        ax.max = ax.display_max = smax;
    }
}

void IMP_ColumnMinMax(ImportColumn *c)
{
    if (!c || !c->values)
        return;
    float mn = FLT_MAX, mx = -FLT_MAX;
    // A negative row count is treated as no rows, since the cast to size_t would make it huge.
    range_of(c->values, static_cast<size_t>(c->rows > 0 ? c->rows : 0), &mn, &mx);
    c->min = c->display_min = mn;
    c->max = c->display_max = mx;
}

// Parses column numbers out of free text and derives one shift from their joint display range. A
// column listed twice counts twice, and numbers without a column are passed over.
int IMP_ColumnsLogShift(const ImportJob *job, const char *columns, float *shift, int *count)
{
    float mn = 1e35f, mx = -1e35f;
    int used = 0;
    const char *p = columns ? columns : "";
    while (*p) {
        char *end;
        long n = std::strtol(p, &end, 10);
        // When no number starts here, one character is skipped, so any other text acts as a
        // separator.
        if (end == p) { ++p; continue; }
        p = end;
        // Tested while still a long, before the cast to int could turn a large number into a valid
        // one.
        if (n < 1 || n > INT32_MAX)
            continue;
        ImportColumn *c = IMP_NthColumn(job, static_cast<int>(n));
        if (!c)
            continue;
        ++used;
        if (c->display_min < mn) mn = c->display_min;
        if (c->display_max > mx) mx = c->display_max;
    }
    float s = 0;
    if (used > 0) {
        if (mn > 0) {
            s = -1;
        } else {
            // The magnitude comes from the minimum lowered by a tenth of the span. For -5 to 95
            // that is -15, whose log10 of about 1.18 rounds up to 2, so the shift is 1 - 100 =
            // -99.
            double p10 = std::log10(std::fabs(mn - 0.1 * (mx - mn)));
            // Written as a negation so that NaN is caught along with zero and negative logs; for 0
            // to 1 the power becomes 1 and the shift -9.
            if (!(p10 > 0))
                p10 = 1;
            s = static_cast<float>(1 - std::pow(10.0, std::ceil(p10)));
        }
    }
    if (shift) *shift = s;
    if (count) *count = used;
    return used;
}

// ---- Conversions -----------------------------------------------------------

int IMP_RgbToCube(int x, int y, const uint8_t *rgb, uint8_t *out, uint8_t **palette, int interleaved)
{
    if (!palette)
        return -1;
    // A palette passed in is overwritten and must hold 768 bytes, three for each of 256 entries; a
    // null one is allocated and then belongs to the caller.
    if (!*palette) {
        *palette = static_cast<uint8_t *>(std::malloc(768));
        if (!*palette)
            return -1;
    }
    uint8_t *pal = *palette;
    auto set = [pal](int i, int r, int g, int b) {
        pal[3 * i] = static_cast<uint8_t>(r);
        pal[3 * i + 1] = static_cast<uint8_t>(g);
        pal[3 * i + 2] = static_cast<uint8_t>(b);
    };
    set(0, 255, 255, 255);
    set(1, 0, 0, 0);
    // 6 reds, 7 greens and 6 blues make 252 colours in entries 2 to 253, between the white and
    // black pairs at both ends.
    int i = 2;
    for (int r = 0; r <= 5; ++r)
        for (int g = 0; g <= 6; ++g)
            for (int b = 0; b <= 5; ++b)
                set(i++, r * 255 / 5, g * 255 / 6, b * 255 / 5);
    set(254, 255, 255, 255);
    set(255, 0, 0, 0);
    // Without pixels or an output the call still succeeds, having filled the palette.
    if (!rgb || !out || x < 1 || y < 1)
        return 0;
    size_t n = static_cast<size_t>(x) * static_cast<size_t>(y);
    for (size_t k = 0; k < n; ++k) {
        int r, g, b;
        if (interleaved) {
            r = rgb[3 * k]; g = rgb[3 * k + 1]; b = rgb[3 * k + 2];
        } else {
            // Planar data holds all n reds, then the greens, then the blues.
            r = rgb[k]; g = rgb[n + k]; b = rgb[2 * n + k];
        }
        // The steps 42 and 6 must match the loop order that filled the palette. Black gives 2,
        // white 2 + 210 + 36 + 5 = 253, and pure green 38.
        out[k] = static_cast<uint8_t>(2 + 42 * (r * 5 / 255) + 6 * (g * 6 / 255) + (b * 5 / 255));
    }
    return 0;
}

// Replaces the array's data by buffer (of the new type) and recomputes
// the ranges.
static void replace_data(ImportedArray *a, void *buffer, int type)
{
    // Takes ownership of buffer and frees the old data, so the caller must have finished reading
    // it. count stays, so buffer must hold that many elements.
    std::free(a->data);
    a->data = buffer;
    a->num_type = type;
    IMP_ArrayMinMax(a);
}

// With out, the bytes go there and the array keeps its data; with null, a new block replaces the
// data and the type becomes NT_UINT8.
void IMP_ArrayToBytes(ImportedArray *a, uint8_t *out, float low, float high, int clamp)
{
    if (!a || !a->data)
        return;
    size_t n = static_cast<size_t>(a->count > 0 ? a->count : 0);
    // Data that is already bytes is passed on as it is, without regard to low, high or clamp.
    if (a->num_type == NT_UINT8 || a->num_type == NT_UINT8_ALT) {
        if (out)
            std::memcpy(out, a->data, n);
        return;
    }
    // At least one byte is asked for, because malloc(0) may return null and would look like a
    // failure.
    uint8_t *bytes = out ? out : static_cast<uint8_t *>(std::malloc(n ? n : 1));
    if (!bytes)
        return;
    if (a->num_type == NT_RGB || a->num_type == NT_RGB_PLANES) {
        // count is the number of pixels: x * y of the picture.
        if (IMP_RgbToCube(static_cast<int>(n), 1, static_cast<const uint8_t *>(a->data), bytes, &a->palette,
                          a->num_type == NT_RGB) != 0 || !a->palette) {
            if (!out)
                std::free(bytes);
            return;
        }
        if (!out) {
            replace_data(a, bytes, NT_UINT8);
        }
        // Set after replace_data, which would otherwise leave the range of the indices present in
        // place of the whole cube's.
        a->data_min = a->display_min = 2.0f;
        a->data_max = a->display_max = 253.0f;
        return;
    }
    // Maps low to 1 and high to 254. For 0 to 506 the factor is 0.5 and the offset 1, so 506 gives
    // 254.
    float d = 253.0f / (high - low);
    // Equal bounds divide by zero and end here, in clamp mode too, with the array's data
    // unchanged.
    if (!std::isfinite(d)) {
        if (!out)
            std::free(bytes);
        return;
    }
    float offset = 1.0f - low * d;
    for (size_t i = 0; i < n; ++i) {
        float v = static_cast<float>(element(a->data, a->num_type, i));
        // Clamping takes the value itself, unscaled, and cuts it to 0 to 255. The other branch
        // scales and keeps the low byte, so a result of 300 wraps to 44.
        if (clamp) {
            bytes[i] = v < 0 ? 0 : v > 255 ? 255 : static_cast<uint8_t>(float_to_int_sat(v));
        } else {
            bytes[i] = static_cast<uint8_t>(float_to_int_sat(d * v + offset) & 0xFF);
        }
    }
    if (!out)
        replace_data(a, bytes, NT_UINT8);
}

void IMP_ArrayToFloat(ImportedArray *a, float *out)
{
    if (!a || !a->data)
        return;
    size_t n = static_cast<size_t>(a->count > 0 ? a->count : 0);
    if (a->num_type == NT_FLOAT) {
        if (out)
            std::memcpy(out, a->data, n * sizeof(float));
        return;
    }
    if (a->num_type == NT_RGB || a->num_type == NT_RGB_PLANES) {
        // Colours first become palette indices inside the array, even when out is given; the
        // floats are then those indices.
        IMP_ArrayToBytes(a, nullptr, 1.0f, 254.0f, 0);
        // A failed conversion leaves the RGB type in place, which this test detects.
        if (!a->palette || a->num_type != NT_UINT8)
            return;
    }
    // VAX floats are refused, since a plain copy would give wrong numbers; IMP_VaxToIeee handles
    // their layout.
    if (IMP_TypeSize(a->num_type) == 0 || a->num_type == NT_VAX)
        return;
    float *f = out ? out : static_cast<float *>(std::malloc((n ? n : 1) * sizeof(float)));
    if (!f)
        return;
    switch (a->num_type) {
    case NT_INT8: to_float_typed<int8_t>(a->data, n, f); break;
    case NT_UINT8:
    case NT_UINT8_ALT: to_float_typed<uint8_t>(a->data, n, f); break;
    case NT_INT16: to_float_typed<int16_t>(a->data, n, f); break;
    case NT_UINT16: to_float_typed<uint16_t>(a->data, n, f); break;
    case NT_INT32: to_float_typed<int32_t>(a->data, n, f); break;
    case NT_UINT32: to_float_typed<uint32_t>(a->data, n, f); break;
    case NT_DOUBLE: to_float_typed<double>(a->data, n, f); break;
    default:
        for (size_t i = 0; i < n; ++i)
            f[i] = static_cast<float>(element(a->data, a->num_type, i));
        break;
    }
    if (!out)
        replace_data(a, f, NT_FLOAT);
}

// ---- Byte order ------------------------------------------------------------

void IMP_Swap16(void *value)
{
    uint8_t *p = static_cast<uint8_t *>(value);
    uint8_t t = p[0];
    p[0] = p[1];
    p[1] = t;
}

void IMP_Swap32(void *value)
{
    uint8_t *p = static_cast<uint8_t *>(value);
    // Swaps the outer pair, then the inner: bytes 0 1 2 3 become 3 2 1 0.
    for (int i = 0; i < 2; ++i) {
        uint8_t t = p[i];
        p[i] = p[3 - i];
        p[3 - i] = t;
    }
}

void IMP_Swap64(void *value)
{
    uint8_t *p = static_cast<uint8_t *>(value);
    for (int i = 0; i < 4; ++i) {
        uint8_t t = p[i];
        p[i] = p[7 - i];
        p[7 - i] = t;
    }
}

// n counts values, not bytes, here and in the 32-bit form.
void IMP_Swap16Array(void *values, size_t n)
{
    uint8_t *p = static_cast<uint8_t *>(values);
    for (size_t i = 0; i < n; ++i)
        IMP_Swap16(p + 2 * i);
}

void IMP_Swap32Array(void *values, size_t n)
{
    uint8_t *p = static_cast<uint8_t *>(values);
    for (size_t i = 0; i < n; ++i)
        IMP_Swap32(p + 4 * i);
}

// Swaps 16-bit and 32-bit integers; arrays of other types, floats and doubles included, come back
// unchanged.
void IMP_SwapByType(ImportedArray *a)
{
    if (!a || !a->data || a->count < 1)
        return;
    if (a->num_type == NT_INT16 || a->num_type == NT_UINT16)
        IMP_Swap16Array(a->data, static_cast<size_t>(a->count));
    else if (a->num_type == NT_INT32 || a->num_type == NT_UINT32)
        IMP_Swap32Array(a->data, static_cast<size_t>(a->count));
}

// A VAX F-float holds its halves in the other order and an exponent biased
// by 2 more than IEEE single's.
void IMP_VaxToIeee(void *value)
{
    uint32_t v;
    std::memcpy(&v, value, 4);
    // Zero is kept apart because its exponent of 0 less 2 would wrap to 254 and give a huge
    // number.
    if (v == 0)
        return;
    // For VAX 1.0, read as 0x00004080, the exchange gives 0x40800000; its exponent 129 becomes 127
    // and the result is 0x3F800000, IEEE 1.0.
    uint32_t w = (v << 16) | (v >> 16);
    uint32_t exponent = ((w >> 23) - 2) & 0xFF;
    // The mask keeps sign and fraction and clears the old exponent before the new one goes in.
    w = (w & 0x807FFFFFu) | (exponent << 23);
    std::memcpy(value, &w, 4);
}

int IMP_HostSwaps(void) { return 1; }
