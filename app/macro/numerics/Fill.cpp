/*
 * Replaces the missing cells of a float grid in place, by nearest value, weighted average, kernel
 * smoothing, linear interpolation or kriging. Settings come from the fill_* symbols, are brought
 * into range and turned into an interval of values that count as missing. A scan then counts the
 * defined cells and settles the kriging ranges, and Fill_Grid picks the worker by method number.
 * That order matters: the workers test cells against the interval, and kriging relies on the
 * scan's count. File-level state holds the name of a remembered dataset and whether the last fill
 * was cancelled, so neither is kept per grid.
 */
#include "macro/numerics/Fill.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/Str.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/lang/MacroHost.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"

namespace {

// Fill_ScanGrid compares this name with the grid's own to decide whether the kriging ranges are
// kept or started afresh.
std::string g_remembered;
// Cleared on entry to Fill_Grid and set when a worker stops at the user's request, so it describes
// the latest fill.
bool g_cancelled = false;

// The row is widened before the multiplication, because a 50000 x 50000 grid has 2.5e9 cells, more
// than a 32-bit int can index.
inline int64_t at(int r, int c, int cols) { return static_cast<int64_t>(r) * cols + c; }

float *alloc_floats(int64_t n) { return static_cast<float *>(std::malloc(static_cast<size_t>(n) * sizeof(float))); }

void note(const char *text) { MacroHost_Print(text); }

} // namespace

// Reads the symbols into p and, when plan has a dataset with its own settings block, copies the
// result there too. The missing interval is not recomputed here, so a caller that goes on to test
// cells must run Fill_MissingRange or Fill_ScanGrid first.
void Prefs_ApplyFill(Plan *plan, FillParameters *p, int repair)
{
    if (!p)
        return;
    p->method = Sym_GetInt("fill_method");
    // The symbols for choices count from 1 and the fields from 0, so a symbol of 1 becomes 0. A
    // symbol of 0 gives -1, which Fill_InitParams later replaces with a default.
    p->line_direction = Sym_GetInt("fill_linear") - 1;
    p->weight_function = Sym_GetInt("fill_function") - 1;
    p->missing_test = Sym_GetInt("fill_equal") - 1;
    p->search_range = Sym_GetInt("fill_range");
    p->preserve = Sym_GetBool("fill_preserve");
    p->missing_value = Sym_GetFloat("fill_value");
    KrigParams &k = p->krig;
    // The same symbol feeds the weight function and the kriging model; which reading counts
    // depends on the method.
    k.model = Sym_GetInt("fill_function") - 1;
    k.desired = Sym_GetInt("fill_krigsamples");
    k.variance_flag = Sym_GetBool("fill_krigvarmatrix");
    k.stats_flag = Sym_GetBool("priv_fill_krigstats");
    double nugget = Sym_GetFloat("fill_krignugget");
    double sill = Sym_GetFloat("fill_krigsill");
    k.col_range = Sym_GetFloat("fill_krigcolrange");
    k.row_range = Sym_GetFloat("fill_krigrowrange");
    // A repair writes the new value back to its symbol as well as to p, so the two agree and the
    // next read does not repeat the message. The tests are written as !(x > 0) so that a NaN is
    // reset too.
    if (repair) {
        if (!(k.col_range > 0)) {
            k.col_range = 1;
            Sym_SetFloat("fill_krigcolrange", 1);
            note("* Column range <= 0, reset to 1");
        }
        if (!(k.row_range > 0)) {
            k.row_range = 1;
            Sym_SetFloat("fill_krigrowrange", 1);
            note("* Row range <= 0, reset to 1");
        }
        if (!(sill > 0)) {
            sill = 1;
            Sym_SetFloat("fill_krigsill", 1);
            note("* Sill <= 0, reset to 1");
        }
        if (nugget < 0) {
            nugget = 0;
            Sym_SetFloat("fill_krignugget", 0);
            note("* Nugget < 0, reset to 0");
        }
        // Runs after the sill and nugget have been repaired on their own, since it compares the
        // two. With the sill then above 0, a nugget of 0 is sure to satisfy it.
        if (!(sill > nugget)) {
            nugget = 0;
            Sym_SetFloat("fill_krignugget", 0);
            note("* Sill <= nugget, reset nugget to 0");
        }
    }
    k.nugget = nugget;
    // The field holds the sill above the nugget, not the total the user enters: a sill of 5 with a
    // nugget of 2 is stored as 3.
    k.sill = sill - nugget;
    // The pointer comparison keeps memcpy from being given the same block as source and
    // destination when p is already the dataset's own settings.
    if (plan && plan->dataset && plan->dataset->fill_settings && plan->dataset->fill_settings != p)
        std::memcpy(plan->dataset->fill_settings, p, sizeof *p);
}

