/*
 * Turns scattered samples held in table columns into regular grid datasets, either by dropping
 * each sample on a grid point or by kriging. IMP_GridColumns drives a run: it loads settings,
 * derives the ranges, optionally asks the user, builds one ColumnGrid and calls grid_one for the
 * listed data columns until one returns nonzero. All grids of a run share that ColumnGrid and one
 * counts buffer, which ColImp_Place zeroes on entry. The host record, kept for the whole program,
 * supplies the column dialog and may replace the native fill.
 */
#include "io/columns/ColImport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/prefs/FilePath.h"
#include "core/symbols/Sym.h"
#include "io/import/Import.h"
#include "io/text/Txt.h"
#include "macro/numerics/Fill.h"
#include "macro/numerics/Krig.h"
#include "plot/axes/AxisTicks.h"

// Static storage starts zeroed, so until a host is installed no dialog is shown and Fill_Grid does
// the filling.
static ColumnImportHost g_host;

void ColImp_SetHost(const ColumnImportHost *host)
{
    if (host)
        g_host = *host;
    else
        std::memset(&g_host, 0, sizeof g_host);
}

// ---- the pure gridding -----------------------------------------------------

int ColImp_CellIndex(double v, double first, double last, int n)
{
    if (!std::isfinite(v) || n < 0)
        return -1;
    double span = last - first;
    // With n 0 every finite v gets index 0, whatever the span; ColImp_Grid relies on this for axes
    // it collapses. A zero span with n above 0 accepts only v equal to first.
    if (span == 0.0 || n == 0)
        return v == first || n == 0 ? 0 : -1;
    // Computed in double and range-checked before the conversion, so no
    // value far off the grid converts out of the int range.
    double t = (v - first) * n / span + 0.5;
    // On an axis 0..10 with n 10, v 3.4 gives t 3.9 and index 3, while 3.5 gives 4. Truncation
    // toward zero widens the low end: v -1.4 gives t -0.9 and still lands on 0, whereas v 10.5
    // gives t 11 and is dropped. A falling axis works too, because the signs of difference and
    // span cancel. The negated comparison also rejects a NaN t.
    if (!(t > -1.0) || t >= n + 1.0)
        return -1;
    int i = static_cast<int>(t);   // toward zero, as the grid rule asks
    return i >= 0 && i <= n ? i : -1;
}

// A display range of 100..200 becomes about 99.9..200.2, and a low bound of -100 about -100.1. A
// bound of 0 is not widened, and a null column gives 0..0.
void ColImp_AcceptRange(const ImportColumn *c, float *low, float *high)
{
    float lo = c ? c->display_min : 0.0f, hi = c ? c->display_max : 0.0f;
    *low = lo >= 0.0f ? lo * 0.999f : lo * 1.001f;
    *high = hi >= 0.0f ? hi * 1.001f : hi * 0.999f;
}

void ColImp_Place(const ColumnGrid *g, const float *x, const float *y, const float *v, int rows, int placement,
                  float background, float low, float high, float *values, int32_t *counts)
{
    // The casts come before the additions and the product, so the point count is not computed in
    // int.
    size_t cols = static_cast<size_t>(g->nx) + 1, points = cols * (static_cast<size_t>(g->ny) + 1);
    for (size_t k = 0; k < points; ++k) {
        values[k] = v ? background : 0.0f;
        counts[k] = 0;
    }
    for (int r = 0; r < rows; ++r) {
        int i = ColImp_CellIndex(x[r], g->x_first, g->x_last, g->nx);
        int j = ColImp_CellIndex(y[r], g->y_first, g->y_last, g->ny);
        if (i < 0 || j < 0)
            continue;
        // With nx 4 a row has 5 points, so i 2 and j 3 give k 17.
        size_t k = static_cast<size_t>(j) * cols + static_cast<size_t>(i);
        if (!v) {
            values[k] += 1.0f;
            ++counts[k];
            continue;
        }
        float s = v[r];
        if (!(s >= low && s <= high))
            continue;   // NaN and values outside the accepted range
        // The first accepted sample replaces the background instead of adding to it; otherwise a
        // background of -999 would enter every sum. Samples 2 and 4 leave 2, then 6, and the
        // averaging pass below makes 3.
        if (placement == COLIMP_LAST || counts[k] == 0)
            values[k] = s;
        else
            values[k] += s;
        ++counts[k];
    }
    // Points with no sample keep the background undivided, and a single sample is already its own
    // mean.
    if (v && placement == COLIMP_AVERAGE)
        for (size_t k = 0; k < points; ++k)
            if (counts[k] > 1)
                values[k] /= static_cast<float>(counts[k]);
}

