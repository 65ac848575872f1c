// HDF files through HDF4: scientific data sets (whole or by slices, with
// labels, formats, dimension scales, stored ranges and descriptions), 8-bit
// and 24-bit raster images with their palettes, and Vdata tables.
//
// Every call group converts the path, passes the file through the
// structure check (HdfCheck_File) and only then lets HDF4 open it; nothing
// stays open between calls.
#include "io/readers/Readers.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/File.h"
#include "core/base/HdfCheck.h"
#include "core/base/Isolate.h"
#include "core/prefs/FilePath.h"
#include "io/readers/HdfRead.h"
#include "io/readers/ReadFile.h"
#include "io/text/Txt.h"

#include <mfhdf.h>

enum { HDF_TAG_SDG = 700, HDF_TAG_RIG = 306, HDF_LABEL_MAX = 223 };
// The largest array of one data set or image read (2 GiB).
static const int64_t HDF_BYTES_MAX = int64_t(1) << 31;

bool HDF_NativeChecked(const char *path, char *native, size_t size)
{
    return FILE_NativePath(path, native, size) == 1 && HdfCheck_File(native, nullptr);
}

void IMP_HdfTypeMap(int32_t t, int *num_type, int *size)
{
    t &= ~(DFNT_NATIVE | DFNT_CUSTOM | DFNT_LITEND);
    int nt = NT_FLOAT, s = 4;
    switch (t) {
    case DFNT_UCHAR8: case DFNT_UINT8: nt = NT_UINT8; s = 1; break;
    case DFNT_CHAR8: case DFNT_INT8: nt = NT_INT8; s = 1; break;
    case DFNT_INT16: nt = NT_INT16; s = 2; break;
    case DFNT_UINT16: nt = NT_UINT16; s = 2; break;
    case DFNT_INT32: nt = NT_INT32; s = 4; break;
    case DFNT_UINT32: nt = NT_UINT32; s = 4; break;
    case DFNT_FLOAT64: nt = NT_DOUBLE; s = 8; break;
    default: break;
    }
    if (num_type) *num_type = nt;
    if (size) *size = s;
}

// True for the types the table maps by their own size (every value of
// another type would be read with the wrong width).
bool HDF_KnownType(int32_t t)
{
    t &= ~(DFNT_NATIVE | DFNT_CUSTOM | DFNT_LITEND);
    switch (t) {
    case DFNT_UCHAR8: case DFNT_UINT8: case DFNT_CHAR8: case DFNT_INT8: case DFNT_INT16: case DFNT_UINT16:
    case DFNT_INT32: case DFNT_UINT32: case DFNT_FLOAT32: case DFNT_FLOAT64:
        return true;
    default:
        return false;
    }
}

bool HDF_Is64BitInt(int32_t t)
{
    t &= ~(DFNT_NATIVE | DFNT_CUSTOM | DFNT_LITEND);
    return t == DFNT_INT64 || t == DFNT_UINT64;
}

double HDF_ValueOf(const void *p, int32_t t, size_t i)
{
    int nt, s;
    IMP_HdfTypeMap(t, &nt, &s);
    const uint8_t *b = static_cast<const uint8_t *>(p) + i * size_t(s);
    switch (nt) {
    case NT_UINT8: return *b;
    case NT_INT8: return int8_t(*b);
    case NT_INT16: { int16_t v; std::memcpy(&v, b, 2); return v; }
    case NT_UINT16: { uint16_t v; std::memcpy(&v, b, 2); return v; }
    case NT_INT32: { int32_t v; std::memcpy(&v, b, 4); return v; }
    case NT_UINT32: { uint32_t v; std::memcpy(&v, b, 4); return v; }
    case NT_DOUBLE: { double v; std::memcpy(&v, b, 8); return v; }
    default: { float v; std::memcpy(&v, b, 4); return v; }
    }
}

// ---- Identification --------------------------------------------------------

// True when the file holds a raster image group: the 24-bit interface
// searches a file without one for ever on some damaged files, so it is
// asked only when there is one.
static bool has_rig(const char *native)
{
    int32 f = Hopen(native, DFACC_READ, 0);
    if (f == FAIL)
        return false;
    const bool yes = Hnumber(f, DFTAG_RIG) > 0;
    Hclose(f);
    return yes;
}

static int is_hdf_native(char *native)
{
    DFSDrestart();
    DFR8restart();
    DF24restart();
    int32 w, h;
    intn il;
    return DFSDndatasets(native) > 0 || DFR8nimages(native) > 0 ||
           (has_rig(native) && DF24getdims(native, &w, &h, &il) == SUCCEED);
}

static int has_vgroup(const char *native)
{
    int32 f = Hopen(native, DFACC_READ, 0);
    if (f == FAIL)
        return 0;
    Vinitialize(f);
    int yes = Vgetid(f, -1) > 0;
    Vfinish(f);
    Hclose(f);
    return yes;
}

