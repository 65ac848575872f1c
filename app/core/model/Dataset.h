// Dataset: the unit of data of velplot3.
//
// A named matrix of single-precision values (row-major: the value of column
// c in row r is values[r * ncols + c]; NaN marks a missing value) with a
// column scale and a row scale, names and print formats, data and display
// limits, colour settings for new windows, a selection, notes and the
// settings it was imported or filled with. Every dataset has exactly one
// spreadsheet (text) window; the other windows share it by reference, and
// a dataset is found by name only through its text window
// (find_text_window). The reference count equals the number of Plans that
// point at the dataset; Dataset_Release frees it with the last.
//
// Minima and maxima leave out values outside pref_minnumber ..
// pref_maxnumber (by default -INF and INF).
#pragma once
#include <cstddef>
#include <cstdint>

struct Plan;
struct ImportRequest;
struct ColumnImportSettings;
struct FillParameters;

struct Dataset {
    int whole_rows;            // whole rows selected
    int whole_cols;            // whole columns selected
    int sel_first_col, sel_first_row, sel_last_col, sel_last_row;   // 0-based, inclusive
    int anchor_col, anchor_row;        // fixed corner of a drag or Shift-extension
    float data_max, data_min;          // extremes within the preference limits
    int scale_method;          // colour scale method for new windows (1 linear, 2 index)
    int low_outlier, high_outlier;     // outlier colour indexes
    int first_index, last_index;       // colour-index range
    float display_max, display_min;    // range mapped onto the colour indexes
    float *col_scale;          // ncols values, owned
    float *row_scale;          // nrows values, owned
    float *values;             // nrows * ncols values, owned
    int16_t refcount;          // windows that show the dataset
    int notes_capacity;        // bytes of the notes buffer
    int ncols, nrows;          // at least 1
    float x_left, x_right;     // left edge of the first column, right edge of the last
    float y_first, y_last;     // edge of the first row, edge of the last row
    uint8_t modified;          // set by every change, cleared by a project save
    uint8_t project;           // saved as a project file of its own
    char name[256];            // valid identifier, unique ignoring case
    char xname[256];           // axis names ("col", "row" by default)
    char yname[256];
    char path[512];            // file it came from or was saved to
    char scale_format[50];     // printf formats such as "%9.1f"
    char data_format[51];
    char *notes;               // owned text or null
    // The settings the dataset was made with, each one malloc'ed block
    // (owned, freed with free()) or null.
    ImportRequest *import_settings;
    ColumnImportSettings *column_settings;
    FillParameters *fill_settings;
    Plan *text_window;         // its spreadsheet window's Plan (not owned)
};

// A rectangle of cells (0-based, inclusive).
struct CellRect {
    int first_col, first_row, last_col, last_row;
};

// Creation. Names are made valid identifiers (Sym_MakeValidName) and every
// routine fails with null when a dataset of that name exists.

// A new record with values and scales allocated but not filled. Formats come
// from text_formatdata / text_formatscales (set from the pref_ variables
// first when user_interactive), names from data_xname / data_yname, colour
// settings from color_min, color_max, color_lowoutlier, color_highoutlier;
// modified 1, reference count 0; lastnewdataset := the name. Null for
// dimensions below 1 (no message), a taken name, or out of memory (message
// 65288 with the byte count; nothing is left allocated).
Dataset *new_dataset(const char *name, int ncols, int nrows);
// new_dataset with scales 0, 1, ... and every value 0 (zero set) or 1, data
// and display range that value; opens its text window (the dataset is
// released and null returned when that fails) and sets the project flag.
Dataset *new_dataset_filled(const char *name, int ncols, int nrows, int zero);
// An independent copy of values, scales and fields, except: new name, no
// settings blocks, no text window, no notes, empty path, reference count 0,
// modified 1; lastnewdataset := the new name. Null when out of memory (no
// message).
Dataset *copy_dataset(const Dataset *dataset, const char *new_name);
// A copy of the cells of rect clipped to the dataset (null when nothing is
// left), with the matching parts of the scales, other fields as
// copy_dataset. Out of memory: message 65288 and null.
Dataset *copy_dataset_region(const Dataset *dataset, const CellRect *rect, const char *new_name);
// Copies y name, x name, data and scale formats, the four extents and the
// display range.
void copy_dataset_attributes(Dataset *to, const Dataset *from);
// Extract Selection: the dataset's selection (which must have no negative
// corner and last >= first) as a new dataset "<name>_x" made unique, shown
// in its own text window. The new text window's Plan, or null.
Plan *DS_ExtractSelection(Plan *plan);

// Lookup and windows.
// The text-window Plan of the dataset called name (case and leading blanks
// ignored), null when none.
Plan *find_text_window(const char *name);
// Creates and shows the dataset's spreadsheet window (at the head of the
// window list). On failure the half-made window is closed again, the
// reference count is what it was, the caller still owns the dataset, and
// null is returned.
Plan *open_text_window(Dataset *dataset);
// Closes every other window of the text window's dataset and every plot
// whose partner is the text window.
void Plan_CloseDependents(Plan *text_plan);
// A change notice: bits 1 / 2 the data / scale format changed (both are
// remembered in the known-format list); with bit 1, 2 or 4 the dataset is
// modified and its text window re-laid out, invalidated and its strip
// refreshed. Nothing for 0.
void Text_OnDatasetChanged(int bits, Plan *plan);
// TBar_Refresh(plan) when flag is set.
void DS_RefreshIfChanged(int flag, Plan *plan);
// Every plot window of the dataset takes the dataset's display range and
// is recomputed and invalidated.
void DS_PropagateDisplayRange(Plan *plan);

// Changes.
// Renames the dataset of plan's window (modified := 1): the new name is made
// valid (not tested for uniqueness: callers test first); every window title
// that begins with the old name (case-sensitive) gets the new one; the
// notebook strip hears of the old name removed and the new added.
void VW_ChangeNames(Plan *plan, const char *new_name, const char *xname, const char *yname);
// Every cell of the dataset's selection (clipped to the dataset) gets value;
// unless it is NaN the data range widens to include it; the selection
// min/max caches of the dataset's windows are dropped (except those whose
// selection is locked).
void DS_FillSelection(Plan *plan, float value);
// Extents from the scales: first value minus half the first step, last
// plus half the last step; a single column or row gives both extents equal
// to its value.
void dataset_update_extents(Dataset *dataset);

// Release: the reference count drops by one when positive; when it is then
// non-zero it is returned; at zero everything is freed and 0 returned.
// Nothing for null (0).
int Dataset_Release(Dataset *dataset);

// Min and max within pref_minnumber .. pref_maxnumber, NaN never counting:
// max starts at pref_minnumber and min at pref_maxnumber.
void RangeMinMax(const float *values, size_t count, float *out_max, float *out_min);
// The same over the window's shown selection (clipped to the dataset);
// when every selected value is NaN both become NaN. Cached in the window.
void SelectionMinMax(Plan *plan);

// name + suffix made a valid identifier; while a dataset of that name
// exists the digits 2, 3, ... are appended in turn. Writes at most 256
// bytes to out (which may be name itself). 1, or 0 when out or name is null.
int unique_dataset_name(char *out, const char *name, const char *suffix);

// The selection lock: windows whose selection is locked keep their min/max
// cache in DS_FillSelection (line plots; the line module installs the test).
void DS_SetSelectionLockTest(bool (*locked)(const Plan *plan));
// What the installed test says of plan (false without a test).
bool DS_IsSelectionLocked(const Plan *plan);