// ---- settings --------------------------------------------------------------

void ColImp_InitSettings(ColumnImportSettings *s, int interactive)
{
    std::memset(s, 0, sizeof *s);
    s->x_number = 1;
    s->y_number = 2;
    s->x_asked = s->y_asked = 100;
    s->autoscale = 1;
    s->placement = COLIMP_AVERAGE;
    s->fill.missing_value = -999.0f;
    // The preferences overwrite the defaults above, so this call has to follow them and precede
    // the checks below, which mend what the preferences brought in.
    Prefs_ApplyColumnImport(nullptr, s);
    Fill_InitParams(&s->fill, -1e35f, 0);
    if (interactive)
        s->autoscale = 1;
    if (s->x_asked < 1)
        s->x_asked = 100;
    if (s->y_asked < 1)
        s->y_asked = 100;
    // A placement code outside 0-2 is taken as the average (read from the
    // variable itself: the settings record keeps only valid codes).
    int placement = Sym_GetInt("import_colplacement") - 1;
    if (placement < COLIMP_LAST || placement > COLIMP_AVERAGE)
        s->placement = COLIMP_AVERAGE;
    if (s->x_number < 1)
        s->x_number = 1;
    // Uses the X number already mended above: X 3 with Y 0 gives Y 4.
    if (s->y_number < 1)
        s->y_number = s->x_number + 1;
}

void ColImp_SetRanges(ColumnImportSettings *s)
{
    if (!s->x_column || !s->y_column)
        return;
    if (s->autoscale) {
        s->x_min = s->x_column->min;
        s->x_max = s->x_column->max;
        s->y_min = s->y_column->min;
        s->y_max = s->y_column->max;
    }
    // The axis routines receive the used counts by address and may change them; the asked counts
    // stay as the request.
    s->x_used = s->x_asked;
    s->y_used = s->y_asked;
    if (s->autoscale) {
        AXIS_NiceRange(&s->x_min, &s->x_max, &s->x_step, &s->x_used, s->x_format);
        AXIS_NiceRange(&s->y_min, &s->y_max, &s->y_step, &s->y_used, s->y_format);
    } else {
        AXIS_TickStep(&s->x_min, &s->x_max, &s->x_step, &s->x_used, s->x_format, 0);
        AXIS_TickStep(&s->y_min, &s->y_max, &s->y_step, &s->y_used, s->y_format, 0);
    }
}

// Flipping exchanges the ends of an axis and leaves the samples alone. ColImp_CellIndex and
// set_scales both cope with last below first.
ColumnGrid ColImp_Grid(const ColumnImportSettings *s, int flip_cols, int flip_rows)
{
    ColumnGrid g;
    g.nx = s->x_used < 0 ? 0 : s->x_used;
    g.ny = s->y_used < 0 ? 0 : s->y_used;
    g.x_first = flip_cols ? s->x_max : s->x_min;
    g.x_last = flip_cols ? s->x_min : s->x_max;
    g.y_first = flip_rows ? s->y_max : s->y_min;
    g.y_last = flip_rows ? s->y_min : s->y_max;
    // An axis without extent (a constant column with given scales) has one
    // grid point: every sample on it lands there.
    if (g.x_first == g.x_last || !std::isfinite(g.x_last - g.x_first))
        g.nx = 0;
    // The finite test also collapses an axis with an infinite or NaN end, which would otherwise
    // spoil the step and the cell index.
    if (g.y_first == g.y_last || !std::isfinite(g.y_last - g.y_first))
        g.ny = 0;
    return g;
}

// ---- datasets --------------------------------------------------------------

