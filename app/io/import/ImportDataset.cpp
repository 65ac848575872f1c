// Imported arrays into datasets, orientation, and the import settings in
// the macro variables.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/model/Dataset.h"
#include "core/base/Fmt.h"
#include "core/feedback/MSG.h"
#include "core/base/Num.h"
#include "core/model/Plan.h"
#include "core/base/Str.h"
#include "io/import/ColumnImport.h"
#include "core/symbols/Sym.h"
#include "io/import/Import.h"

// The reading half of a pair with IMP_StoreSettings. Variables that count from 1 are brought to
// the 0-based codes of the request here, and the other function adds the 1 back, so a change to
// one offset must be made in both.
void Prefs_ApplyImport(ImportRequest *r)
{
    if (!r)
        return;
    r->non_interactive = !Sym_GetBool("user_interactive");
    r->is_3d = Sym_GetBool("import_3d");
    r->skip = Sym_GetInt("import_skip");
    r->x = Sym_GetInt("import_dimcolumns");
    r->y = Sym_GetInt("import_dimrows");
    r->z = Sym_GetInt("import_dimlayers");
    r->delimiter = Sym_GetInt("import_delimiter");
    r->num_type = Sym_GetInt("import_numtype") - 1;
    r->file_type = static_cast<uint32_t>(Sym_GetInt("import_filetype"));
    int record = Sym_GetInt("import_record");
    // Limited to the int16 range before the cast, since a plain cast would wrap: 70000 would turn
    // into record 4464 instead of 32767.
    r->record = static_cast<int16_t>(record < INT16_MIN ? INT16_MIN : record > INT16_MAX ? INT16_MAX : record);
    r->byte_swap = Sym_GetBool("import_byteswap");
    r->col_titles = Sym_GetBool("import_coltitles");
    r->strict_delim = Sym_GetBool("import_coldelim");
    int plane = Sym_GetInt("import_3daxis") - 1;
    // A variable of 1, 2 or 3 gives plane 0, 1 or 2. A variable of 0 gives -1, which would become
    // 255 in the unsigned byte, so anything outside 0..255 falls back to plane 0.
    r->slice_plane = static_cast<uint8_t>(plane < 0 || plane > 255 ? 0 : plane);
    if (const char *s = Sym_GetString("import_3dslices"))
        std::snprintf(r->slices, sizeof r->slices, "%s", s);
    if (const char *s = Sym_GetString("import_colfixedchar"))
        std::snprintf(r->fixed_ranges, sizeof r->fixed_ranges, "%s", s);
}

// True when text begins with an integer (blanks first allowed).
static bool begins_with_integer(const char *text)
{
    if (!text)
        return false;
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text == '+' || *text == '-')
        ++text;
    // Only the first digit is tested, so "1:8,9:12" passes and what follows it is not checked. A
    // lone sign, a blank after the sign or an empty text fails.
    return *text >= '0' && *text <= '9';
}

