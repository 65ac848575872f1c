// ColumnPrefs: the settings record of a column import and its filling from
// the import_col* macro variables.
//
// A column import places scattered X-Y-value samples on a regular grid; the
// record names the X and Y columns, the target grid (range, increment and
// interval count per axis), the placement of several samples on one grid
// point, the data columns to grid and the fill of cells no sample reaches.
// One record lives in the column import; its dialogs work on copies and
// every dataset it makes keeps a malloc'ed copy (Dataset::column_settings).
#pragma once
#include <cstdint>

#include "macro/numerics/Fill.h"

struct ImportColumn;
struct Plan;

enum {
    COLIMP_FORMAT_MAX = 20,
    COLIMP_DATACOLS_MAX = 255,
};

// Placement of several samples on one grid point.
enum ColumnPlacement {
    COLIMP_LAST = 0,      // the last sample wins
    COLIMP_SUM = 1,
    COLIMP_AVERAGE = 2,
};

struct ColumnImportSettings {
    ImportColumn *x_column, *y_column;   // the chosen columns (not owned; null in a dataset's copy)
    int32_t x_number, y_number;          // column numbers from 1 (import_colx, import_coly)
    int16_t x_intervals, y_intervals;    // intervals used (grid points less 1)
    int16_t x_asked, y_asked;            // intervals asked (import_coltargetx/y less 1)
    int16_t rounded;                     // rounded scales (import_colautoscale)
    float x_min, x_max, x_step;          // import_colxmin, import_colxmax
    float y_min, y_max, y_step;          // import_colymin, import_colymax
    uint8_t placement;                   // ColumnPlacement (import_colplacement less 1)
    char x_format[COLIMP_FORMAT_MAX];    // label formats of the axis-range routines
    char y_format[COLIMP_FORMAT_MAX];
    char data_columns[COLIMP_DATACOLS_MAX];   // numbers separated by commas or blanks
    FillParameters fill;                 // fill or kriging; missing value = background
};

// Fills the column numbers, the asked intervals, rounded scales, both
// ranges, the placement, the data columns (only when import_coldatacols
// exists) and the background (fill_value into fill.missing_value) from the
// variables; other fields stay. With a window whose dataset keeps
// column-import settings, the whole record is copied there too. Nothing
// for a null record.
void Prefs_ApplyColumnImport(Plan *plan, ColumnImportSettings *settings);