int IMP_IsHdfFile(const char *path, int *vdata_only)
{
    if (vdata_only)
        *vdata_only = 0;
    char native[IMP_PATH_MAX * 4];
    if (FILE_NativePath(path, native, sizeof native) != 1 || !Hishdf(native))
        return 0;
    // A damaged HDF file is still an HDF file: it is identified here and
    // refused by the reader, so that the user sees why.
    if (!HdfCheck_File(native, nullptr))
        return 1;
    if (vdata_only)
        *vdata_only = !(is_hdf_native(native) || !has_vgroup(native));
    return 1;
}

// ---- The SD look-up of a data set by reference -----------------------------

namespace {
struct SdSet {
    int32 sd = FAIL, sds = FAIL;
    ~SdSet()
    {
        if (sds != FAIL) SDendaccess(sds);
        if (sd != FAIL) SDend(sd);
    }
};
}

// True when SD opens the file and lists its data sets in a child process
// without dying or hanging: SD's open frees twice or overruns its buffers on some
// damaged files that the structure check cannot tell from sound ones. The
// answer is kept for the file as it stands (path, size, time and inode).
static bool sd_survives(const char *native)
{
    struct stat st;
    if (stat(native, &st) != 0)
        return false;
    static std::string last_path;
    static struct stat last;
    static bool last_ok = false;
    if (last_path == native && st.st_size == last.st_size && st.st_ino == last.st_ino &&
        st.st_mtim.tv_sec == last.st_mtim.tv_sec && st.st_mtim.tv_nsec == last.st_mtim.tv_nsec)
        return last_ok;
    auto work = [](void *arg, std::string *) -> int {
        int32 sd = SDstart(static_cast<const char *>(arg), DFACC_READ);
        if (sd == FAIL)
            return 1;
        int32 sets = 0, attrs = 0;
        if (SDfileinfo(sd, &sets, &attrs) == SUCCEED)
            for (int32 i = 0; i < sets; ++i) {
                int32 id = SDselect(sd, i);
                if (id == FAIL)
                    continue;
                char name[H4_MAX_NC_NAME + 1];
                int32 rank = 0, dims[H4_MAX_VAR_DIMS], type = 0, nattrs = 0;
                SDgetinfo(id, name, &rank, dims, &type, &nattrs);
                SDendaccess(id);
            }
        SDend(sd);
        return 0;
    };
    std::string unused;
    // A sound file opens in well under a second; SD loops for ever on some
    // damaged dimension records.
    last_ok = Isolate_Run(work, const_cast<char *>(native), &unused, 15000) == 0;
    last_path = native;
    last = st;
    return last_ok;
}

// True when the file was written through SD (it holds SD's root Vgroup,
// of class "CDF0.0") and SD opens it safely (sd_survives). SDstart on any other
// file converts its old-style data groups, and that conversion frees twice
// on damaged groups; such files are read through DFSD alone.
static bool written_by_sd(const char *native)
{
    int32 f = Hopen(native, DFACC_READ, 0);
    if (f == FAIL)
        return false;
    bool yes = false;
    if (Vinitialize(f) != FAIL) {
        int n = 0;
        for (int32 ref = Vgetid(f, -1); ref > 0 && !yes && n < 65536; ref = Vgetid(f, ref), ++n) {
            int32 vg = Vattach(f, ref, "r");
            if (vg == FAIL)
                continue;
            char cls[VGNAMELENMAX + 1] = {0};
            yes = Vgetclass(vg, cls) != FAIL && std::strcmp(cls, "CDF0.0") == 0;
            Vdetach(vg);
        }
        Vfinish(f);
    }
    Hclose(f);
    return yes && sd_survives(native);
}

static bool find_set(const char *native, uint16_t ref, SdSet *s)
{
    if (!written_by_sd(native))
        return false;
    s->sd = SDstart(native, DFACC_READ);
    if (s->sd == FAIL)
        return false;
    for (int32 i = 0;; ++i) {
        int32 id = SDselect(s->sd, i);
        if (id == FAIL)
            return false;
        if (SDidtoref(id) == ref) {
            s->sds = id;
            return true;
        }
        SDendaccess(id);
    }
}