static bool is_data_column(const char *text, int n)
{
    const char *p = text;
    int m;
    while (TXT_ScanInt(&p, &m, 1) == 1)
        if (m == n)
            return true;
    return false;
}

// Grid scales, extents and axis names of a new grid dataset.
static void set_scales(Dataset *d, const ColumnGrid *g, const ColumnImportSettings *s)
{
    // The step is negative on a flipped axis and 0 on a single-point one. Each position is
    // computed from the first, so rounding does not add up: 0..10 with nx 4 gives dx 2.5 and
    // position 7.5 at i 3. The dataset must have nx + 1 by ny + 1 points.
    double dx = g->nx ? (static_cast<double>(g->x_last) - g->x_first) / g->nx : 0.0;
    double dy = g->ny ? (static_cast<double>(g->y_last) - g->y_first) / g->ny : 0.0;
    for (int i = 0; i <= g->nx; ++i)
        d->col_scale[i] = static_cast<float>(g->x_first + i * dx);
    for (int j = 0; j <= g->ny; ++j)
        d->row_scale[j] = static_cast<float>(g->y_first + j * dy);
    d->x_left = g->x_first;
    d->x_right = g->x_last;
    d->y_first = g->y_first;
    d->y_last = g->y_last;
    if (s->x_column && s->x_column->title[0])
        std::snprintf(d->xname, sizeof d->xname, "%s", s->x_column->title);
    if (s->y_column && s->y_column->title[0])
        std::snprintf(d->yname, sizeof d->yname, "%s", s->y_column->title);
}

// The dataset's own copies of the request and the settings (data columns
// " n"); a copy that cannot be made is left out.
static void keep_settings(Dataset *d, const ImportRequest *r, const ColumnImportSettings *s, int n)
{
    d->import_settings = static_cast<ImportRequest *>(std::malloc(sizeof *r));
    if (d->import_settings)
        *d->import_settings = *r;
    d->column_settings = static_cast<ColumnImportSettings *>(std::malloc(sizeof *s));
    if (d->column_settings) {
        *d->column_settings = *s;
        // The columns go with the job: the kept copy names them by number only.
        d->column_settings->x_column = d->column_settings->y_column = nullptr;
        // The copy stays with the dataset, and a window handle kept there could outlast its
        // window.
        d->column_settings->fill.krig.owner = nullptr;
        std::snprintf(d->column_settings->data_columns, sizeof d->column_settings->data_columns, " %d", n);
    }
}

// Opens the dataset's text window and finishes it; false (dataset
// released) when the window cannot be opened.
static bool show(Dataset *d, bool orient)
{
    // After false the dataset is gone, so callers return at once and must neither use nor release
    // it.
    if (!open_text_window(d)) {
        Dataset_Release(d);
        return false;
    }
    if (orient)
        IMP_ApplyTranspose(d);
    d->modified = 1;
    d->project = 0;
    return true;
}

// The filled copy "<name>_md" of a grid: 0 made (or nothing to do), -1 failed.
static int fill_copy(const Dataset *d, FillParameters *fill)
{
    char name[256];
    // The fill works on a copy, so the grid as placed remains available beside it.
    unique_dataset_name(name, d->name, "_md");
    Dataset *copy = copy_dataset(d, name);
    if (!copy)
        return -1;
    int result;
    if (g_host.fill) {
        result = g_host.fill(copy, fill);
    } else {
        result = Fill_Grid(copy->values, copy->ncols, copy->nrows, copy->col_scale, copy->row_scale, fill, nullptr);
        if (result >= 0) {
            // RangeMinMax takes the address of the maximum before that of the minimum. Only the
            // native fill sets the ranges here; a host fill receives the dataset itself.
            RangeMinMax(copy->values, static_cast<size_t>(copy->ncols) * copy->nrows, &copy->data_max,
                        &copy->data_min);
            copy->display_min = copy->data_min;
            copy->display_max = copy->data_max;
        }
    }
    if (result < 0) {
        MSG_Warning("Fill missing data failed.  Probably out of memory", nullptr);
        Dataset_Release(copy);
        return -1;
    }
    // Runs after either fill and overrides one end of the display range with the missing-value
    // limit: test 2 sets the lower end, test 1 the upper.
    if (fill->missing_test == 2)
        copy->display_min = fill->missing_high;
    else if (fill->missing_test == 1)
        copy->display_max = fill->missing_low;
    return show(copy, false) ? 0 : -1;
}