void IMP_StoreSettings(const ImportRequest *r, const void *column)
{
    if (!r || r->non_interactive)
        return;
    Sym_SetInt("import_filetype", static_cast<int>(r->file_type));
    Sym_SetInt("import_skip", r->skip);
    Sym_SetInt("import_dimcolumns", r->x);
    Sym_SetInt("import_dimrows", r->y);
    Sym_SetInt("import_dimlayers", r->z);
    Sym_SetInt("import_numtype", r->num_type + 1);
    Sym_SetInt("import_delimiter", r->delimiter);
    Sym_SetInt("import_record", r->record);
    Sym_SetBool("import_byteswap", r->byte_swap != 0);
    Sym_SetBool("import_coltitles", r->col_titles != 0);
    Sym_SetBool("import_coldelim", r->strict_delim != 0);
    Sym_SetBool("import_3d", r->is_3d != 0);
    // An empty text does not pass the test, so the variable keeps its earlier value instead of
    // being blanked.
    if (begins_with_integer(r->fixed_ranges))
        Sym_SetString("import_colfixedchar", r->fixed_ranges);
    if (begins_with_integer(r->slices))
        Sym_SetString("import_3dslices", r->slices);
    if (!r->columns || !column)
        return;
    // The pointer arrives untyped and the cast is unchecked, so a caller that sets the columns
    // flag must pass a ColumnImportSettings or null.
    const ColumnImportSettings *s = static_cast<const ColumnImportSettings *>(column);
    Sym_SetInt("import_colx", s->x_number);
    Sym_SetInt("import_coly", s->y_number);
    Sym_SetInt("import_coltargetx", s->x_used + 1);
    Sym_SetInt("import_coltargety", s->y_used + 1);
    Sym_SetBool("import_colautoscale", s->autoscale != 0);
    Sym_SetFloat("import_colxmin", s->x_min);
    Sym_SetFloat("import_colxmax", s->x_max);
    Sym_SetFloat("import_colymin", s->y_min);
    Sym_SetFloat("import_colymax", s->y_max);
    Sym_SetInt("import_colplacement", s->placement + 1);
    if (begins_with_integer(s->data_columns))
        Sym_SetString("import_coldatacols", s->data_columns);
}

// A format from a file becomes the dataset's format only as one float
// conversion; a spec goes through FMT_SpecToPrintf; anything else keeps
// the current format.
static void take_format(char *target, size_t size, const char *format)
{
    if (!format[0])
        return;
    char current[64];
    std::snprintf(current, sizeof current, "%s", target);
    // A '%' marks the printf form. The text comes from the imported file, and a conversion such as
    // "%s" would make a later print of a float read the wrong kind of argument, so a rejected
    // format leaves target untouched.
    if (std::strchr(format, '%')) {
        if (format_is_float_conversion(format))
            std::snprintf(target, size, "%s", format);
        return;
    }
    char out[FMT_TEXT_MAX];
    FMT_SpecToPrintf(format, out, sizeof out, current);
    std::snprintf(target, size, "%s", out);
}

void IMP_ArrayToDataset(Dataset *d, ImportedArray *a)
{
    if (!d || !a)
        return;
    size_t cells = static_cast<size_t>(d->ncols) * static_cast<size_t>(d->nrows);
    // The sign is tested first because a negative count would become a huge number as size_t. The
    // cell product is formed in size_t so that it does not overflow 32 bits.
    if (a->count >= 0 && static_cast<size_t>(a->count) == cells) {
        if (a->num_type == NT_FLOAT && a->data) {
            // f32 values already: the dataset takes the array's buffer (both
            // are malloc'ed, at least cells floats) instead of a copy.
            float *mine = d->values;
            d->values = static_cast<float *>(a->data);
            // The array receives the dataset's old buffer, so each side still owns exactly one and
            // the job frees this one with the array. After the exchange the array no longer holds
            // the imported values.
            a->data = mine;
        } else {
            for (size_t i = 0; i < cells; ++i)
                d->values[i] = float_nan();   // for types that do not convert
            IMP_ArrayToFloat(a, d->values);
        }
    } else {
        for (size_t i = 0; i < cells; ++i)
            d->values[i] = float_nan();
        // A volume shows its first layer.
        IMP_ArrayToFloat(a, nullptr);
        // The in-place conversion has set the type to NT_FLOAT; if it did not, the cells stay NaN.
        // For a 3 x 2 x 4 volume count is 24 and cells is 6, so the first 6 values are copied. A
        // count below cells leaves the remaining cells NaN.
        if (a->num_type == NT_FLOAT && a->data) {
            size_t n = static_cast<size_t>(a->count) < cells ? static_cast<size_t>(a->count) : cells;
            std::memcpy(d->values, a->data, n * sizeof(float));
        }
    }
    // Read only after the conversion above, because converting in place recomputes the array's
    // ranges.
    d->data_max = a->data_max;
    d->data_min = a->data_min;
    d->display_max = a->display_max;
    d->display_min = a->display_min;
    // Without a scale, or past its end, a column's coordinate is its index: 0, 1, 2 and so on.
    // Rows are treated the same way.
    for (int c = 0; c < d->ncols; ++c)
        d->col_scale[c] = a->axis[0].scale && c < a->x ? a->axis[0].scale[c] : static_cast<float>(c);
    for (int r = 0; r < d->nrows; ++r)
        d->row_scale[r] = a->axis[1].scale && r < a->y ? a->axis[1].scale[r] : static_cast<float>(r);
    take_format(d->data_format, sizeof d->data_format, a->format);
    // The dataset has one format for both scales, and the X axis supplies it.
    take_format(d->scale_format, sizeof d->scale_format, a->axis[0].format);
    if (a->axis[0].label[0])
        std::snprintf(d->xname, sizeof d->xname, "%.254s", a->axis[0].label);
    if (a->axis[1].label[0])
        std::snprintf(d->yname, sizeof d->yname, "%.254s", a->axis[1].label);
    Sym_MakeValidName(d->xname);
    Sym_MakeValidName(d->yname);
}