// The dimension scale of dimension dim (from 1) as f32: 0, or -1 with the
// index scale 0, 1, ... written.
int HDF_DimScale(int dim, int32_t n, float *out, const char *native, uint16_t ref, char *label, char *format)
{
    label[0] = format[0] = 0;
    SdSet s;
    bool ok = false;
    int32 dtype = 0;
    DFSDrestart();
    if (n > 0 && !written_by_sd(native) && DFSDreadref(const_cast<char *>(native), ref) == SUCCEED) {
        // A DFSD scale has the data set's number type.
        intn rank = 0;
        int32 sizes[H4_MAX_VAR_DIMS];
        if (DFSDgetdims(native, &rank, sizes, H4_MAX_VAR_DIMS) == SUCCEED && dim >= 1 && dim <= rank &&
            sizes[dim - 1] == n && DFSDgetNT(&dtype) == SUCCEED && HDF_KnownType(dtype)) {
            std::vector<uint8_t> buf(size_t(n + 1) * 8);
            if (DFSDgetdimscale(dim, n, buf.data()) == SUCCEED) {
                char lab[256] = {0}, unit[256] = {0}, fmt[256] = {0};
                DFSDgetdimstrs(dim, lab, unit, fmt);
                std::snprintf(label, IMP_NAME_MAX, "%s", lab);
                std::snprintf(format, IMP_FORMAT_MAX, "%s", fmt);
                for (int32 i = 0; i < n; ++i)
                    out[i] = float(HDF_ValueOf(buf.data(), dtype, size_t(i)));
                ok = true;
            }
        }
    } else if (n > 0 && find_set(native, ref, &s)) {
        int32 dimid = SDgetdimid(s.sds, dim - 1);
        char name[H4_MAX_NC_NAME + 1] = {0};
        int32 size = 0, type = 0, nattrs = 0;
        if (dimid != FAIL && SDdiminfo(dimid, name, &size, &type, &nattrs) == SUCCEED && type != 0 &&
            HDF_KnownType(type) && (size == n || size == 0)) {
            std::vector<uint8_t> buf(size_t(n + 1) * 8);
            if (SDgetdimscale(dimid, buf.data()) == SUCCEED) {
                char unit[256] = {0};
                char lab[256] = {0}, fmt[256] = {0};
                SDgetdimstrs(dimid, lab, unit, fmt, 255);
                std::snprintf(label, IMP_NAME_MAX, "%s", lab);
                std::snprintf(format, IMP_FORMAT_MAX, "%s", fmt);
                for (int32 i = 0; i < n; ++i)
                    out[i] = float(HDF_ValueOf(buf.data(), type, size_t(i)));
                ok = true;
            }
        }
    }
    if (!ok)
        for (int32 i = 0; i < n; ++i)
            out[i] = float(i);
    return ok ? 0 : -1;
}

bool HDF_StoredRange(const char *native, uint16_t ref, float *mn, float *mx)
{
    uint8_t range[2][8];
    int32 type = 0;
    if (DFSDgetNT(&type) == SUCCEED && HDF_KnownType(type) && DFSDgetrange(range[1], range[0]) == SUCCEED) {
        *mn = float(HDF_ValueOf(range[0], type, 0));
        *mx = float(HDF_ValueOf(range[1], type, 0));
        return true;
    }
    // Sets written through the SD interface keep their range as the
    // attribute valid_range.
    SdSet s;
    if (!find_set(native, ref, &s))
        return false;
    int32 at = SDfindattr(s.sds, "valid_range");
    char name[H4_MAX_NC_NAME + 1];
    int32 at_type = 0, count = 0;
    if (at == FAIL || SDattrinfo(s.sds, at, name, &at_type, &count) != SUCCEED || count != 2 || !HDF_KnownType(at_type))
        return false;
    uint8_t v[16];
    if (SDreadattr(s.sds, at, v) != SUCCEED)
        return false;
    *mn = float(HDF_ValueOf(v, at_type, 0));
    *mx = float(HDF_ValueOf(v, at_type, 1));
    return true;
}

// ---- Record scan -----------------------------------------------------------

int IMP_ListHdf(ImportJob *job, ImportRequest *r)
{
    char native[IMP_PATH_MAX * 4];
    r->records_found = 0;
    if (!HDF_NativeChecked(job->path, native, sizeof native))
        return -1;
    DFSDrestart();
    DFR8restart();
    DF24restart();
    DFSDsetlengths(HDF_LABEL_MAX, 255, 255, 255);
    int count = 0, seen = 0;
    bool full = false;
    auto room = [&]() {
        if (count < IMP_RECORDS_MAX)
            return true;
        if (!full)
            IMP_InfoBox(job, "Maximum number of HDF groups (256) exceeded.");
        full = true;
        return false;
    };
    // Data sets; those of more than three dimensions are counted and passed
    // over instead of ending the scan.
    const int32 nsets = DFSDndatasets(native);
    for (int32 k = 0; k < nsets && room(); ++k) {
        IMP_Busy();
        intn rank = 0;
        int32 sizes[H4_MAX_VAR_DIMS] = {0};
        if (DFSDgetdims(native, &rank, sizes, H4_MAX_VAR_DIMS) != SUCCEED)
            break;
        ++seen;
        if (rank < 1 || rank > 3)
            continue;
        ImportRecord rec;
        std::memset(&rec, 0, sizeof rec);
        rec.x = rec.y = rec.z = 1;
        rec.hdf_ref = DFSDlastref();
        rec.hdf_tag = HDF_TAG_SDG;
        bool coord = false;
        {
            SdSet s;
            if (find_set(native, rec.hdf_ref, &s)) {
                char name[H4_MAX_NC_NAME + 1] = {0};
                int32 srank = 0, dims[H4_MAX_VAR_DIMS] = {0}, type = 0, nattrs = 0;
                if (SDgetinfo(s.sds, name, &srank, dims, &type, &nattrs) == SUCCEED && srank >= 1 && srank <= 3) {
                    for (int i = 0; i < srank; ++i)
                        sizes[i] = dims[i];
                    coord = SDiscoordvar(s.sds);
                    int32 at = SDfindattr(s.sds, "long_name");
                    char an[H4_MAX_NC_NAME + 1];
                    int32 at_type = 0, at_count = 0;
                    if (at != FAIL && SDattrinfo(s.sds, at, an, &at_type, &at_count) == SUCCEED &&
                        (at_type == DFNT_CHAR8 || at_type == DFNT_UCHAR8) && at_count > 0 && at_count < 100000) {
                        std::vector<char> text(size_t(at_count) + 1, 0);
                        if (SDreadattr(s.sds, at, text.data()) == SUCCEED)
                            std::snprintf(rec.name, sizeof rec.name, "%.222s", text.data());
                    }
                    if (!rec.name[0])
                        std::snprintf(rec.name, sizeof rec.name, "%s", name);
                }
            }
        }
        if (coord)
            continue;
        if (rank >= 3) {
            rec.x = sizes[2];
            rec.y = sizes[1];
            rec.z = sizes[0];
        } else if (rank == 2) {
            rec.x = sizes[1];
            rec.y = sizes[0];
        } else {
            rec.y = sizes[0];
        }
        if (!rec.name[0]) {
            char label[256] = {0}, unit[256] = {0}, format[256] = {0}, coords[256] = {0};
            if (DFSDgetdatastrs(label, unit, format, coords) == SUCCEED && label[0])
                std::snprintf(rec.name, sizeof rec.name, "%.223s", label);
            else
                std::snprintf(rec.name, sizeof rec.name, "Scientific Dataset %d", seen);
        }
        rec.name[HDF_LABEL_MAX] = 0;
        job->records[count++] = rec;
    }
    int n8 = 0, n24 = 0;
    const bool rig = has_rig(native);
    while (room()) {
        IMP_Busy();
        int32 w = 0, h = 0;
        intn flag = 0;
        ImportRecord rec;
        std::memset(&rec, 0, sizeof rec);
        if (DFR8getdims(native, &w, &h, &flag) == SUCCEED) {
            rec.hdf_ref = DFR8lastref();
            rec.hdf_extra = flag ? 1 : 0;
            std::snprintf(rec.name, sizeof rec.name, "Image %d", ++n8);
        } else if (rig && DF24getdims(native, &w, &h, &flag) == SUCCEED) {
            rec.hdf_ref = DF24lastref();
            rec.hdf_extra = uint16_t(flag + 24);
            std::snprintf(rec.name, sizeof rec.name, "RGB Image %d", ++n24);
        } else {
            break;
        }
        rec.hdf_tag = HDF_TAG_RIG;
        rec.x = w;
        rec.y = h;
        rec.z = 1;
        job->records[count++] = rec;
    }
    r->records_found = int16_t(count);
    return count > 0 ? 0 : -1;
}