// The dataset d stays the caller's whatever the result; only the variance dataset is released here
// on failure. During the call d's scales are overwritten and restored, and the sample counts in
// params are changed for good.
int IMP_KrigeColumns(Dataset *d, const ImportColumn *xc, const ImportColumn *yc, const ImportColumn *dc,
                     FillParameters *params)
{
    if (!d || !xc || !yc || !dc || !params || xc->rows != yc->rows)
        return -1;
    int rows = xc->rows < dc->rows ? xc->rows : dc->rows;
    // One block holds x, y and value arrays of rows floats each. Asking for at least one row
    // avoids a zero-size malloc, which may return null and would look like exhausted memory.
    float *buffer = static_cast<float *>(std::malloc(sizeof(float) * 3 * (rows > 0 ? rows : 1)));
    if (!buffer)
        return 0;
    float *sx = buffer, *sy = buffer + rows, *sz = buffer + 2 * rows;
    Dataset *var = nullptr;
    if (params->krig.variance_flag) {
        char name[256];
        unique_dataset_name(name, d->name, "_var");
        var = new_dataset(name, d->ncols, d->nrows);
        if (!var) {
            std::free(buffer);
            return 0;
        }
        std::memcpy(var->col_scale, d->col_scale, sizeof(float) * d->ncols);
        std::memcpy(var->row_scale, d->row_scale, sizeof(float) * d->nrows);
    }
    // With normalisation both coordinates map onto 0..1 by their column's
    // range, and the grid's scales the same way for the computation.
    double fx = 1.0, ox = 0.0, fy = 1.0, oy = 0.0;
    // A column range of 10..30 gives fx 0.05 and ox -0.5, so 20 becomes 0.5. A constant column
    // keeps the factor 1 and is only shifted to 0, which avoids a division by zero.
    if (params->krig.import_flag) {
        if (xc->max - xc->min != 0.0f)
            fx = 1.0 / (static_cast<double>(xc->max) - xc->min);
        if (yc->max - yc->min != 0.0f)
            fy = 1.0 / (static_cast<double>(yc->max) - yc->min);
        ox = -fx * xc->min;
        oy = -fy * yc->min;
    }
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        float v = dc->values[r];
        // Kriging takes the exact display range, without the widening that ColImp_AcceptRange
        // applies for placement. The negated test also drops NaN.
        if (!(v >= dc->display_min && v <= dc->display_max))
            continue;
        sx[n] = static_cast<float>(xc->values[r] * fx + ox);
        sy[n] = static_cast<float>(yc->values[r] * fy + oy);
        sz[n] = v;
        ++n;
    }
    // Set after the filter loop, because the counts are those of the accepted samples and not of
    // the rows.
    params->krig.sample_count = n;
    params->krig.system_size = n + 1;
    params->sample_count = n;
    // The scales are mapped in place because the grid record below points straight at them. No
    // return may be added between here and the loops that map them back.
    for (int i = 0; i < d->ncols; ++i)
        d->col_scale[i] = static_cast<float>(d->col_scale[i] * fx + ox);
    for (int j = 0; j < d->nrows; ++j)
        d->row_scale[j] = static_cast<float>(d->row_scale[j] * fy + oy);
    KrigGrid grid;
    std::memset(&grid, 0, sizeof grid);
    grid.nx = d->ncols;
    grid.ny = d->nrows;
    grid.nz = 1;
    grid.xscale = d->col_scale;
    grid.yscale = d->row_scale;
    grid.values = d->values;
    grid.variances = var ? var->values : nullptr;
    int result = krige_grid(&grid, &params->krig, sz, sx, sy, nullptr);
    std::free(buffer);
    // Undone before the result is examined, so a failed run also gets its scales back, apart from
    // float rounding.
    for (int i = 0; i < d->ncols; ++i)
        d->col_scale[i] = static_cast<float>((d->col_scale[i] - ox) / fx);
    for (int j = 0; j < d->nrows; ++j)
        d->row_scale[j] = static_cast<float>((d->row_scale[j] - oy) / fy);
    if (result == KRIG_DONE) {
        if (var) {
            // Copied a second time so that both datasets carry the same positions, including any
            // rounding left by mapping there and back.
            std::memcpy(var->col_scale, d->col_scale, sizeof(float) * d->ncols);
            std::memcpy(var->row_scale, d->row_scale, sizeof(float) * d->nrows);
            copy_dataset_attributes(var, d);
            RangeMinMax(var->values, static_cast<size_t>(var->ncols) * var->nrows, &var->data_max, &var->data_min);
            var->display_min = var->data_min;
            var->display_max = var->data_max;
            // If the window cannot be opened, show releases the variance dataset, and the kriged
            // grid still counts as done.
            show(var, false);
        }
        return 1;
    }
    // Only these two results bring a message; any other failure returns 0 silently.
    if (result == KRIG_FAILED || result == KRIG_BAD_MATRIX)
        MSG_Warning("Covariance matrix inversion failed during kriging.", static_cast<HWND>(params->krig.owner));
    Dataset_Release(var);
    return 0;
}