// Sets defaults, lets the symbols override them, then replaces choices outside their range. The
// interval is computed last because it depends on the corrected missing_test.
void Fill_InitParams(FillParameters *p, float value, int repair)
{
    if (!p)
        return;
    // Fields that no symbol sets start at zero; krig.layer_range, for one, then counts as unset in
    // Fill_ScanGrid and gets the grid's extent.
    std::memset(p, 0, sizeof *p);
    p->method = 2;
    p->weight_function = 1;
    p->missing_value = value;
    p->krig.model = 1;
    p->krig.desired = 50;
    p->krig.stats_flag = 1;
    p->krig.sill = 1.0;
    Prefs_ApplyFill(nullptr, p, repair);
    // Method 0 is accepted and means no filling; an unknown number falls back to kernel smoothing.
    if (p->method < 0 || p->method > 5)
        p->method = 2;
    if (p->line_direction < 0 || p->line_direction > 2)
        p->line_direction = 0;
    if (p->weight_function < 0 || p->weight_function > 3)
        p->weight_function = 1;
    if (p->missing_test < 0 || p->missing_test > 2)
        p->missing_test = 2;
    if (p->search_range <= 0)
        p->search_range = 1;
    if (p->krig.model < 0 || p->krig.model > 3)
        p->krig.model = 1;
    Fill_MissingRange(p);
}

// Turns the missing value and its test into one closed interval, so that the cell test is two
// comparisons. Test 0 is equality within 0.01 percent, test 1 is greater than, and the rest is
// less than. For a value of 100 these give 99.99 to 100.01, 100.01 upward, and up to 99.99.
void Fill_MissingRange(FillParameters *p)
{
    if (!p)
        return;
    const float v = p->missing_value;
    // For a negative v the scaled values change places: -100 gives lo = -99.99 and hi = -100.01.
    // That is why the cases below choose by sign. For v = 0 both are 0, so equality becomes exact
    // and the other two tests use 0.0001 as their margin.
    const float lo = 0.9999f * v, hi = 1.0001f * v;
    switch (p->missing_test) {
    case 0:
        p->missing_low = v >= 0 ? lo : hi;
        p->missing_high = v >= 0 ? hi : lo;
        break;
    case 1:
        p->missing_low = v > 0 ? hi : (v < 0 ? lo : 0.0001f);
        p->missing_high = HUGE_VALF;
        break;
    default:
        p->missing_low = -HUGE_VALF;
        p->missing_high = v > 0 ? lo : (v < 0 ? hi : -0.0001f);
        break;
    }
}

// A NaN fails both comparisons and therefore counts as a defined cell.
bool Fill_IsMissing(const FillParameters *p, float v) { return p->missing_low <= v && v <= p->missing_high; }

void Fill_RememberDataset(const char *name)
{
    if (name)
        g_remembered = name;
}

// The pointer refers to the stored string, so it should not be held across a later
// Fill_RememberDataset.
const char *Fill_RememberedDataset(void) { return g_remembered.c_str(); }

bool Fill_LastCancelled(void) { return g_cancelled; }