// ---- Images ----------------------------------------------------------------

// The longest element of the given tags in the file (0 when none; -1 when
// the file cannot be opened): the image interfaces read a whole
// uncompressed element into the caller's buffer whatever its length, so
// the buffers are made at least this long.
static int64_t longest_element(const char *native, std::initializer_list<uint16> tags)
{
    int32 f = Hopen(native, DFACC_READ, 0);
    if (f == FAIL)
        return -1;
    int64_t most = 0;
    for (uint16 tag : tags) {
        uint16 ftag = 0, fref = 0;
        int32 off = 0, len = 0;
        while (Hfind(f, tag, DFREF_WILDCARD, &ftag, &fref, &off, &len, DF_FORWARD) == SUCCEED)
            if (len > most)
                most = len;
    }
    Hclose(f);
    return most;
}

static void read_image(ImportJob *job, ImportRequest *r, const ImportRecord *rec, char *native, int *status)
{
    *status = IMP_ERR_MEMORY;
    if (IMP_AddArray(job) != 0)
        return;
    r->skip = 0;
    r->x = rec->x;
    r->y = rec->y;
    r->z = 1;
    r->is_3d = 0;
    const bool rgb = rec->hdf_extra >= 24;
    const int64_t count = int64_t(rec->x) * rec->y;
    if (rec->x < 1 || rec->y < 1 || !count_fits(count) || count * 3 > HDF_BYTES_MAX)
        return;
    ImportedArray *a = job->array;
    // A group may name an element of any tag as its image or palette.
    const int64_t image_max = longest_element(native, {DFTAG_WILDCARD});
    const int64_t palette_max = image_max;
    if (image_max < 0 || palette_max < 0 || image_max > HDF_BYTES_MAX)
        return;
    const int64_t bytes = count * (rgb ? 3 : 1);
    // An image no element of the file can hold even compressed a thousand
    // times is refused before its buffer is made.
    if (bytes > image_max * 1024 + (int64_t(1) << 20))
        return;
    uint8_t *buf = static_cast<uint8_t *>(alloc_bytes(bytes > image_max ? bytes : image_max));
    if (!buf)
        return;
    a->data = buf;
    *status = IMP_ERR_NODATA;
    if (!rgb) {
        uint8_t *pal = nullptr;
        if (rec->hdf_extra == 1 &&
            !(pal = a->palette = static_cast<uint8_t *>(std::calloc(size_t(palette_max > 768 ? palette_max : 768), 1)))) {
            *status = IMP_ERR_MEMORY;
            return;
        }
        DFR8restart();
        if (DFR8readref(native, rec->hdf_ref) != SUCCEED || DFR8getimage(native, buf, rec->x, rec->y, pal) != SUCCEED)
            return;
        a->num_type = NT_UINT8;
    } else {
        DF24restart();
        if (DF24readref(native, rec->hdf_ref) != SUCCEED || DF24reqil(0) != SUCCEED ||
            DF24getimage(native, buf, rec->x, rec->y) != SUCCEED)
            return;
        a->num_type = NT_RGB;
    }
    a->ndims = 2;
    a->x = rec->x;
    a->y = rec->y;
    a->z = 1;
    a->count = int32_t(count);
    std::snprintf(a->name, sizeof a->name, "%s", rec->name);
    job->count++;
    *status = 0;
}

