// Fill: estimates for the missing cells of a matrix. A cell is missing when
// its value lies in the closed interval around the missing value that the
// missing test gives; every other cell, NaN included, is defined. Methods:
// nearest neighbour, kernel smoothing, linear interpolation along rows and
// columns, weighted fill and kriging.
#pragma once

#include "macro/numerics/Krig.h"

struct Dataset;
struct Plan;
struct MacroNode;

struct FillParameters {
    int method;          // 0 no fill, 1 nearest, 2 kernel smoothing, 3 linear, 4 weighted, 5 kriging
    int line_direction;  // linear fill: 0 rows and columns, 1 rows, 2 columns
    int weight_function; // weighted fill: 0 linear, 1 spherical, 2 exponential, 3 Gaussian
    int missing_test;    // 0 equal to, 1 greater than, 2 less than the missing value
    int search_range;    // nearest and weighted fill: half width of the search window in cells
    int preserve;        // weighted fill keeps the defined cells
    int sample_count;    // defined cells, set by the scan
    float missing_value;
    float missing_low, missing_high; // the interval of missing values
    KrigParams krig;
};

// What the fill settings of the last call gave (besides the result).
enum FillResult {
    FILL_DONE = 1,
    FILL_NOTHING = 0,    // cancelled, or nothing could be filled
    FILL_NO_MEMORY = -1, // work storage not available
};

// Every field 0, then the defaults (method 2, weight function 1, missing
// value `value`, kriging model 1, 50 desired samples, statistics flag 1,
// partial sill 1), then Prefs_ApplyFill (repairing bad kriging values when
// `repair` is set), then out-of-range codes replaced, then
// Fill_MissingRange.
void Fill_InitParams(FillParameters *params, float value, int repair);

// The fill macro variables into params (fill_method, fill_linear - 1,
// fill_function - 1, fill_equal - 1, fill_range, fill_preserve, fill_value,
// fill_krigsamples, fill_krigvarmatrix, priv_fill_krigstats,
// fill_krignugget, fill_krigcolrange, fill_krigrowrange, fill_krigsill as
// the full sill). With `repair`, ranges and a sill not above 0 become 1, a
// nugget below 0 becomes 0 and a sill not above the nugget sets the nugget
// to 0; each repair is written back to its variable and noted ("* Sill <= 0,
// reset to 1", ...) in the notebook under evaluation. When plan is given and
// its dataset keeps fill settings, the record is copied there too.
void Prefs_ApplyFill(Plan *plan, FillParameters *params, int repair);

// Sets the missing interval from the missing value and test (products in
// float): equal to [0.9999 v, 1.0001 v] (ordered), greater than from the
// bound 0.01 % beyond v up, less than from it down (0.0001 for v = 0).
void Fill_MissingRange(FillParameters *params);

// True when v lies in the missing interval (NaN never does).
bool Fill_IsMissing(const FillParameters *params, float v);

// Remembers the name of the dataset filled last (null is ignored).
void Fill_RememberDataset(const char *name);
const char *Fill_RememberedDataset(void);

// The scan before and after the dialog: Fill_MissingRange, the defined
// cells counted into the sample counts (kriging: system size that plus 1).
// With d the diagonal of the scales' extent (1 when that is 0): when `name`
// differs from the remembered name (ignoring case) the kriging ranges
// become d, the partial sill 1 and the nugget 0; otherwise (and always for
// a null name, so that the built-in does not depend on earlier fills)
// ranges not above 0 become d. Returns the number of missing cells.
int Fill_ScanGrid(FillParameters *params, const char *name, const float *values, int cols, int rows,
                  const float *colscale, const float *rowscale);
int Fill_ScanDataset(const Dataset *dataset, FillParameters *params);

// Fills values (cols x rows, row-major, positions from the scales) in place
// by params->method; for kriging also writes variances (null: none).
// Returns 1 done, 0 cancelled or nothing done (method 0 leaves the values
// and returns 1), -1 short of storage, or a krige_grid failure (-2, -1, 0).
// Fill_LastCancelled tells a cancel apart.
int Fill_Grid(float *values, int cols, int rows, const float *colscale, const float *rowscale,
              FillParameters *params, float *variances);
bool Fill_LastCancelled(void);

// The methods, on the same arguments as Fill_Grid.
int Fill_NearestWeighted(float *values, int cols, int rows, const float *xs, const float *ys,
                         const FillParameters *params);
int Fill_KernelSmooth(float *values, int cols, int rows, const FillParameters *params);
int Fill_Linear(float *values, int cols, int rows, const float *xs, const float *ys, const FillParameters *params);
int Fill_Kriging(float *values, int cols, int rows, const float *xs, const float *ys, FillParameters *params,
                 float *variances);

// Remaining missing cells from their eight neighbours, pass after pass:
// mean mode (1) their mean, nearest mode (0) the last defined one in the
// order UL, UR, DL, DR, L, R, U, D. Returns 0 after a cancel, else 1.
int Fill_Remaining(float *values, int cols, int rows, const FillParameters *params, int mean_mode);

// The fillmissing(array) built-in: the settings from the fill variables
// (repaired), the scan of the argument, a copy of its values filled into
// result. With kriging and the variance flag the variances become a new
// dataset "_var" (made unique). Returns 1, or 0 with the result's status
// set (-101 for a cancel, else -103).
int MAC_FillMissing(const MacroNode *source, MacroNode *result);