static void swap_floats(float *a, float *b)
{
    float t = *a;
    *a = *b;
    *b = t;
}

// Transposes the dataset (values, dimensions, scales, names); false when
// no memory was left for the copy (after the caller's message).
static bool transpose(Dataset *d)
{
    size_t nc = static_cast<size_t>(d->ncols), nr = static_cast<size_t>(d->nrows);
    float *copy = static_cast<float *>(std::malloc(nc * nr * sizeof(float)));
    // Nothing has been changed yet at this point, so a false return leaves the dataset as it was.
    if (!copy)
        return false;
    // The values are rewritten in the same buffer, which is large enough because the cell count
    // does not change. With 3 columns and 2 rows, the value at row 1, column 0 is read from
    // copy[3] and lands in values[0 * 2 + 1], the second cell of the new first row.
    std::memcpy(copy, d->values, nc * nr * sizeof(float));
    // Array_Transpose: destination[c * rows + r] = source[r * columns + c].
    for (size_t r = 0; r < nr; ++r)
        for (size_t c = 0; c < nc; ++c)
            d->values[c * nr + r] = copy[r * nc + c];
    std::free(copy);
    int t = d->ncols;
    d->ncols = d->nrows;
    d->nrows = t;
    // Exchanging the pointers keeps each scale as long as its new dimension.
    float *s = d->col_scale;
    d->col_scale = d->row_scale;
    d->row_scale = s;
    // The size of xname is used for both names, so the two fields must stay equally large.
    char name[sizeof d->xname];
    std::memcpy(name, d->xname, sizeof name);
    std::memcpy(d->xname, d->yname, sizeof name);
    std::memcpy(d->yname, name, sizeof name);
    return true;
}

// The order matters: the flips work on the dimensions left by the transposition, so after one
// import_flipcols reverses what were rows in the file. If the transposition runs out of memory,
// the flips still run on the untransposed data.
void IMP_ApplyOrientation(Dataset *d)
{
    if (!d)
        return;
    if (Sym_GetBool("import_transpose") && !transpose(d))
        MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(static_cast<size_t>(d->ncols) * d->nrows * 4));
    if (Sym_GetBool("import_flipcols")) {
        for (int r = 0; r < d->nrows; ++r) {
            float *row = d->values + static_cast<size_t>(r) * d->ncols;
            // Half the columns are enough, since each step exchanges a pair: with 5 columns, 0 and
            // 4 then 1 and 3 are swapped and 2 stays.
            for (int j = 0; j < d->ncols / 2; ++j)
                swap_floats(&row[j], &row[d->ncols - 1 - j]);
        }
        // The scale is reversed with the values, so every column keeps its own coordinate.
        for (int j = 0; j < d->ncols / 2; ++j)
            swap_floats(&d->col_scale[j], &d->col_scale[d->ncols - 1 - j]);
    }
    if (Sym_GetBool("import_fliprows")) {
        for (int i = 0; i < d->nrows / 2; ++i) {
            float *a = d->values + static_cast<size_t>(i) * d->ncols;
            float *b = d->values + static_cast<size_t>(d->nrows - 1 - i) * d->ncols;
            for (int c = 0; c < d->ncols; ++c)
                swap_floats(&a[c], &b[c]);
        }
        for (int i = 0; i < d->nrows / 2; ++i)
            swap_floats(&d->row_scale[i], &d->row_scale[d->nrows - 1 - i]);
    }
    // Comes last because the steps above may have changed the dimensions and the order of the
    // scales.
    dataset_update_extents(d);
}