// ---- Data sets -------------------------------------------------------------

// The data set's type, or 0 after the refusal of a type the table cannot
// read (64-bit integers get their box).
static int32 usable_type(ImportJob *job, int32 type, int *status)
{
    if (HDF_Is64BitInt(type)) {
        IMP_ErrorBox(job, "64 bit integers in HDF files are not supported.");
        *status = IMP_ERR_SHOWN;
        return 0;
    }
    if (!HDF_KnownType(type)) {
        *status = IMP_ERR_READ;
        return 0;
    }
    return type;
}

static void read_slices(ImportJob *job, ImportRequest *r, const ImportRecord *rec, const char *native,
                        const char *base, int *status)
{
    if (job->file_type != IMP_TYPE_HDF) {
        *status = IMP_ERR_OPEN;
        return;
    }
    const int32 X = rec->x, Y = rec->y, Z = rec->z;
    int plane = r->slice_plane;
    const char *list = r->slices;
    if (plane > 2) {
        plane = 0;
        list = "all";
    }
    const int len = plane == 0 ? Z : plane == 1 ? Y : X;
    SdSet s;
    char name[H4_MAX_NC_NAME + 1];
    int32 rank = 0, dims[H4_MAX_VAR_DIMS], type = 0, nattrs = 0;
    // Through SD when the file has the set there, else through DFSD (an
    // old-style file); a set that cannot be reached either way gives no
    // slices rather than invented zeros.
    const bool sd = find_set(native, rec->hdf_ref, &s) &&
                    SDgetinfo(s.sds, name, &rank, dims, &type, &nattrs) == SUCCEED;
    if (!sd) {
        intn drank = 0;
        DFSDrestart();
        if (DFSDreadref(const_cast<char *>(native), rec->hdf_ref) != SUCCEED ||
            DFSDgetdims(native, &drank, dims, H4_MAX_VAR_DIMS) != SUCCEED || DFSDgetNT(&type) != SUCCEED)
            drank = 0;
        rank = drank;
    }
    if (rank != 3 || dims[0] != Z || dims[1] != Y || dims[2] != X) {
        *status = IMP_ERR_NODATA;
        return;
    }
    if (!usable_type(job, type, status))
        return;
    int nt, es;
    IMP_HdfTypeMap(type, &nt, &es);
    std::vector<int> idx(size_t(len) + IMP_SLICES_MAX + 1);
    int all = 0;
    int n = IMP_SliceList(list, plane, len, idx.data(), int(idx.size()), &all);
    if (!all && (!list || !*list))
        n = 0;   // an empty list names no slice here
    static const char *const suffix[] = {"_xy_%d", "_xz_%d", "_yz_%d"};
    *status = 0;
    for (int e = 0; e < n; ++e) {
        const int index = idx[size_t(e)];
        if (index < 0 || index >= len)
            continue;
        int32 start[3] = {0, 0, 0}, edge[3] = {Z, Y, X};
        int32 cols = X, rows = Y;
        if (plane == 0) start[0] = index, edge[0] = 1;
        else if (plane == 1) start[1] = index, edge[1] = 1, rows = Z;
        else start[2] = index, edge[2] = 1, cols = Y, rows = Z;
        const int64_t cnt = int64_t(cols) * rows;
        if (!count_fits(cnt) || cnt * es > HDF_BYTES_MAX || IMP_AddArray(job) != 0) {
            *status = IMP_ERR_MEMORY;
            return;
        }
        ImportedArray *a = job->array;
        a->data = alloc_bytes(cnt * es);
        if (!a->data) {
            *status = IMP_ERR_MEMORY;
            return;
        }
        bool read = false;
        if (sd) {
            read = SDreaddata(s.sds, start, nullptr, edge, a->data) == SUCCEED;
        } else {
            // DFSD counts from 1; the slab keeps its rank, one plane thin.
            int32 first[3] = {start[0] + 1, start[1] + 1, start[2] + 1};
            DFSDrestart();
            read = DFSDreadref(const_cast<char *>(native), rec->hdf_ref) == SUCCEED &&
                   DFSDgetslice(native, first, edge, a->data, edge) == SUCCEED;
        }
        if (!read) {
            IMP_FreeArrayData(a);   // dropped: the engine stops at an array without data
            continue;
        }
        a->num_type = nt;
        char sfx[32];
        std::snprintf(sfx, sizeof sfx, suffix[plane], index);
        std::snprintf(a->name, sizeof a->name, "%.*s%s", int(sizeof a->name - 1 - std::strlen(sfx)), base, sfx);
        a->x = cols;
        a->y = rows;
        a->z = 1;
        a->ndims = 2;
        a->count = int32_t(cnt);
        job->count++;
        IMP_ArrayMinMax(a);
    }
}