// Refreshes the interval, counts the cells and returns the number missing. It needs at least one
// column and one row, because the last scale entries are read. The remembered name is compared but
// not updated here; that is left to Fill_RememberDataset.
int Fill_ScanGrid(FillParameters *p, const char *name, const float *values, int cols, int rows,
                  const float *xs, const float *ys)
{
    Fill_MissingRange(p);
    void *scope = MacroHost_ProgressPush(0, "Scanning Data...");
    int defined = 0, missing = 0;
    const int64_t n = static_cast<int64_t>(cols) * rows;
    for (int64_t i = 0; i < n; ++i) {
        if (Fill_IsMissing(p, values[i]))
            ++missing;
        else
            ++defined;
    }
    MacroHost_ProgressPop(scope);
    p->sample_count = defined;
    p->krig.sample_count = defined;
    p->krig.system_size = defined + 1;
    const double dx = xs ? static_cast<double>(xs[cols - 1]) - xs[0] : 0.0;
    const double dy = ys ? static_cast<double>(ys[rows - 1]) - ys[0] : 0.0;
    // The diagonal of the grid in scale units serves as the default range: extents of 3 and 4 give
    // 5. A null scale adds no extent.
    double d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 0) || !std::isfinite(d))
        d = 1.0; // a single cell or equal end scales: no extent to divide by
    KrigParams &k = p->krig;
    // Ranges, sill and nugget tuned for one dataset are dropped when a differently named one is
    // scanned. A null name takes the other branch, where positive ranges are kept.
    if (name && Str_CompareNoCase(name, g_remembered.c_str()) != 0) {
        k.col_range = k.row_range = k.layer_range = d;
        k.sill = 1.0;
        k.nugget = 0.0;
    } else {
        if (!(k.col_range > 0))
            k.col_range = d;
        if (!(k.row_range > 0))
            k.row_range = d;
        if (!(k.layer_range > 0))
            k.layer_range = d;
    }
    return missing;
}

int Fill_ScanDataset(const Dataset *ds, FillParameters *p)
{
    if (!ds || !p)
        return 0;
    return Fill_ScanGrid(p, ds->name, ds->values, ds->ncols, ds->nrows, ds->col_scale, ds->row_scale);
}

// Grows the defined area outward by one ring of neighbours per pass until no cell is left or a
// pass makes no progress. A cell gets the mean of its defined neighbours, or the last one found
// when mean_mode is 0. Returns 0 when the user interrupts, with the passes so far left in values.
int Fill_Remaining(float *values, int cols, int rows, const FillParameters *p, int mean_mode)
{
    const int64_t n = static_cast<int64_t>(cols) * rows;
    float *prev = alloc_floats(n);
    if (!prev)
        return FILL_NO_MEMORY;
    // Neighbour offsets (row, column): UL, UR, DL, DR, L, R, U, D.
    static const int dr[8] = {-1, -1, 1, 1, 0, 0, -1, 1};
    static const int dc[8] = {-1, 1, -1, 1, -1, 1, 0, 0};
    bool changed = true, left = true;
    while (changed && left) {
        changed = left = false;
        // Neighbours are read from this snapshot, so a cell filled in a pass cannot feed others in
        // the same pass and the result does not lean toward the scan direction.
        std::memcpy(prev, values, static_cast<size_t>(n) * sizeof(float));
        for (int r = 0; r < rows; ++r) {
            if (MacroHost_BeginWorking()) {
                std::free(prev);
                return 0;
            }
            for (int c = 0; c < cols; ++c) {
                if (!Fill_IsMissing(p, prev[at(r, c, cols)]))
                    continue;
                float sum = 0.0f, last = 0.0f;
                int count = 0;
                for (int k = 0; k < 8; ++k) {
                    const int rr = r + dr[k], cc = c + dc[k];
                    if (rr < 0 || rr >= rows || cc < 0 || cc >= cols)
                        continue;
                    const float v = prev[at(rr, cc, cols)];
                    if (Fill_IsMissing(p, v))
                        continue;
                    sum += v;
                    // The order of the offsets sets the priority when mean_mode is 0: later
                    // entries win, so direct neighbours beat diagonal ones and the cell below
                    // beats the rest.
                    last = v;
                    ++count;
                }
                if (!count) {
                    left = true;
                    continue;
                }
                const float v = mean_mode ? sum / count : last;
                values[at(r, c, cols)] = v;
                // A mean that lands in the missing interval fills nothing:
                // only a cell made defined counts as progress, so the
                // passes end.
                if (Fill_IsMissing(p, v))
                    left = true;
                else
                    changed = true;
            }
        }
    }
    std::free(prev);
    return FILL_DONE;
}