// One grid dataset for data column n: 0 made, -1 failed, 1 kriging failed
// after its message.
static int grid_one(const ImportJob *job, const ImportRequest *r, ColumnImportSettings *s, const ColumnGrid *g,
                    int n, int32_t *counts)
{
    // Column 0 leaves dc null, which selects the counting path and a name ending in _0 further
    // down.
    const ImportColumn *dc = n > 0 ? IMP_NthColumn(job, n) : nullptr;
    char raw[512], name[256];
    if (dc && dc->title[0])
        std::snprintf(raw, sizeof raw, "%s", dc->title);
    else
        std::snprintf(raw, sizeof raw, "%s_%d", IMP_BaseName(job->path), dc ? n : 0);
    unique_dataset_name(name, raw, nullptr);
    Dataset *d = new_dataset(name, g->nx + 1, g->ny + 1);
    if (!d)
        return -1;
    std::snprintf(d->path, sizeof d->path, "%s", job->path);
    Fill_RememberDataset(d->name);
    keep_settings(d, r, s, n);
    set_scales(d, g, s);
    size_t points = static_cast<size_t>(d->ncols) * d->nrows;
    // Kriging needs a data column; a count grid is placed as without it.
    bool krige = s->fill.method == 5 && dc;
    if (!krige) {
        const ImportColumn *xc = s->x_column, *yc = s->y_column;
        int rows = xc->rows < yc->rows ? xc->rows : yc->rows;
        if (dc) {
            float low, high;
            ColImp_AcceptRange(dc, &low, &high);
            rows = rows < dc->rows ? rows : dc->rows;
            // Points without a sample receive the missing value from the same fill record that
            // fill_copy uses later.
            ColImp_Place(g, xc->values, yc->values, dc->values, rows, s->placement, s->fill.missing_value, low,
                         high, d->values, counts);
            // The display range comes from the column, so the background value does not stretch
            // it. With COLIMP_SUM the grid's values can lie beyond it.
            d->display_min = dc->display_min;
            d->display_max = dc->display_max;
            RangeMinMax(d->values, points, &d->data_max, &d->data_min);
        } else {
            ColImp_Place(g, xc->values, yc->values, nullptr, rows, 0, 0.0f, 0.0f, 0.0f, d->values, counts);
            float most = 0.0f;
            // Counts cannot be negative, so the search may start from 0.
            for (size_t k = 0; k < points; ++k)
                most = d->values[k] > most ? d->values[k] : most;
            d->display_min = d->data_min = 0.0f;
            d->display_max = d->data_max = most;
        }
        if (!show(d, true))
            return -1;
        // The copy is made after show has oriented d, so it inherits the orientation; fill_copy
        // therefore passes false to avoid transposing twice.
        if (s->fill.method >= 1 && s->fill.method <= 4)
            return fill_copy(d, &s->fill);
        return 0;
    }
    s->fill.krig.owner = r->owner;
    int k = IMP_KrigeColumns(d, s->x_column, s->y_column, dc, &s->fill);
    // IMP_KrigeColumns leaves d to its caller, so it is released here. Its 0 becomes 1, which also
    // ends the loop over the data columns.
    if (k != 1) {
        Dataset_Release(d);
        return k == -1 ? -1 : 1;
    }
    RangeMinMax(d->values, points, &d->data_max, &d->data_min);
    d->display_min = d->data_min;
    d->display_max = d->data_max;
    return show(d, true) ? 0 : -1;
}

