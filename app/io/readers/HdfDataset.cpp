// The loadhdfdataset built-in: one two-dimensional HDF data set, chosen by
// its reference, read as a new dataset in its spreadsheet window.
#include "io/readers/HdfDataset.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/Fmt.h"
#include "core/base/Num.h"
#include "core/model/Dataset.h"
#include "core/symbols/Sym.h"
#include "core/prefs/FilePath.h"
#include "io/readers/HdfRead.h"
#include "io/readers/Readers.h"
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "macro/numerics/ArrayMath.h"

#include <mfhdf.h>

// Loads one two-dimensional HDF data set, picked by its reference number, into a new dataset shown
// in a spreadsheet window. The macro call goes through w_loadhdfdataset to MAC_LoadHdfDataset,
// which resolves the path and refuses unreadable sets and taken names, and then to
// HDF_ReadDataset, which does the loading. Both first call select_set, because the HDF4 DFSD calls
// keep a current data set between them and the later queries refer to it.
enum { BUILTIN_LOADHDFDATASET = 831 };

// Selects the data set ref and reads its rank and sizes; false on failure.
static bool select_set(char *native, int ref, intn *rank, int32 *sizes)
{
    DFSDrestart();
    // Tested before the cast to 16 bits, which would turn 65537 into 1.
    if (ref < 1 || ref > 65535 || DFSDreadref(native, uint16(ref)) != SUCCEED)
        return false;
    return DFSDgetdims(native, rank, sizes, H4_MAX_VAR_DIMS) == SUCCEED;
}

// A format from the file as the dataset's: a printf format only when it is
// one float conversion, a spec through FMT_SpecToPrintf; "%6.1f" otherwise.
static void take_format(char *out, size_t size, const char *format)
{
    // The length test matters because a format cut short might no longer be the conversion that
    // was checked.
    if (format[0] == '%' && format_is_float_conversion(format) && std::strlen(format) < size)
        std::snprintf(out, size, "%s", format);
    else
        FMT_SpecToPrintf(format[0] == '%' ? "" : format, out, size, "%6.1f");
}

Plan *HDF_ReadDataset(const char *file, int ref)
{
    char native[IMP_PATH_MAX * 4];
    if (!HDF_NativeChecked(file, native, sizeof native))
        return nullptr;
    intn rank = 0;
    int32 sizes[H4_MAX_VAR_DIMS] = {0};
    if (!select_set(native, ref, &rank, sizes) || rank != 2)
        return nullptr;
    // HDF4 lists the slowest-varying dimension first, so rows come before columns and the values
    // can be copied in order.
    const int32 rows = sizes[0], cols = sizes[1];
    int32 type = 0;
    if (rows < 1 || cols < 1 || DFSDgetNT(&type) != SUCCEED || !HDF_KnownType(type))
        return nullptr;
    const int64_t cells = int64_t(rows) * cols;
    // At this limit of 536870912 cells the float values alone take 2 GiB.
    if (cells > (int64_t(1) << 29))
        return nullptr;
    char label[257] = {0}, unit[256] = {0}, format[256] = {0}, coords[256] = {0};
    DFSDsetlengths(256, 255, 50, 255);
    DFSDgetdatastrs(label, unit, format, coords);
    float range_min = 0, range_max = 0;
    // Asked while the set is still current; HDF_DimScale below restarts DFSD, so it has to follow
    // DFSDgetdata.
    const bool has_range = HDF_StoredRange(native, uint16(ref), &range_min, &range_max);
    int nt, es;
    IMP_HdfTypeMap(type, &nt, &es);
    std::vector<uint8_t> buf(size_t(cells) * size_t(es));
    if (DFSDgetdata(native, rank, sizes, buf.data()) != SUCCEED)
        return nullptr;
    char name[256];
    std::snprintf(name, sizeof name, "%s", label[0] ? label : IMP_BaseName(file));
    Sym_MakeValidName(name);
    Dataset *d = new_dataset(name, cols, rows);
    if (!d)
        return nullptr;
    std::snprintf(d->path, sizeof d->path, "%s", file);
    for (int64_t i = 0; i < cells; ++i)
        d->values[i] = float(HDF_ValueOf(buf.data(), type, size_t(i)));
    char lab[IMP_NAME_MAX], fmt[IMP_FORMAT_MAX];
    // Writes 0, 1, 2 and so on when the file has no scale, so row_scale is filled either way; its
    // result is therefore not tested.
    HDF_DimScale(1, rows, d->row_scale, native, uint16(ref), lab, fmt);
    if (lab[0])
        std::snprintf(d->yname, sizeof d->yname, "%s", lab);
    if (fmt[0])
        take_format(d->scale_format, sizeof d->scale_format, fmt);
    HDF_DimScale(2, cols, d->col_scale, native, uint16(ref), lab, fmt);
    if (lab[0])
        std::snprintf(d->xname, sizeof d->xname, "%s", lab);
    // Both dimensions share scale_format, so a format given for the columns replaces that of the
    // rows.
    if (fmt[0])
        take_format(d->scale_format, sizeof d->scale_format, fmt);
    if (format[0])
        take_format(d->data_format, sizeof d->data_format, format);
    Sym_MakeValidName(d->xname);
    Sym_MakeValidName(d->yname);
    RangeMinMax(d->values, size_t(cells), &d->data_max, &d->data_min);
    d->display_min = has_range ? range_min : 0.0f;
    d->display_max = has_range ? range_max : 0.0f;
    // Without a stored range both limits are 0 and the data's own range is used, as it is for a
    // reversed or NaN range.
    if (!(d->display_max > d->display_min)) {
        d->display_min = d->data_min;
        d->display_max = d->data_max;
    }
    Plan *p = open_text_window(d);
    if (!p)
        Dataset_Release(d);
    return p;
}

int MAC_LoadHdfDataset(const char *file, int ref)
{
    char path[FILE_PATH_MAX];
    char native[IMP_PATH_MAX * 4];
    if (!file || FILE_ResolveOpenPath(path, file) != 0 || !HDF_NativeChecked(path, native, sizeof native))
        return MS_FILE_ACCESS;
    intn rank = 0;
    int32 sizes[H4_MAX_VAR_DIMS] = {0};
    if (!select_set(native, ref, &rank, sizes) || rank < 1 || rank > 3)
        return MS_FILE_ACCESS;
    char label[257] = {0}, unit[256] = {0}, format[256] = {0}, coords[256] = {0};
    DFSDsetlengths(255, 255, 50, 255);
    if (DFSDgetdatastrs(label, unit, format, coords) != SUCCEED)
        return MS_FILE_ACCESS;
    char name[256];
    // Built as in HDF_ReadDataset, so the name looked up here is the one the new dataset will get.
    std::snprintf(name, sizeof name, "%s", label[0] ? label : IMP_BaseName(path));
    Sym_MakeValidName(name);
    if (find_text_window(name))
        return MS_NAME_CONFLICT;
    HDF_ReadDataset(path, ref);   // a set that is not two-dimensional loads nothing
    return 0;
}

static void w_loadhdfdataset(BuiltinCall *c)
{
    const char *file = c->nargs > 0 && c->args[0]->text ? c->args[0]->text : "";
    // A missing reference becomes 0, which select_set refuses.
    const int ref = c->nargs > 1 ? Array_ArgToInt(c->args[1]->number) : 0;
    c->result->status = MAC_LoadHdfDataset(file, ref);
}

void HdfDataset_Register(void) { Builtin_SetWorker(BUILTIN_LOADHDFDATASET, w_loadhdfdataset); }