// Works from the defined cells outward: each one offers its value to the cells within R rows and
// columns. Method 1 keeps the closest offer, otherwise weighted offers are summed and divided by
// the weights. Cells out of reach go to Fill_Remaining. A return of 0 means the user interrupted.
int Fill_NearestWeighted(float *values, int cols, int rows, const float *xs, const float *ys,
                         const FillParameters *p)
{
    const bool nearest = p->method == 1;
    const int64_t n = static_cast<int64_t>(cols) * rows;
    const int steps = cols + rows - 2;
    double span = (xs ? std::fabs(static_cast<double>(xs[cols - 1]) - xs[0]) : 0.0) +
                  (ys ? std::fabs(static_cast<double>(ys[rows - 1]) - ys[0]) : 0.0);
    // The average spacing over both axes, used to express distances in cells. With 11 columns
    // spanning 10 and 11 rows spanning 20, s is 30 / 20 = 1.5. One factor for both axes keeps
    // their proportions.
    float s = steps > 0 ? static_cast<float>(span / steps) : 1.0f;
    if (!(s > 0) || !std::isfinite(s))
        s = 1.0f; // one cell or no extent: distances in cells
    int R = p->search_range < 1 ? 1 : p->search_range;
    const int most = cols > rows ? cols : rows;
    // A window wider than the longer side reaches no further cells, so clamping R changes no reach
    // and keeps r + R small.
    if (R > most)
        R = most;
    float *input = alloc_floats(n);
    float *a = alloc_floats(n); // best distance (nearest) or weight sum
    float *b = alloc_floats(n); // value sum (weighted)
    std::vector<char> fixed(static_cast<size_t>(n), 0);
    auto done = [&](int result) {
        std::free(input);
        std::free(a);
        std::free(b);
        return result;
    };
    if (!input || !a || !b)
        return done(FILL_NO_MEMORY);
    // Offers are read from this copy, because the nearest method writes to values during the scan
    // and a filled cell must not pass its value on.
    std::memcpy(input, values, static_cast<size_t>(n) * sizeof(float));
    for (int r = 0; r < rows; ++r) {
        if (MacroHost_BeginWorking())
            return done(0);
        for (int c = 0; c < cols; ++c) {
            const int64_t i = at(r, c, cols);
            if (nearest) {
                a[i] = 1e35f;
            } else if (p->preserve && !Fill_IsMissing(p, input[i])) {
                // A preserved cell is skipped from here on, so its entries in a and b stay unset
                // and must not be read.
                fixed[static_cast<size_t>(i)] = 1;
            } else {
                a[i] = 0.0f;
                b[i] = 0.0f;
            }
        }
    }
    // Scales the two exponential weights to the window: at a distance of R cells, L / A is 5, so
    // the weights fall to exp(-5), about 0.007, and exp(-sqrt(5)), about 0.107.
    const float A = static_cast<float>(R) * static_cast<float>(R) / 5.0f;
    void *scope = MacroHost_ProgressPush(1, "Filling data...");
    MacroHost_ProgressRange(0, 100, rows);
    for (int r = 0; r < rows; ++r) {
        if (MacroHost_ProgressTick(r)) {
            MacroHost_ProgressPop(scope);
            return done(0);
        }
        for (int c = 0; c < cols; ++c) {
            const float f = input[at(r, c, cols)];
            if (Fill_IsMissing(p, f))
                continue;
            const int r0 = r - R < 0 ? 0 : r - R, r1 = r + R >= rows ? rows - 1 : r + R;
            const int c0 = c - R < 0 ? 0 : c - R, c1 = c + R >= cols ? cols - 1 : c + R;
            for (int rr = r0; rr <= r1; ++rr) {
                const float ey = ys ? (ys[r] - ys[rr]) / s : static_cast<float>(r - rr);
                for (int cc = c0; cc <= c1; ++cc) {
                    const int64_t i = at(rr, cc, cols);
                    if (fixed[static_cast<size_t>(i)])
                        continue;
                    const float ex = xs ? (xs[c] - xs[cc]) / s : static_cast<float>(c - cc);
                    const float L = ex * ex + ey * ey;
                    if (nearest) {
                        const float d = std::sqrt(L);
                        // The strict comparison lets the first cell in scan order win a tie. A
                        // defined cell meets itself at distance 0 and so keeps its value.
                        if (d < a[i]) {
                            a[i] = d;
                            values[i] = f;
                        }
                        continue;
                    }
                    float w;
                    switch (p->weight_function) {
                    // The floor of 0.5 avoids division by zero at the cell itself and caps the
                    // weight at 2, against 1 for a neighbour one cell away.
                    case 0: w = 1.0f / std::fmax(std::sqrt(L), 0.5f); break;
                    case 1: w = 1.0f / std::fmax(L, 0.5f); break;
                    case 2: w = std::exp(-std::sqrt(L / A)); break;
                    default: w = std::exp(-L / A); break;
                    }
                    a[i] += w;
                    b[i] += f * w;
                }
            }
        }
    }
    MacroHost_ProgressPop(scope);
    int unreached = 0;
    if (!nearest) {
        for (int r = 0; r < rows; ++r) {
            if (MacroHost_BeginWorking())
                return done(0);
            for (int c = 0; c < cols; ++c) {
                const int64_t i = at(r, c, cols);
                if (fixed[static_cast<size_t>(i)])
                    continue;
                // Weights can underflow to nothing far from the data; dividing by such a sum would
                // be meaningless, so the cell is left for the neighbour passes.
                if (a[i] > 1e-35f)
                    values[i] = b[i] / a[i];
                else {
                    values[i] = input[i];
                    ++unreached;
                }
            }
        }
    }
    // Releases the work arrays before Fill_Remaining allocates its own; the returned value is not
    // needed.
    done(0);
    if (nearest || unreached)
        return Fill_Remaining(values, cols, rows, p, nearest ? 0 : 1);
    return FILL_DONE;
}

