// ColumnImport: the settings of a column import (scattered samples placed on
// a target grid) and their macro variables.
//
// One record lives in the column import's frame, its dialogs work on
// copies, and every dataset the import makes keeps a copy (Dataset
// column_settings, one malloc'ed block copied whole).
#pragma once
#include <cstdint>

#include "macro/numerics/Fill.h"

struct Plan;
struct ImportColumn;

enum { COLIMP_FORMAT_MAX = 20, COLIMP_COLUMNS_MAX = 256 };

struct ColumnImportSettings {
    ImportColumn *x_column, *y_column;   // chosen columns (not owned), or null
    int32_t x_number, y_number;          // column numbers from 1 (import_colx, import_coly)
    int16_t x_used, y_used;              // grid intervals used (grid points less 1)
    int16_t x_asked, y_asked;            // intervals asked (import_coltargetx/y less 1)
    int16_t autoscale;                   // target range widened to round numbers (import_colautoscale)
    float x_min, x_max, x_step;          // import_colxmin, import_colxmax
    float y_min, y_max, y_step;          // import_colymin, import_colymax
    uint8_t placement;                   // 0 last value, 1 sum, 2 average (import_colplacement less 1)
    char x_format[COLIMP_FORMAT_MAX];    // label formats of the axis-range routines
    char y_format[COLIMP_FORMAT_MAX];
    char data_columns[COLIMP_COLUMNS_MAX];   // column numbers separated by commas or blanks (import_coldatacols)
    FillParameters fill;                 // fill or kriging; its missing value is the background (fill_value)
};

// Fills settings from the column-import variables: x and y column numbers
// (import_colx, import_coly), the asked intervals (import_coltargetx and
// import_coltargety less 1, clamped to 16 bits), autoscale
// (import_colautoscale), the x and y bounds (import_colxmin, import_colxmax,
// import_colymin, import_colymax), placement (import_colplacement less 1,
// out-of-range codes as 0), the data-columns text (import_coldatacols, only
// when it exists) and the background value (fill_value). When plan is given
// and its dataset keeps column-import settings, the whole record is copied
// there too. Nothing for a null settings record.
void Prefs_ApplyColumnImport(Plan *plan, ColumnImportSettings *settings);