// Data columns are handled in the order of the list. When one fails, the grids already shown stay
// open, and the settings are stored only after an interactive run that succeeded throughout.
int IMP_GridColumns(ImportJob *job, ImportRequest *r)
{
    if (!job || !r || !job->column)
        return -1;
    // Every column is cut to the shortest.
    int shortest = -1;
    for (ImportColumn *c = job->column->first; c; c = c->next)
        if (shortest < 0 || c->rows < shortest)
            shortest = c->rows;
    // The cut is written into the job's own columns. It also gives X and Y equal row counts, which
    // IMP_KrigeColumns demands.
    for (ImportColumn *c = job->column->first; c; c = c->next)
        c->rows = shortest;

    bool interactive = !r->non_interactive;
    ColumnImportSettings s;
    ColImp_InitSettings(&s, interactive);
    s.x_column = IMP_NthColumn(job, s.x_number);
    s.y_column = IMP_NthColumn(job, s.y_number);
    if (!s.x_column || !s.y_column) {
        MSG_Warning("No data exists for the selected x and/or y column numbers.", r->owner);
        return -1;
    }
    ColImp_SetRanges(&s);
    double d = std::hypot(static_cast<double>(s.x_max) - s.x_min, static_cast<double>(s.y_max) - s.y_min);
    KrigParams &k = s.fill.krig;
    // The default range is the diagonal of the X-Y area: extents of 3 and 4 give 5. A
    // non-interactive run keeps its own ranges only if all three are positive; one bad value
    // replaces them all, and the sill as well.
    if (interactive || k.col_range <= 0 || k.row_range <= 0 || k.layer_range <= 0) {
        k.col_range = k.row_range = k.layer_range = d;
        k.sill = 1.0;
    }
    if (interactive) {
        if (g_host.ask_columns)
            g_host.ask_columns(r->owner, &s, job);
        // Cancel leaves both numbers at 0, while columns 1 and 2, the lowest distinct pair, add up
        // to exactly 3.
        if (s.x_number + s.y_number < 3)
            return 1;
        // The dialog may have changed the numbers, so the pointers found before it have to be
        // looked up again.
        s.x_column = IMP_NthColumn(job, s.x_number);
        s.y_column = IMP_NthColumn(job, s.y_number);
        if (!s.x_column || !s.y_column) {
            MSG_Warning("No data exists for the selected x and/or y column numbers.", r->owner);
            return -1;
        }
    }
    Fill_MissingRange(&s.fill);
    int n_col = 1;
    for (ImportColumn *c = job->column->first; c; c = c->next, ++n_col)
        if (is_data_column(s.data_columns, n_col))
            c->fill = s.fill.missing_value;

    // The grid depends on X, Y and the flip variables but not on a data column, so one grid and
    // one buffer serve the whole list.
    ColumnGrid g = ColImp_Grid(&s, Sym_GetBool("import_flipcols"), Sym_GetBool("import_fliprows"));
    size_t points = (static_cast<size_t>(g.nx) + 1) * (static_cast<size_t>(g.ny) + 1);
    int32_t *counts = static_cast<int32_t *>(std::malloc(points * sizeof(int32_t)));
    if (!counts) {
        MSG_SystemError(0, IDS_NOMEMORY);
        return -1;
    }
    int result = 0;
    const char *p = s.data_columns;
    int n;
    // TXT_ScanInt moves p past each number it reads. An empty list never enters the body and
    // counts as success.
    while (result == 0 && TXT_ScanInt(&p, &n, 1) == 1)
        result = grid_one(job, r, &s, &g, n, counts);
    std::free(counts);
    if (result == 1)
        return 1;
    if (result != 0)
        return -1;
    if (interactive)
        IMP_StoreSettings(r, &s);
    return 0;
}