void IMP_ApplyTranspose(Dataset *d)
{
    if (!d)
        return;
    if (Sym_GetBool("import_transpose") && !transpose(d))
        MSG_Warning("Out of memory", nullptr);
    dataset_update_extents(d);
}

int IMP_ArraysToDatasets(ImportJob *job, ImportRequest *r)
{
    if (!job || !job->array)
        return -1;
    int made = 0;
    ImportedArray *a = job->array->first;
    // Only arrays counted as complete are converted, so a node appended by a reader that did not
    // finish it is passed over. The first failure ends the loop, but datasets already made remain.
    for (int i = 0; i < job->count && a && a->data; ++i, a = a->next) {
        char name[IMP_NAME_MAX];
        unique_dataset_name(name, a->name, nullptr);
        Dataset *d = new_dataset(name, a->x, a->y);
        if (!d)
            break;
        std::snprintf(d->path, sizeof d->path, "%s", job->path);
        // The dataset gets its own copy of the settings. When no memory is left for it the pointer
        // is null and the import goes on.
        d->import_settings = static_cast<ImportRequest *>(std::malloc(sizeof(ImportRequest)));
        if (d->import_settings)
            *d->import_settings = *r;
        IMP_ArrayToDataset(d, a);
        uint32_t t = job->file_type;
        // Must follow IMP_ArrayToDataset, as both the byte test and the index limits depend on
        // what it stored. A display range of 0 to 255 gives indexes 0 to 255.
        if ((t == IMP_TYPE_HDF || t == IMP_TYPE_TIFF || t == IMP_TYPE_GIF || t == IMP_TYPE_DIB) && a->palette &&
            DS_IsByteValued(d)) {
            d->scale_method = 2;
            d->first_index = float_to_int_sat(d->display_min);
            d->last_index = float_to_int_sat(d->display_max);
        }
        if (a->notes) {
            char *notes = STR_ToCrLf(a->notes);
            // If the line-end conversion yields nothing, a plain copy is tried. The dataset needs
            // its own text in either case, because the array's notes are freed with the job.
            if (!notes) {
                size_t n = std::strlen(a->notes) + 1;
                notes = static_cast<char *>(std::malloc(n));
                if (notes)
                    std::memcpy(notes, a->notes, n);
            }
            std::free(d->notes);
            d->notes = notes;
            d->notes_capacity = notes ? static_cast<int>(std::strlen(notes) + 1) : 0;
        }
        // Only now may the dimensions be exchanged: IMP_ArrayToDataset matches the dataset's
        // columns and rows with the array's x and y.
        IMP_ApplyOrientation(d);
        Plan *text = open_text_window(d);
        if (!text) {
            // A dataset without its text window is not kept and not counted, so the result becomes
            // -1.
            Dataset_Release(d);
            break;
        }
        if (d->notes)
            open_plan_of_kind(text, PK_NOTE);
        if (a->palette) {
            const ImportHost *host = IMP_Host();
            // color_table is set only after the table was added, so it does not name one the
            // library refused. With several palettes the last one added stays selected.
            if (host->add_color_table && host->add_color_table(d->name, a->palette) == 0)
                Sym_SetString("color_table", d->name);
        }
        d->modified = 1;
        d->project = 0;
        ++made;
    }
    // Done even when some arrays failed. The null argument keeps the import_col* variables out of
    // it.
    if (!r->non_interactive)
        IMP_StoreSettings(r, nullptr);
    return made == job->count ? 0 : -1;
}
