/*
 * Fills a column-import settings record from the import_col* macro variables, turning counts and
 * codes from 1 into stored values from 0, then hands the result to the plan's dataset.
 */
#include "core/prefs/ColumnPrefs.h"

#include <cstdio>

#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"

// An int variable into a signed 16-bit field, saturated.
static int16_t to_i16(int value) { return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value); }

void Prefs_ApplyColumnImport(Plan *plan, ColumnImportSettings *s)
{
    if (!s)
        return;
    s->x_number = Sym_GetInt("import_colx");
    s->y_number = Sym_GetInt("import_coly");
    s->x_asked = to_i16(Sym_GetInt("import_coltargetx") - 1);
    s->y_asked = to_i16(Sym_GetInt("import_coltargety") - 1);
    s->rounded = Sym_GetBool("import_colautoscale");
    s->x_min = Sym_GetFloat("import_colxmin");
    s->x_max = Sym_GetFloat("import_colxmax");
    s->y_min = Sym_GetFloat("import_colymin");
    s->y_max = Sym_GetFloat("import_colymax");
    // Code 3 becomes 2 (average), while code 0 gives -1 and is stored as 255. Without the range
    // test a code of 257 would wrap to 0 and pass for "last sample wins".
    int placement = Sym_GetInt("import_colplacement") - 1;
    // Out-of-range codes are mended by the column import (placement 2).
    s->placement = static_cast<uint8_t>(placement < 0 || placement > 255 ? 255 : placement);
    if (const char *cols = Sym_GetString("import_coldatacols"))
        std::snprintf(s->data_columns, sizeof s->data_columns, "%s", cols);
    s->fill.missing_value = Sym_GetFloat("fill_value");
    // Kept last, because the struct assignment takes over the fields set above along with those
    // left untouched.
    if (plan && plan->dataset && plan->dataset->column_settings)
        *plan->dataset->column_settings = *s;
}
