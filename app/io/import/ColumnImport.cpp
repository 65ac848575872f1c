/*
 * Reads the column-import variables into one settings record, bringing narrow fields into range on
 * the way. The finished record is then copied whole to the plan's dataset, if that keeps one.
 */
#include "io/import/ColumnImport.h"

#include <cstdio>
#include <cstring>

#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"

static int16_t get_i16(const char *name, int less)
{
    // Subtracting in 64 bits keeps the smallest int from overflowing before the clamp; 40000 less
    // 1 ends as 32767.
    long long v = static_cast<long long>(Sym_GetInt(name)) - less;
    return static_cast<int16_t>(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v);
}

void Prefs_ApplyColumnImport(Plan *plan, ColumnImportSettings *s)
{
    if (!s)
        return;
    s->x_number = Sym_GetInt("import_colx");
    s->y_number = Sym_GetInt("import_coly");
    s->x_asked = get_i16("import_coltargetx", 1);
    s->y_asked = get_i16("import_coltargety", 1);
    s->autoscale = Sym_GetBool("import_colautoscale") ? 1 : 0;
    s->x_min = Sym_GetFloat("import_colxmin");
    s->x_max = Sym_GetFloat("import_colxmax");
    s->y_min = Sym_GetFloat("import_colymin");
    s->y_max = Sym_GetFloat("import_colymax");
    int placement = Sym_GetInt("import_colplacement") - 1;
    s->placement = static_cast<uint8_t>(placement < 0 || placement > 2 ? 0 : placement);
    // A missing variable leaves the earlier column text in place.
    if (const char *cols = Sym_GetString("import_coldatacols"))
        std::snprintf(s->data_columns, sizeof s->data_columns, "%s", cols);
    s->fill.missing_value = Sym_GetFloat("fill_value");
    // The settings may be the dataset's own record, and memcpy must not copy a block onto itself.
    if (plan && plan->dataset && plan->dataset->column_settings && plan->dataset->column_settings != s)
        std::memcpy(plan->dataset->column_settings, s, sizeof *s);
}
