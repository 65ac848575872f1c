// ColImport: the column import, which grids scattered X-Y-value samples of
// a column file (text, binary or HDF Vdata) into matrix datasets.
//
// One column gives X, one Y and each chosen data column the values. A
// sample lands on grid column i = trunc((x - first X) nx / (last X - first
// X) + 0.5) and row j likewise (nx and ny intervals, nx + 1 by ny + 1 grid
// points); samples outside the grid are dropped. Several samples on one
// point keep the last, their sum or their mean; points without a sample
// keep the background value, and the grid may then be filled (a copy
// "<name>_md") or computed by kriging. Data column 0 counts the samples per
// grid point. The dialogs that choose columns and grid are on the Win32
// side, handed in through ColImp_SetHost.
#pragma once
#include <cstdint>

#include "core/base/W32Types.h"
#include "io/import/ColumnImport.h"

// Placement of several samples on one grid point
// (ColumnImportSettings::placement).
enum ColumnPlacement {
    COLIMP_LAST = 0,      // the last sample wins
    COLIMP_SUM = 1,
    COLIMP_AVERAGE = 2,
};

struct Dataset;
struct ImportColumn;
struct ImportJob;
struct ImportRequest;

// The grid of a column import: nx, ny intervals between first and last.
struct ColumnGrid {
    int nx, ny;
    float x_first, x_last, y_first, y_last;
};

// What the window side provides; any member may be null.
struct ColumnImportHost {
    // Select Column(s) on settings: 0 after OK; after Cancel the settings'
    // column numbers are 0 and the data columns empty.
    int (*ask_columns)(HWND owner, ColumnImportSettings *settings, ImportJob *job);
    // Fills the dataset's missing cells in place (the Fill Missing Data
    // routine): its result, below 0 on failure. Null: Fill_Grid.
    int (*fill)(Dataset *dataset, FillParameters *params);
};
// Installs the host (copied); null restores the native defaults.
void ColImp_SetHost(const ColumnImportHost *host);

// The grid index of v on an axis of n intervals from first to last: 0..n,
// or -1 when v falls outside, is not finite, or (first = last) the axis has
// no extent and v is not first (the one index of such an axis is 0).
int ColImp_CellIndex(double v, double first, double last, int n);

// The accepted value range of a data column: its display range widened by
// 0.1 % outward (a bound of 0 or more times 0.999 / 1.001, a negative one
// the other way).
void ColImp_AcceptRange(const ImportColumn *column, float *low, float *high);

// Places rows samples (x, y, v) on grid into values ((nx + 1) x (ny + 1),
// row-major) with counts (same size, zeroed here). Null v: the values are
// the counts. Otherwise every point starts at background; values outside
// low..high (and NaN) are skipped; placement COLIMP_LAST keeps the last,
// COLIMP_SUM the sum, COLIMP_AVERAGE the mean of the samples of a point.
void ColImp_Place(const ColumnGrid *grid, const float *x, const float *y, const float *v, int rows, int placement,
                  float background, float low, float high, float *values, int32_t *counts);

// The defaults of a column import (X column 1, Y column 2, 100 intervals,
// rounded scales, average, background -999), then Prefs_ApplyColumnImport
// and the fill settings from the fill_* variables (the background ends as
// fill_value), then the mends: intervals below 1 become 100, a placement
// outside 0-2 becomes 2, column numbers below 1 become 1 and X + 1.
// Interactive imports always start with rounded scales.
void ColImp_InitSettings(ColumnImportSettings *settings, int interactive);

// The target ranges of the settings' columns: with rounded scales the
// columns' ranges widened to round numbers (AXIS_NiceRange), otherwise the
// given ranges divided plainly; the used intervals, increments and label
// formats are set. Nothing without both columns.
void ColImp_SetRanges(ColumnImportSettings *settings);

// The grid of the settings, first and last exchanged along X with flip_cols
// and along Y with flip_rows.
ColumnGrid ColImp_Grid(const ColumnImportSettings *settings, int flip_cols, int flip_rows);

// The column import of the job's columns (the engine calls it when a reader
// made columns): 0 when the data columns were processed (also for an empty
// list), 1 when the user cancelled the column choice or kriging failed
// after its own message, -1 on failure (after its message).
int IMP_GridColumns(ImportJob *job, ImportRequest *request);

// Kriges the samples of data (within its display range) onto the dataset's
// grid; with the variance flag also makes "<name>_var". 1 done, 0 failed
// (after "Covariance matrix inversion failed during kriging." where that was
// the cause), -1 when X and Y have different row counts.
int IMP_KrigeColumns(Dataset *dataset, const ImportColumn *x, const ImportColumn *y, const ImportColumn *data,
                     FillParameters *params);