// Replaces cells by the mean of the defined values in their 3 x 3 window, and repeats until a pass
// finds a defined value for every cell. Defined cells are smoothed as well, once per pass, so
// large gaps mean a smoother grid. In a row of five with just the first defined, four passes are
// needed.
int Fill_KernelSmooth(float *values, int cols, int rows, const FillParameters *p)
{
    const int64_t n = static_cast<int64_t>(cols) * rows;
    float *prev = alloc_floats(n);
    if (!prev)
        return FILL_NO_MEMORY;
    int missing = 0;
    for (int64_t i = 0; i < n; ++i)
        missing += Fill_IsMissing(p, values[i]);
    void *scope = MacroHost_ProgressPush(1, "Kernel Smoothing...");
    MacroHost_ProgressRange(0, 100, missing > 0 ? missing : 1);
    int result = FILL_DONE;
    // Every pass that goes on makes a cell defined, so n + 1 passes bound
    // the loop even when smoothed values fall into the missing interval.
    for (int64_t pass = 0; pass <= n; ++pass) {
        std::memcpy(prev, values, static_cast<size_t>(n) * sizeof(float));
        int lacking = 0, still_missing = 0;
        bool filled_any = false;
        for (int r = 0; r < rows; ++r) {
            // Indexes past an edge are clamped to it, which counts border cells more than once: in
            // a corner of a 2 x 2 or larger grid, the corner cell itself makes up four of the nine
            // entries.
            const int rows3[3] = {r > 0 ? r - 1 : 0, r, r + 1 < rows ? r + 1 : rows - 1};
            for (int c = 0; c < cols; ++c) {
                const int cols3[3] = {c > 0 ? c - 1 : 0, c, c + 1 < cols ? c + 1 : cols - 1};
                float sum = 0.0f;
                int count = 0;
                for (int rr : rows3)
                    for (int cc : cols3) {
                        const float v = prev[at(rr, cc, cols)];
                        if (!Fill_IsMissing(p, v)) {
                            sum += v;
                            ++count;
                        }
                    }
                const int64_t i = at(r, c, cols);
                if (count) {
                    values[i] = sum / count;
                    if (Fill_IsMissing(p, prev[i]) && !Fill_IsMissing(p, values[i]))
                        filled_any = true;
                } else {
                    ++lacking;
                }
                still_missing += Fill_IsMissing(p, values[i]);
            }
        }
        if (!lacking)
            break;
        if (!filled_any) {
            // Nothing defined anywhere: no pass can fill a cell.
            result = FILL_NOTHING;
            break;
        }
        // Progress is the number of cells filled so far. After a cancel the finished passes stay
        // in values.
        if (MacroHost_ProgressTick(missing - still_missing)) {
            result = FILL_NOTHING;
            g_cancelled = true;
            break;
        }
    }
    MacroHost_ProgressPop(scope);
    std::free(prev);
    return result;
}