// The whole data set into data: through SD's strided read when the set
// is found there (HDF4 converts it in the caller's buffer, without a
// temporary copy of the whole set), else through DFSD; false when neither
// delivers it.
static bool read_whole(char *native, uint16_t ref, intn rank, int32 *sizes, void *data)
{
    {
        SdSet s;
        char name[H4_MAX_NC_NAME + 1];
        int32 srank = 0, dims[H4_MAX_VAR_DIMS], type = 0, nattrs = 0;
        if (find_set(native, ref, &s) && SDgetinfo(s.sds, name, &srank, dims, &type, &nattrs) == SUCCEED &&
            srank == rank) {
            bool same = true;
            for (int i = 0; i < rank; ++i)
                same = same && dims[i] == sizes[i];
            int32 start[3] = {0, 0, 0}, stride[3] = {1, 1, 1};
            if (same && SDreaddata(s.sds, start, stride, sizes, data) == SUCCEED)
                return true;
        }
    }
    DFSDrestart();
    return DFSDreadref(native, ref) == SUCCEED && DFSDgetdata(native, rank, sizes, data) == SUCCEED;
}

static float *new_scale(int32 n) { return static_cast<float *>(std::malloc(sizeof(float) * size_t(n > 0 ? n : 1))); }

static void read_sds(ImportJob *job, ImportRequest *r, const ImportRecord *rec, char *native, int *status)
{
    if (rec->z > 1 && r->slices_wanted) {
        r->is_3d = 1;
        r->x = rec->x;
        r->y = rec->y;
        r->z = rec->z;
        DFSDrestart();
        int32 type = 0;
        if (DFSDreadref(native, rec->hdf_ref) != SUCCEED || DFSDgetNT(&type) != SUCCEED)
            return;
        float *scale[3] = {new_scale(rec->x), new_scale(rec->y), new_scale(rec->z)};
        char label[3][IMP_NAME_MAX], format[3][IMP_FORMAT_MAX];
        bool scales = scale[0] && scale[1] && scale[2] &&
                      HDF_DimScale(1, rec->z, scale[2], native, rec->hdf_ref, label[2], format[2]) == 0 &&
                      HDF_DimScale(2, rec->y, scale[1], native, rec->hdf_ref, label[1], format[1]) == 0 &&
                      HDF_DimScale(3, rec->x, scale[0], native, rec->hdf_ref, label[0], format[0]) == 0;
        char dlabel[256] = {0}, unit[256] = {0}, dformat[256] = {0}, coords[256] = {0};
        DFSDrestart();
        if (DFSDreadref(native, rec->hdf_ref) == SUCCEED) {
            intn rank;
            int32 sz[H4_MAX_VAR_DIMS];
            if (DFSDgetdims(native, &rank, sz, H4_MAX_VAR_DIMS) == SUCCEED)
                DFSDgetdatastrs(dlabel, unit, dformat, coords);
        }
        const char *base = dlabel[0] ? dlabel : IMP_BaseName(r->path);
        const int first = job->count;
        read_slices(job, r, rec, native, base ? base : "", status);
        if (*status == 0) {
            // Each slice takes the scales of its plane's axes.
            const int pl = r->slice_plane > 2 ? 0 : r->slice_plane;
            const int ax = pl == 2 ? 1 : 0, ay = pl == 0 ? 1 : 2;
            for (int i = first + 1; i <= job->count; ++i) {
                ImportedArray *a = IMP_NthArray(job, i);
                if (!a)
                    continue;
                std::snprintf(a->format, sizeof a->format, "%s", dformat);
                if (!scales)
                    continue;
                const int from[2] = {ax, ay};
                for (int k = 0; k < 2; ++k) {
                    const int32 n = k == 0 ? a->x : a->y;
                    a->axis[k].scale = new_scale(n);
                    if (a->axis[k].scale)
                        std::memcpy(a->axis[k].scale, scale[from[k]], sizeof(float) * size_t(n));
                    std::snprintf(a->axis[k].label, sizeof a->axis[k].label, "%s", label[from[k]]);
                    std::snprintf(a->axis[k].format, sizeof a->axis[k].format, "%s", format[from[k]]);
                }
                IMP_ArrayMinMax(a);
            }
        }
        for (float *s : scale)
            std::free(s);
        return;
    }
    *status = IMP_ERR_READ;
    DFSDrestart();
    if (DFSDreadref(native, rec->hdf_ref) != SUCCEED)
        return;
    *status = IMP_ERR_MEMORY;
    if (IMP_AddArray(job) != 0)
        return;
    ImportedArray *a = job->array;
    intn rank = 0;
    int32 sizes[H4_MAX_VAR_DIMS] = {0};
    *status = IMP_ERR_READ;
    if (DFSDgetdims(native, &rank, sizes, H4_MAX_VAR_DIMS) != SUCCEED || rank < 1 || rank > 3)
        return;
    int32 X = rank >= 2 ? sizes[rank - 1] : 1, Y = rank >= 2 ? sizes[rank - 2] : sizes[0];
    if (rank == 3 && sizes[0] != 1)
        return;
    a->ndims = rank >= 2 ? 2 : 1;
    int32 type = 0;
    if (DFSDgetNT(&type) != SUCCEED || !usable_type(job, type, status))
        return;
    int nt, es;
    IMP_HdfTypeMap(type, &nt, &es);
    float range_min = 0, range_max = 0;
    const bool has_range = HDF_StoredRange(native, rec->hdf_ref, &range_min, &range_max);
    const int64_t count = int64_t(X) * Y;
    *status = IMP_ERR_MEMORY;
    if (X < 1 || Y < 1 || !count_fits(count) || count * es > HDF_BYTES_MAX || !(a->data = alloc_bytes(count * es)))
        return;
    *status = IMP_ERR_NODATA;
    if (!read_whole(native, rec->hdf_ref, rank, sizes, a->data))
        return;
    a->num_type = nt;
    char label[256] = {0}, unit[256] = {0}, format[256] = {0}, coords[256] = {0};
    if (DFSDgetdatastrs(label, unit, format, coords) == SUCCEED && std::isalnum(static_cast<unsigned char>(label[0]))) {
        std::snprintf(a->name, sizeof a->name, "%s", label);
        std::snprintf(a->format, sizeof a->format, "%.31s", format);
    } else {
        set_base_name(a, job->path);
    }
    if (rec->name[0])
        std::snprintf(a->name, sizeof a->name, "%s", rec->name);
    // Dimension 1 is the rows, dimension 2 the columns.
    const int32 len[2] = {Y, X};
    const int axis_of[2] = {1, 0};
    const int dims_wanted = a->ndims == 1 ? 1 : 2;
    for (int d = 0; d < dims_wanted; ++d) {
        ImportAxis &ax = a->axis[axis_of[d]];
        float *sc = new_scale(len[d]);
        if (!sc) {
            *status = IMP_ERR_NODATA;
            return;
        }
        char lab[IMP_NAME_MAX], fmt[IMP_FORMAT_MAX];
        if (HDF_DimScale(d + 1 + (rank == 3 ? 1 : 0), len[d], sc, native, rec->hdf_ref, lab, fmt) == 0) {
            ax.scale = sc;
            std::snprintf(ax.label, sizeof ax.label, "%s", lab);
            std::snprintf(ax.format, sizeof ax.format, "%s", fmt);
        } else {
            std::free(sc);
        }
    }
    for (uint16 tag : {uint16(HDF_TAG_SDG), uint16(DFTAG_NDG)}) {
        int32 n = DFANgetdesclen(native, tag, rec->hdf_ref);
        if (n > 0 && n < (1 << 24)) {
            char *notes = static_cast<char *>(std::calloc(size_t(n) + 100, 1));
            if (notes && DFANgetdesc(native, tag, rec->hdf_ref, notes, n + 100) >= 0) {
                notes[n + 99] = 0;
                a->notes = notes;
            } else {
                std::free(notes);
            }
            break;
        }
    }
    a->x = X;
    a->y = Y;
    a->z = 1;
    a->count = int32_t(count);
    IMP_ArrayMinMax(a);
    if (has_range) {
        a->display_min = range_min;
        a->display_max = range_max;
    }
    job->count++;
    *status = 0;
}

