// The generators of the spreadsheet window: file import, column import and
// fill settings.
#include "macro/gen/MacroGen.h"

#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "io/import/ColumnImport.h"
#include "io/import/Import.h"
#include "macro/gen/MacroGenLines.h"
#include "macro/numerics/Fill.h"
#include "macro/text/MacroText.h"

namespace {

// True when text begins with an integer (blanks and a sign first allowed).
bool begins_with_integer(const char *text, int size)
{
    // Each read is preceded by a bounds check, so the text need not be terminated. Only the start
    // counts: " -3,x" passes, while "+ 3", "abc" and an empty field fail.
    int i = 0;
    while (i < size && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < size && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i < size && text[i] >= '0' && text[i] <= '9';
}

// A fixed text field as a terminated copy.
template <int N> struct Field {
    // The extra byte guarantees an end even when all N characters of the field are in use.
    char text[N + 1];
    explicit Field(const char (&field)[N])
    {
        for (int i = 0; i < N; ++i)
            text[i] = field[i];
        text[N] = 0;
    }
};

// Returns a pointer into the dataset's own records, not a copy, so it is good only while the
// dataset keeps them. The dataset's direct fill settings win over those inside the column
// settings.
const FillParameters *fill_of(const Dataset *d)
{
    if (!d)
        return nullptr;
    if (d->fill_settings)
        return d->fill_settings;
    return d->column_settings ? &d->column_settings->fill : nullptr;
}

}  // namespace

void MacroGen_Import(Plan *plan, const char *name)
{
    MG_Header("* File Import macro - created by ", name);
    const ImportRequest *r = plan->dataset ? plan->dataset->import_settings : nullptr;
    if (r) {
        MG_Bool("import_3d", r->is_3d);
        // The stored plane counts from 0 and the macro variable from 1, so plane 0 is written as
        // 1. The other + 1 terms in these generators shift in the same way; the file type is
        // written unshifted.
        MG_Int("import_3daxis", r->slice_plane + 1);
        MG_Bool("import_coldelim", r->strict_delim);
        MG_Bool("import_byteswap", r->byte_swap);
        MG_Int("import_delimiter", r->delimiter);
        MG_Int("import_dimcolumns", r->x);
        MG_Int("import_dimrows", r->y);
        MG_Int("import_dimlayers", r->z);
        MG_Int("import_filetype", static_cast<int>(r->file_type));
        Field<sizeof r->fixed_ranges> fixed(r->fixed_ranges);
        // A range text that does not start with a number leaves its line out altogether instead of
        // writing an unusable value.
        if (begins_with_integer(fixed.text, sizeof r->fixed_ranges))
            MG_Text("import_colfixedchar", fixed.text);
        MG_Int("import_numtype", r->num_type + 1);
        MG_Int("import_record", r->record);
        MG_Int("import_skip", r->skip);
        Field<sizeof r->slices> slices(r->slices);
        if (begins_with_integer(slices.text, sizeof r->slices))
            MG_Text("import_3dslices", slices.text);
        // The request keeps no transposition of its own: the import never
        // transposes what it read.
        MG_Bool("import_transpose", 0);
        if (r->columns) {
            MG_Bool("import_coltitles", r->col_titles);
            MacroGen_ColumnImport(plan);
        }
        Field<sizeof r->path> path(r->path);
        // The path is recorded for the reader only; the open call below does not use it.
        MG_Comment("* Original file name was: ", path.text);
        MG_Line("*");
        MG_Line("call open(\"\")");
        MG_Line("*");
    }
    MG_Bool("user_interactive", 1);
}

void MacroGen_ColumnImport(Plan *plan)
{
    const ColumnImportSettings *s = plan->dataset ? plan->dataset->column_settings : nullptr;
    // A request may ask for columns while the dataset keeps no column settings; the import macro
    // then simply goes on without these lines.
    if (!s)
        return;
    MG_Bool("import_colautoscale", s->autoscale);
    Field<sizeof s->data_columns> cols(s->data_columns);
    if (begins_with_integer(cols.text, sizeof s->data_columns))
        MG_Text("import_coldatacols", cols.text);
    MG_Int("import_colplacement", s->placement + 1);
    MG_Int("import_coltargetx", s->x_used + 1);
    MG_Int("import_coltargety", s->y_used + 1);
    MG_Int("import_colx", s->x_number);
    MG_Float("import_colxmax", s->x_max);
    MG_Float("import_colxmin", s->x_min);
    MG_Int("import_coly", s->y_number);
    MG_Float("import_colymax", s->y_max);
    MG_Float("import_colymin", s->y_min);
    // The null name makes MacroGen_Fill append to the current macro instead of beginning one of
    // its own. It may still write the dataset's direct fill settings, since fill_of prefers those
    // to the ones in s.
    MacroGen_Fill(plan, nullptr);
}

void MacroGen_Fill(Plan *plan, const char *name)
{
    if (name) {
        if (MacroText_Begin() != 0)
            return;
        MG_Header("* Fill Missing Data macro - created by ", name);
    }
    if (const FillParameters *p = fill_of(plan->dataset)) {
        MG_Int("fill_method", p->method);
        MG_Float("fill_value", p->missing_value);
        // Method 0 is described completely by the two lines above.
        if (p->method > 0) {
            MG_Int("fill_equal", p->missing_test + 1);
            MG_Int("fill_function", p->weight_function + 1);
            MG_Int("fill_linear", p->line_direction + 1);
            MG_Bool("fill_preserve", p->preserve);
            MG_Int("fill_range", p->search_range);
        }
        if (p->method == 5) {
            const KrigParams &k = p->krig;
            MG_Int("fill_krigsamples", k.desired);
            // The kriging values are narrowed to float because MG_Float writes the shortest text
            // for a float.
            MG_Float("fill_krignugget", static_cast<float>(k.nugget));
            MG_Float("fill_krigcolrange", static_cast<float>(k.col_range));
            MG_Float("fill_krigrowrange", static_cast<float>(k.row_range));
            MG_Bool("priv_fill_krigstats", k.stats_flag);
            // The macro holds the total sill, the record only the part above the nugget: 1.5 with
            // a nugget of 0.25 is written as 1.75.
            MG_Float("fill_krigsill", static_cast<float>(k.sill + k.nugget));
            // Assigns fill_function a second time, and the later assignment holds when the macro
            // runs. With weight function 2 and model 0, the macro sets 3 and then 1, so this line
            // must stay after the general one.
            MG_Int("fill_function", k.model + 1);
            MG_Bool("fill_krigvarmatrix", k.variance_flag);
        }
    }
    if (name)
        MG_Bool("user_interactive", 1);
}
