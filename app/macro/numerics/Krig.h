// Krig: ordinary kriging of scattered samples onto a regular grid.
//
// Every grid cell gets a weighted sum of nearby samples, the weights solving
// the ordinary-kriging system of a covariance model with nugget c0, partial
// sill c and one range per axis. The grid is worked in rectangular blocks:
// a set-up pass sizes the blocks from the wanted number of samples per
// block, every block collects its samples from a window around it, and the
// block's system is inverted once and reused for each of its cells.
#pragma once

#include <cstdint>

// The target grid, filled by the caller.
struct KrigGrid {
    int nx, ny, nz;                   // columns, rows, layers
    int block_x0, block_y0, block_z0; // work: first column, row, layer of the block
    int block_x1, block_y1, block_z1; // work: one past the last of the block
    const float *xscale;              // nx positions
    const float *yscale;              // ny positions or null
    const float *zscale;              // nz positions or null
    float *values;                    // nx x ny x nz estimates, row-major, layer after layer
    float *variances;                 // same layout, or null when not wanted
};

// Settings in, work storage during a run.
struct KrigParams {
    int model;          // 0 linear, 1 spherical, 2 exponential, 3 Gaussian
    int sample_count;   // N
    int desired;        // wanted samples per block D
    int system_size;    // N + 1
    int variance_flag;  // the caller also wants variances
    int stats_flag;     // report the run's statistics after a completed run
    double nugget;      // c0 >= 0
    double sill;        // partial sill c = full sill - nugget, > 0
    double col_range;   // range along x in x-scale units
    double row_range;   // range along y
    double layer_range; // range along z
    double *work;       // work storage of a block (krige_grid's own copy only)
    void *owner;        // parent window of the statistics box
    int import_flag;    // kept by the column import; not read here
};

// Results of krige_grid.
enum KrigResult {
    KRIG_BAD_MATRIX = -2, // the inverse check failed
    KRIG_FAILED = -1,     // no storage, or a block's matrix cannot be inverted
    KRIG_NO_SAMPLES = 0,  // no sample in any window, or sample arrays missing
    KRIG_DONE = 1,        // every block estimated
    KRIG_CANCELLED = 2,   // the user cancelled: blocks not reached hold 0
};

// What the statistics box shows of a run.
struct KrigStats {
    int samples;           // N
    int largest, smallest; // largest and smallest number of samples of a block
    int block_x, block_y, block_z; // block steps (y and z 0 for one row or layer)
    uint32_t ticks;        // block loop time in sixtieths of a second
};

// Shows a run's statistics (installed by the windowed program; the box is
// shown only when the program is interactive). Null: nothing is shown.
typedef void (*KrigStatsHandler)(const KrigStats *stats, void *owner);
void Krig_SetStatsHandler(KrigStatsHandler handler);

// The covariance of two points at scaled distance h (h > 0): c g(h) for
// h <= 1 by the model, 0 beyond. Coincident points are handled by the
// caller (c0 + c).
double Krig_Covariance(int model, double c, double h);

// A job of a run: job(context, index, worker) kriges one block row with the
// storage of worker number `worker`.
typedef void (*KrigJob)(void *context, int index, int worker);
// Runs job(context, i, worker) once for every i below count, each job's
// index taken in rising order by whichever worker is free, and returns when
// all have run. Worker numbers are below `workers`; worker 0 is the calling
// thread, and two jobs of the same worker number never run at the same time.
typedef void (*KrigRunner)(int count, int workers, KrigJob job, void *context);

// Installs the runner krige_grid spreads its block rows over and its
// number of workers; null (the default) runs them in turn on the calling
// thread. The results are the same bits with any runner: every block row
// starts afresh. Progress, cancel and the statistics box stay on the calling
// thread (worker 0 ticks the progress before each of its blocks; a cancel or
// a failure stops the jobs after it).
void Krig_SetRunner(KrigRunner runner, int workers);

// The number of workers the programs krige with on `processors` processors:
// all of them up to 4 (at least 1).
int Krig_DefaultWorkers(int processors);

// Kriges the samples (parallel arrays of params->sample_count values;
// y or z null when the samples have no such position) onto the grid: every
// value is first set to 0, then every cell is estimated. Distances use y
// only when the grid has more than one row and the samples have y (z
// likewise), the same in the system and the right-hand side. A block whose
// window holds fewer samples than wanted widens it by one index a side at a
// time, until it holds the wanted number or every sample (at least one).
// Works on a copy of params. On a failure the values of the block rows
// after the failing block's are 0 (with a row split among workers, its own
// too); variances of cells not estimated are left as they were. Returns a
// KrigResult; the statistics handler
// is called after KRIG_DONE and KRIG_CANCELLED when the statistics flag is
// set.
int krige_grid(KrigGrid *grid, const KrigParams *params, const float *values, const float *x, const float *y,
               const float *z);

// The statistics of the last run of krige_grid.
KrigStats Krig_LastStats(void);