namespace {

// One line of count points (stride apart in values, positions pos[k * pstride]
// or k when pos is null) through its defined points, extended along the end
// segments.
void fill_line(float *v, int64_t stride, int count, const float *pos, int64_t pstride, const FillParameters *p,
               std::vector<int> &def)
{
    def.clear();
    for (int k = 0; k < count; ++k)
        if (!Fill_IsMissing(p, v[k * stride]))
            def.push_back(k);
    // With no defined point there is nothing to interpolate from, and with no gap nothing to do;
    // both leave the line as it is.
    if (def.empty() || static_cast<int>(def.size()) == count)
        return;
    if (def.size() == 1) {
        const float only = v[def[0] * stride];
        for (int k = 0; k < count; ++k)
            v[k * stride] = only;
        return;
    }
    auto position = [&](int k) { return pos ? static_cast<double>(pos[k * pstride]) : static_cast<double>(k); };
    // The defined values are copied out first, because the loop below rewrites the whole line
    // while still needing them.
    std::vector<double> dv(def.size()), dp(def.size());
    for (size_t j = 0; j < def.size(); ++j) {
        dv[j] = v[def[j] * stride];
        dp[j] = position(def[j]);
    }
    // Scales may run downward, so the direction is taken from the first two defined points; the
    // walk below expects the positions to keep to it.
    const bool increasing = dp[1] >= dp[0];
    size_t seg = 0;
    for (int k = 0; k < count; ++k) {
        const double x = position(k);
        // One step per point is enough, since points are visited in order and a segment is left
        // just after its end point. The last segment is kept for the points beyond it.
        if (seg + 2 < def.size() && (increasing ? x > dp[seg + 1] : x < dp[seg + 1]))
            ++seg;
        const double span = dp[seg + 1] - dp[seg];
        // Points outside the segment get t below 0 or above 1 and are extrapolated. With 10 at
        // position 1 and 20 at position 3, position 0 has t = -0.5 and gives 5, and position 4 has
        // t = 1.5 and gives 25.
        const double t = span != 0.0 ? (x - dp[seg]) / span : 0.0;
        v[k * stride] = static_cast<float>(dv[seg] + (dv[seg + 1] - dv[seg]) * t);
    }
}

void fill_rows(float *v, int cols, int rows, const float *xs, const FillParameters *p, std::vector<int> &def)
{
    for (int r = 0; r < rows; ++r)
        fill_line(v + at(r, 0, cols), 1, cols, xs, 1, p, def);
}

void fill_cols(float *v, int cols, int rows, const float *ys, const FillParameters *p, std::vector<int> &def)
{
    for (int c = 0; c < cols; ++c)
        fill_line(v + c, cols, rows, ys, 1, p, def);
}

} // namespace

// Direction 1 fills along rows and 2 along columns; a line without defined points then stays
// missing. Otherwise both orders, rows then columns and columns then rows, are run on separate
// copies and averaged, so neither axis is favoured. The second sweep also reaches lines the first
// had to leave.
int Fill_Linear(float *values, int cols, int rows, const float *xs, const float *ys, const FillParameters *p)
{
    std::vector<int> def;
    if (p->line_direction == 1) {
        fill_rows(values, cols, rows, xs, p, def);
        return FILL_DONE;
    }
    if (p->line_direction == 2) {
        fill_cols(values, cols, rows, ys, p, def);
        return FILL_DONE;
    }
    const int64_t n = static_cast<int64_t>(cols) * rows;
    float *other = alloc_floats(n);
    if (!other)
        return FILL_NO_MEMORY;
    std::memcpy(other, values, static_cast<size_t>(n) * sizeof(float));
    fill_rows(values, cols, rows, xs, p, def);
    fill_cols(values, cols, rows, ys, p, def);
    fill_cols(other, cols, rows, ys, p, def);
    fill_rows(other, cols, rows, xs, p, def);
    for (int64_t i = 0; i < n; ++i)
        values[i] = (values[i] + other[i]) / 2.0f;
    std::free(other);
    return FILL_DONE;
}