int IMP_ReadHdf(ImportJob *job, ImportRequest *r)
{
    char native[IMP_PATH_MAX * 4];
    if (!HDF_NativeChecked(job->path, native, sizeof native))
        return IMP_Report(job, IMP_ERR_FORMAT, job->path);
    job->count = 0;
    int selected = 0, status = 0;
    for (int i = 0; i < r->records_found && i < IMP_RECORDS_MAX && status == 0; ++i) {
        const ImportRecord *rec = &job->records[i];
        if (!rec->selected)
            continue;
        ++selected;
        if (rec->hdf_tag == HDF_TAG_RIG)
            read_image(job, r, rec, native, &status);
        else if (rec->hdf_tag == HDF_TAG_SDG)
            read_sds(job, r, rec, native, &status);
    }
    if (status == 0 && job->count == 0)
        status = IMP_ERR_NODATA;
    else if (status == 0 && selected > 1 && job->count < selected)
        status = IMP_ERR_RECORDS;
    if (status != 0)
        IMP_Report(job, status, job->path);
    return (status == 0 || status == IMP_ERR_RECORDS) ? 0 : -1;
}

// ---- Vdata -----------------------------------------------------------------

namespace {
struct VFile {
    int32 f = FAIL;
    ~VFile()
    {
        if (f != FAIL) {
            Vfinish(f);
            Hclose(f);
        }
    }
};
}

// Attaches the Vdata ref and reads its record count and name (name holds
// VSNAMELENMAX + 1 bytes); the Vdata, or FAIL (nothing left attached).
static int32 attach_vdata(int32 file, int32 ref, int32 *records, char *name)
{
    int32 vs = VSattach(file, ref, "r");
    if (vs == FAIL)
        return FAIL;
    int32 il = 0, size = 0;
    char fields[VSFIELDMAX * FIELDNAMELENMAX + 1] = {0};
    name[0] = 0;
    if (VSinquire(vs, records, &il, fields, &size, name) != SUCCEED || VFnfields(vs) < 1) {
        VSdetach(vs);
        return FAIL;
    }
    return vs;
}