// Collects the defined cells as samples and hands them to krige_grid with the grid.
// p->sample_count must come from a scan of the same values, as it limits how many are taken. xs is
// required, while a null ys puts the samples at 0.
int Fill_Kriging(float *values, int cols, int rows, const float *xs, const float *ys, FillParameters *p,
                 float *variances)
{
    const int64_t n = static_cast<int64_t>(cols) * rows;
    int count = p->sample_count;
    std::vector<float> sv, sx, sy;
    try {
        sv.reserve(static_cast<size_t>(count));
        sx.reserve(static_cast<size_t>(count));
        sy.reserve(static_cast<size_t>(count));
    } catch (...) {
        return FILL_NO_MEMORY;
    }
    for (int64_t i = 0; i < n && static_cast<int>(sv.size()) < count; ++i)
        if (!Fill_IsMissing(p, values[i])) {
            const int r = static_cast<int>(i / cols), c = static_cast<int>(i % cols);
            sv.push_back(values[i]);
            sx.push_back(xs[c]);
            sy.push_back(ys ? ys[r] : 0.0f);
        }
    // The counts are set on a copy, from the samples actually collected, so the caller's settings
    // keep those of the scan.
    KrigParams k = p->krig;
    k.sample_count = static_cast<int>(sv.size());
    k.system_size = k.sample_count + 1;
    KrigGrid g = {};
    g.nx = cols;
    g.ny = rows;
    g.nz = 1;
    g.xscale = xs;
    g.yscale = ys;
    g.values = values;
    g.variances = variances;
    void *scope = MacroHost_ProgressPush(1, "Kriging Data...");
    const int result = krige_grid(&g, &k, sv.data(), sx.data(), sy.data(), nullptr);
    MacroHost_ProgressPop(scope);
    if (result == KRIG_CANCELLED) {
        g_cancelled = true;
        return FILL_NOTHING;
    }
    return result;
}

// Runs the chosen method on values. The interval in p must be up to date, and method 5 also needs
// the sample count, which Fill_ScanGrid provides. variances is passed on for kriging alone.
int Fill_Grid(float *values, int cols, int rows, const float *xs, const float *ys, FillParameters *p,
              float *variances)
{
    g_cancelled = false;
    if (!values || !p || cols < 1 || rows < 1)
        return FILL_NOTHING;
    switch (p->method) {
    case 1:
    case 4: {
        const int r = Fill_NearestWeighted(values, cols, rows, xs, ys, p);
        // This worker reports an interrupt as 0 instead of setting the flag itself, as kernel
        // smoothing and kriging do.
        if (r == 0)
            g_cancelled = true;
        return r;
    }
    case 2: return Fill_KernelSmooth(values, cols, rows, p);
    case 3: return Fill_Linear(values, cols, rows, xs, ys, p);
    case 5: return Fill_Kriging(values, cols, rows, xs, ys, p, variances);
    default: return FILL_DONE; // no fill: the values stay as they are
    }
}

// Fills a copy of source into result, whose data must have room for as many cells. Returns 1 on
// success, otherwise 0, with a status in result unless an argument or its data was null.
int MAC_FillMissing(const MacroNode *source, MacroNode *result)
{
    if (!source || !source->data || !result || !result->data)
        return 0;
    FillParameters p;
    Fill_InitParams(&p, 0.0f, 1);
    const int cols = source->cols, rows = source->rows;
    const int64_t n = static_cast<int64_t>(cols) * rows;
    // A nameless array: the scan keeps the settings of the fill variables,
    // whatever dataset the Fill Missing Data command filled before.
    Fill_ScanGrid(&p, nullptr, source->data, cols, rows, source->colscale, source->rowscale);
    std::memcpy(result->data, source->data, static_cast<size_t>(n) * sizeof(float));
    MacroNode *var = nullptr;
    // The variance array exists just for kriging with its flag set; a null var tells the steps
    // below that there is none to fill or store.
    if (p.method == 5 && p.krig.variance_flag) {
        var = MacroNode_New(MK_ARRAY, nullptr, nullptr);
        if (!var || MacroNode_CopyShape(var, source) != 0) {
            MacroNode_Free(var);
            result->status = MS_NO_MEMORY;
            return 0;
        }
    }
    const int r = Fill_Grid(result->data, cols, rows, result->colscale, result->rowscale, &p,
                            var ? var->data : nullptr);
    if (r > 0 && var) {
        char name[64] = "_var";
        // Looks for a free dataset name: if _var exists, _var2 is tried, then _var3 and so on,
        // with a bound that ends the search.
        for (int k = 2; MacroHost_FindDataset(name, nullptr) && k < 100000; ++k)
            std::snprintf(name, sizeof name, "_var%d", k);
        MacroHost_AssignDataset(name, var);
    }
    MacroNode_Free(var);
    if (r > 0)
        return 1;
    result->status = Fill_LastCancelled() ? MS_USER_INTERRUPT : MS_BAD_PARAMETERS;
    return 0;
}