static int vdata_group(ImportJob *job, int32 file, int32 vg, std::vector<uint8_t> &buf, int64_t longest)
{
    const int32 members = Vntagrefs(vg);
    if (members <= 0)
        return IMP_ERR_SHOWN;   // an empty Vgroup ends the read without a message
    // First pass: refuse 64-bit fields, size the buffer.
    int64_t most_records = 0, most_size = 0;
    std::vector<int32> refs;
    for (int32 i = 0; i < members; ++i) {
        int32 tag = 0, ref = 0;
        if (Vgettagref(vg, i, &tag, &ref) == FAIL || tag != DFTAG_VH)
            continue;
        int32 n = 0;
        char name[VSNAMELENMAX + 1];
        const int32 vs = attach_vdata(file, ref, &n, name);
        if (vs == FAIL)
            continue;
        if (HDF_Is64BitInt(VFfieldtype(vs, 0))) {
            VSdetach(vs);
            IMP_ErrorBox(job, "64 bit integers in HDF files are not supported.");
            return IMP_ERR_SHOWN;
        }
        const int64_t fsize = int64_t(VFfieldisize(vs, 0));
        if (n > most_records) most_records = n;
        if (fsize > most_size) most_size = fsize;
        refs.push_back(ref);
        VSdetach(vs);
    }
    if (refs.empty())
        return IMP_ERR_SHOWN;
    // The records must fit memory and the columns' 32-bit counts.
    if (!count_fits(most_records) || most_size > 4096 || most_records * most_size > (int64_t(1) << 31))
        return IMP_ERR_MEMORY;
    // Records no element of the file can hold even compressed a thousand
    // times are not there to read.
    if (most_records * most_size > longest * 1024 + (int64_t(1) << 20))
        return IMP_ERR_NODATA;
    buf.resize(size_t(most_records * most_size + 8));
    for (int32 ref : refs) {
        int32 n = 0;
        char name[VSNAMELENMAX + 1];
        const int32 vs = attach_vdata(file, ref, &n, name);
        if (vs == FAIL)
            continue;
        if (n > most_records) {
            VSdetach(vs);
            continue;
        }
        if (IMP_AddColumn(job) != 0) {
            VSdetach(vs);
            return IMP_ERR_MEMORY;
        }
        ImportColumn *c = job->column;
        std::snprintf(c->title, sizeof c->title, "%s", name);
        c->rows = n;
        c->values = static_cast<float *>(std::calloc(size_t(most_records > 0 ? most_records : 1), sizeof(float)));
        if (!c->values) {
            VSdetach(vs);
            return IMP_ERR_MEMORY;
        }
        // Only the first field is read: its values, element 0 of each record.
        const int32 type = VFfieldtype(vs, 0);
        const int32 order = VFfieldorder(vs, 0);
        const int64_t isize = VFfieldisize(vs, 0);
        const char *field = VFfieldname(vs, 0);
        int nt, es;
        IMP_HdfTypeMap(type, &nt, &es);
        // Values are taken only where the field holds them: order elements
        // of the type's size in each record of isize bytes.
        const bool fits = HDF_KnownType(type) && order >= 1 && int64_t(order) * es <= isize &&
                          int64_t(n) * isize <= int64_t(buf.size());
        if (!fits) {
            VSdetach(vs);
            return IMP_ERR_NODATA;
        }
        if (n > 0 && field && VSsetfields(vs, field) == SUCCEED && VSread(vs, buf.data(), n, FULL_INTERLACE) == n) {
            for (int32 k = 0; k < n; ++k)
                c->values[k] = float(HDF_ValueOf(buf.data() + size_t(k) * size_t(isize), type, 0));
        }
        VSdetach(vs);
        IMP_ColumnMinMax(c);
        c->display_min = c->min >= 0 ? 0.0f : std::floor(c->min * 0.1f) * 10.0f;
        job->count++;
    }
    return 0;
}

int IMP_ReadHdfVdata(ImportJob *job, ImportRequest *r)
{
    (void)r;
    char native[IMP_PATH_MAX * 4];
    if (!HDF_NativeChecked(job->path, native, sizeof native))
        return -1;
    VFile v;
    v.f = Hopen(native, DFACC_READ, 0);
    if (v.f == FAIL)
        return -1;
    Vinitialize(v.f);
    std::vector<int32> groups;
    for (int32 ref = Vgetid(v.f, -1); ref >= 1 && groups.size() < 65536; ref = Vgetid(v.f, ref))
        groups.push_back(ref);
    if (groups.empty())
        return IMP_Report(job, IMP_ERR_NODATA, job->path);
    job->count = 0;
    std::vector<uint8_t> buf;
    const int64_t longest = longest_element(native, {DFTAG_WILDCARD});
    for (int32 ref : groups) {
        int32 vg = Vattach(v.f, ref, "r");
        if (vg == FAIL)
            continue;
        int status = vdata_group(job, v.f, vg, buf, longest);
        Vdetach(vg);
        if (status != 0)
            return IMP_Report(job, status, job->path);
    }
    job->file_type = IMP_TYPE_HDF_VDATA;
    return 0;
}
