#include "macro/numerics/Krig.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/Num.h"
#include "macro/host/MacroHost.h"
#include "macro/numerics/Matrix.h"

namespace {

KrigStatsHandler g_stats_handler = nullptr;
KrigStats g_last_stats = {};

// A window in positions: inclusive bounds on each axis; an axis that is not
// used, or that has a single grid point, is unbounded.
struct Window {
    double lo[3], hi[3];
    double tol[3]; // relative tolerance of the duplicate test
};

// The samples with finite positions bucketed on a regular grid over their
// extent (x and, when used, y), so that a window reads only the buckets it
// overlaps. Bucket lists keep the samples' given order.
struct SampleIndex {
    double x0 = 0, y0 = 0, bw = 1, bh = 1;
    int gx = 1, gy = 1;
    std::vector<int> start, items;
};

struct Run {
    const KrigGrid *g;
    KrigParams p;
    const float *v, *x, *y, *z;
    int N;
    bool use_y, use_z;
    double lo[3], hi[3]; // extent of the samples with finite positions
    int finite;          // their count
    SampleIndex index;
    std::vector<int> candidates;
    std::vector<char> seen;
};

double coord(const Run &r, int axis, int s)
{
    return axis == 0 ? r.x[s] : axis == 1 ? r.y[s] : r.z[s];
}

bool axis_used(const Run &r, int axis) { return axis == 0 || (axis == 1 && r.use_y) || (axis == 2 && r.use_z); }

// Position of grid index i on an axis of n points with scale s, extended
// beyond the ends along the end steps.
double index_position(const float *s, int n, int i)
{
    if (i < 0)
        return s[0] + (static_cast<double>(s[1]) - s[0]) * i;
    if (i >= n)
        return s[n - 1] + (static_cast<double>(s[n - 1]) - s[n - 2]) * (i - (n - 1));
    return s[i];
}

// The window of the inclusive index bounds i0[a] .. i1[a].
Window make_window(const Run &r, const int *i0, const int *i1)
{
    Window w;
    const float *scales[3] = {r.g->xscale, r.g->yscale, r.g->zscale};
    const int counts[3] = {r.g->nx, r.g->ny, r.g->nz};
    for (int a = 0; a < 3; ++a) {
        if (!axis_used(r, a) || counts[a] < 2) {
            w.lo[a] = -HUGE_VAL;
            w.hi[a] = HUGE_VAL;
            w.tol[a] = 0.001;
            continue;
        }
        double p0 = index_position(scales[a], counts[a], i0[a]);
        double p1 = index_position(scales[a], counts[a], i1[a]);
        if (p0 > p1)
            std::swap(p0, p1);
        w.lo[a] = p0;
        w.hi[a] = p1;
        w.tol[a] = std::fmin(std::fabs(p1 - p0) * 0.000001, 0.001);
    }
    return w;
}

bool inside(const Run &r, const Window &w, int s)
{
    for (int a = 0; a < 3; ++a) {
        if (!axis_used(r, a))
            continue;
        const double c = coord(r, a, s);
        if (!(c >= w.lo[a] && c <= w.hi[a]))
            return false;
    }
    return true;
}

// True when the window holds every sample with a finite position.
bool covers_all(const Run &r, const Window &w)
{
    for (int a = 0; a < 3; ++a)
        if (axis_used(r, a) && (w.lo[a] > r.lo[a] || w.hi[a] < r.hi[a]))
            return false;
    return true;
}

void build_index(Run &r)
{
    SampleIndex &ix = r.index;
    for (int a = 0; a < 3; ++a) {
        r.lo[a] = HUGE_VAL;
        r.hi[a] = -HUGE_VAL;
    }
    std::vector<int> ok;
    ok.reserve(static_cast<size_t>(r.N));
    for (int s = 0; s < r.N; ++s) {
        bool finite = true;
        for (int a = 0; a < 3 && finite; ++a)
            if (axis_used(r, a) && !std::isfinite(coord(r, a, s)))
                finite = false;
        if (!finite)
            continue;
        ok.push_back(s);
        for (int a = 0; a < 3; ++a)
            if (axis_used(r, a)) {
                r.lo[a] = std::fmin(r.lo[a], coord(r, a, s));
                r.hi[a] = std::fmax(r.hi[a], coord(r, a, s));
            }
    }
    r.finite = static_cast<int>(ok.size());
    // About two samples a bucket.
    const double want = std::fmax(1.0, r.finite / 2.0);
    if (r.use_y) {
        const double sx = r.hi[0] - r.lo[0], sy = r.hi[1] - r.lo[1];
        const double aspect = (sx > 0 && sy > 0) ? sx / sy : 1.0;
        ix.gx = static_cast<int>(std::fmin(1024.0, std::fmax(1.0, std::sqrt(want * aspect))));
        ix.gy = static_cast<int>(std::fmin(1024.0, std::fmax(1.0, want / ix.gx)));
    } else {
        ix.gx = static_cast<int>(std::fmin(1 << 20, want));
        ix.gy = 1;
    }
    ix.x0 = r.finite ? r.lo[0] : 0;
    ix.y0 = r.finite && r.use_y ? r.lo[1] : 0;
    ix.bw = r.finite && r.hi[0] > r.lo[0] ? (r.hi[0] - r.lo[0]) / ix.gx : 1;
    ix.bh = r.finite && r.use_y && r.hi[1] > r.lo[1] ? (r.hi[1] - r.lo[1]) / ix.gy : 1;
    auto bucket_of = [&](int s) {
        int bx = static_cast<int>((r.x[s] - ix.x0) / ix.bw);
        int by = r.use_y ? static_cast<int>((r.y[s] - ix.y0) / ix.bh) : 0;
        bx = std::min(std::max(bx, 0), ix.gx - 1);
        by = std::min(std::max(by, 0), ix.gy - 1);
        return by * ix.gx + bx;
    };
    ix.start.assign(static_cast<size_t>(ix.gx) * ix.gy + 1, 0);
    for (int s : ok)
        ++ix.start[static_cast<size_t>(bucket_of(s)) + 1];
    for (size_t b = 1; b < ix.start.size(); ++b)
        ix.start[b] += ix.start[b - 1];
    ix.items.resize(ok.size());
    std::vector<int> fill(ix.start.begin(), ix.start.end() - 1);
    for (int s : ok)
        ix.items[static_cast<size_t>(fill[static_cast<size_t>(bucket_of(s))]++)] = s;
}

// The samples of the buckets the window overlaps, in their given order.
void gather(Run &r, const Window &w)
{
    const SampleIndex &ix = r.index;
    r.candidates.clear();
    auto range = [](double lo, double hi, double o, double step, int n, int *b0, int *b1) {
        const double f0 = std::floor((lo - o) / step), f1 = std::floor((hi - o) / step);
        *b0 = f0 < 0 ? 0 : (f0 >= n ? n : static_cast<int>(f0));
        *b1 = f1 < 0 ? -1 : (f1 >= n - 1 ? n - 1 : static_cast<int>(f1));
    };
    int bx0, bx1, by0 = 0, by1 = 0;
    range(w.lo[0], w.hi[0], ix.x0, ix.bw, ix.gx, &bx0, &bx1);
    if (r.use_y)
        range(w.lo[1], w.hi[1], ix.y0, ix.bh, ix.gy, &by0, &by1);
    // Samples on the extent's far edge are clamped into the last bucket;
    // the floor ranges above reach it because hi >= the edge.
    for (int by = by0; by <= by1; ++by)
        for (int bx = bx0; bx <= bx1; ++bx) {
            const int b = by * ix.gx + bx;
            for (int k = ix.start[static_cast<size_t>(b)]; k < ix.start[static_cast<size_t>(b) + 1]; ++k)
                r.candidates.push_back(ix.items[static_cast<size_t>(k)]);
        }
    std::sort(r.candidates.begin(), r.candidates.end());
}

int count_inside(Run &r, const Window &w)
{
    gather(r, w);
    int n = 0;
    for (int s : r.candidates)
        n += inside(r, w, s);
    return n;
}

// The samples inside the window, in order, duplicates skipped, at most m.
int collect(Run &r, const Window &w, int m, std::vector<int> &out)
{
    gather(r, w);
    out.clear();
    for (int s : r.candidates) {
        if (static_cast<int>(out.size()) >= m)
            break;
        if (!inside(r, w, s))
            continue;
        bool duplicate = false;
        for (int t : out) {
            bool same = true;
            for (int a = 0; a < 3 && same; ++a)
                if (axis_used(r, a) &&
                    float_compare_tol(static_cast<float>(coord(r, a, t)), static_cast<float>(coord(r, a, s)),
                                      static_cast<float>(w.tol[a])) != 0)
                    same = false;
            if (same) {
                duplicate = true;
                break;
            }
        }
        if (!duplicate)
            out.push_back(s);
    }
    return static_cast<int>(out.size());
}

double covariance_h2(const Run &r, double h2)
{
    return Krig_Covariance(r.p.model, r.p.sill, std::sqrt(h2));
}

int plan_step(int n, int d, int total)
{
    // In floating point: 100 x 50 / 400 gives 13.
    const double s = static_cast<double>(n) * d / total + 0.5;
    return s < 1.0 ? 1 : (s > n ? n : static_cast<int>(s));
}

} // namespace

void Krig_SetStatsHandler(KrigStatsHandler handler) { g_stats_handler = handler; }

KrigStats Krig_LastStats(void) { return g_last_stats; }

double Krig_Covariance(int model, double c, double h)
{
    if (h > 1.0)
        return 0.0;
    switch (model) {
    case 0: return c * (1.0 - h);
    case 1: return c * (1.0 - 1.5 * h + 0.5 * h * h * h);
    case 2: return c * std::exp(-3.0 * h);
    default: return c * std::exp(-3.0 * h * h);
    }
}

int krige_grid(KrigGrid *grid, const KrigParams *params, const float *values, const float *x, const float *y,
               const float *z)
{
    g_last_stats = KrigStats{};
    if (!grid || !params || !grid->values || !grid->xscale || grid->nx < 1 || grid->ny < 1 || grid->nz < 1)
        return KRIG_NO_SAMPLES;
    const int64_t cells = static_cast<int64_t>(grid->nx) * grid->ny * grid->nz;
    for (int64_t i = 0; i < cells; ++i)
        grid->values[i] = 0.0f;
    if (!values || !x || params->sample_count < 1)
        return KRIG_NO_SAMPLES;
    Run r;
    r.g = grid;
    r.p = *params;
    r.p.work = nullptr;
    r.v = values;
    r.x = x;
    r.y = y;
    r.z = z;
    r.N = params->sample_count;
    r.use_y = y && grid->yscale && grid->ny > 1;
    r.use_z = r.use_y && z && grid->zscale && grid->nz > 1;
    const int nx = grid->nx, ny = grid->ny, nz = grid->nz;
    const int D = r.p.desired < 1 ? 1 : r.p.desired;
    const int range_total = cells > 0x7fffffff ? 0x7fffffff : static_cast<int>(cells);
    build_index(r);

    // The block plan.
    int sx = nx, sy = ny, sz = nz, M = D;
    void *scope = MacroHost_ProgressPush(1, "Setting Up Kriging...");
    MacroHost_ProgressRange(0, 100, range_total);
    if (D < r.N) {
        sx = plan_step(nx, D, r.N);
        sy = plan_step(ny, D, r.N);
        sz = plan_step(nz, D, r.N);
        const int half[3] = {sx / 2 + 1, sy / 2 + 1, sz / 2 + 1};
        M = 0;
        bool cancelled = false;
        for (int k = 0; k < nz && !cancelled; k += sz)
            for (int j = 0; j < ny && !cancelled; j += sy) {
                if (MacroHost_ProgressTick(static_cast<int>((static_cast<int64_t>(k) * ny + j) * nx))) {
                    cancelled = true;
                    break;
                }
                for (int i = 0; i < nx; i += sx) {
                    const int i0[3] = {i - half[0], j - half[1], k - half[2]};
                    const int i1[3] = {i + half[0], j + half[1], k + half[2]};
                    M = std::max(M, count_inside(r, make_window(r, i0, i1)));
                }
            }
        if (cancelled)
            M = r.N;
        if (M == 0) {
            MacroHost_ProgressPop(scope);
            return KRIG_NO_SAMPLES;
        }
        M = std::max(M, D);
    }
    MacroHost_ProgressPop(scope);
    if (r.finite == 0)
        return KRIG_NO_SAMPLES;

    const auto t0 = std::chrono::steady_clock::now();
    scope = MacroHost_ProgressPush(1, "Kriging Data...");
    MacroHost_ProgressRange(0, 100, range_total);
    const int cap = std::min(M, r.finite) + 1;
    const size_t cap2 = static_cast<size_t>(cap) * cap;
    // One block of work storage: the matrix, its inverse, u = A^-T (v, 0),
    // the right-hand side and the weights.
    double *work = static_cast<double *>(std::malloc(sizeof(double) * (2 * cap2 + 3 * static_cast<size_t>(cap))));
    std::vector<int> sel;
    std::vector<double> sx_pos, sy_pos, sz_pos;
    int result = work ? KRIG_DONE : KRIG_FAILED;
    int largest = 0, smallest = 0x7fffffff;
    const double c0c = r.p.nugget + r.p.sill;
    const double rx = r.p.col_range, ry = r.p.row_range, rz = r.p.layer_range;
    for (int k = 0; k < nz && result == KRIG_DONE; k += sz)
        for (int j = 0; j < ny && result == KRIG_DONE; j += sy)
            for (int i = 0; i < nx && result == KRIG_DONE; i += sx) {
                const int b0[3] = {i, j, k};
                const int b1[3] = {std::min(i + sx, nx), std::min(j + sy, ny), std::min(k + sz, nz)};
                grid->block_x0 = b0[0];
                grid->block_y0 = b0[1];
                grid->block_z0 = b0[2];
                grid->block_x1 = b1[0];
                grid->block_y1 = b1[1];
                grid->block_z1 = b1[2];
                int i0[3], i1[3];
                for (int a = 0; a < 3; ++a) {
                    const int wide = (b1[a] - b0[a]) / 2 + 1;
                    i0[a] = b0[a] - wide;
                    i1[a] = b1[a] - 1 + wide;
                }
                int n;
                for (;;) {
                    const Window w = make_window(r, i0, i1);
                    n = collect(r, w, M, sel);
                    const bool want_more = n == 0 || (n < M && M < r.N);
                    if (!want_more || covers_all(r, w))
                        break;
                    for (int a = 0; a < 3; ++a) {
                        --i0[a];
                        ++i1[a];
                    }
                }
                if (n == 0) {
                    result = KRIG_NO_SAMPLES;
                    break;
                }
                largest = std::max(largest, n);
                smallest = std::min(smallest, n);
                const int m = n + 1;
                double *A = work, *Ai = work + cap2, *u = Ai + cap2, *b = u + cap, *wt = b + cap;
                sx_pos.resize(static_cast<size_t>(n));
                sy_pos.resize(static_cast<size_t>(n));
                sz_pos.resize(static_cast<size_t>(n));
                for (int s = 0; s < n; ++s) {
                    sx_pos[static_cast<size_t>(s)] = x[sel[static_cast<size_t>(s)]];
                    sy_pos[static_cast<size_t>(s)] = r.use_y ? y[sel[static_cast<size_t>(s)]] : 0.0;
                    sz_pos[static_cast<size_t>(s)] = r.use_z ? z[sel[static_cast<size_t>(s)]] : 0.0;
                }
                for (int s = 0; s < n; ++s) {
                    double *row = A + static_cast<size_t>(s) * m;
                    row[s] = c0c;
                    for (int t = s + 1; t < n; ++t) {
                        const double dx = (sx_pos[static_cast<size_t>(s)] - sx_pos[static_cast<size_t>(t)]) / rx;
                        double h2 = dx * dx;
                        if (r.use_y) {
                            const double dy = (sy_pos[static_cast<size_t>(s)] - sy_pos[static_cast<size_t>(t)]) / ry;
                            h2 += dy * dy;
                        }
                        if (r.use_z) {
                            const double dz = (sz_pos[static_cast<size_t>(s)] - sz_pos[static_cast<size_t>(t)]) / rz;
                            h2 += dz * dz;
                        }
                        const double cv = covariance_h2(r, h2);
                        row[t] = cv;
                        A[static_cast<size_t>(t) * m + s] = cv;
                    }
                    row[n] = 1.0;
                    A[static_cast<size_t>(n) * m + s] = 1.0;
                }
                A[static_cast<size_t>(n) * m + n] = 0.0;
                if (!MAT_Invert(Ai, A, m)) {
                    result = KRIG_FAILED;
                    break;
                }
                for (int d = 0; d < m; ++d) {
                    double s = 0.0;
                    const double *row = A + static_cast<size_t>(d) * m;
                    for (int e = 0; e < m; ++e)
                        s += row[e] * Ai[static_cast<size_t>(e) * m + d];
                    if (std::fabs(s - 1.0) > 0.001) {
                        result = KRIG_BAD_MATRIX;
                        break;
                    }
                }
                if (result != KRIG_DONE)
                    break;
                // estimate = sum_i (A^-1 b)_i v_i = b . u with u = A^-T (v, 0).
                for (int e = 0; e < m; ++e)
                    u[e] = 0.0;
                for (int s = 0; s < n; ++s) {
                    const double vs = values[sel[static_cast<size_t>(s)]];
                    const double *row = Ai + static_cast<size_t>(s) * m;
                    for (int e = 0; e < m; ++e)
                        u[e] += row[e] * vs;
                }
                if (MacroHost_ProgressTick(static_cast<int>((static_cast<int64_t>(k) * ny + j) * nx + i))) {
                    result = KRIG_CANCELLED;
                    break;
                }
                for (int kk = b0[2]; kk < b1[2]; ++kk) {
                    const double pz = r.use_z ? grid->zscale[kk] : 0.0;
                    for (int jj = b0[1]; jj < b1[1]; ++jj) {
                        const double py = r.use_y ? grid->yscale[jj] : 0.0;
                        for (int ii = b0[0]; ii < b1[0]; ++ii) {
                            const double px = grid->xscale[ii];
                            for (int s = 0; s < n; ++s) {
                                const double dx = (px - sx_pos[static_cast<size_t>(s)]) / rx;
                                double h2 = dx * dx;
                                if (r.use_y) {
                                    const double dy = (py - sy_pos[static_cast<size_t>(s)]) / ry;
                                    h2 += dy * dy;
                                }
                                if (r.use_z) {
                                    const double dz = (pz - sz_pos[static_cast<size_t>(s)]) / rz;
                                    h2 += dz * dz;
                                }
                                b[s] = h2 < 0.0000001 ? c0c : covariance_h2(r, h2);
                            }
                            b[n] = 1.0;
                            const int64_t cell = (static_cast<int64_t>(kk) * ny + jj) * nx + ii;
                            grid->values[cell] = static_cast<float>(MAT_Dot(b, u, m));
                            if (grid->variances) {
                                MAT_MulVec(wt, Ai, b, m, m);
                                grid->variances[cell] = static_cast<float>(c0c - MAT_Dot(wt, b, m));
                            }
                        }
                    }
                }
            }
    std::free(work);
    MacroHost_ProgressPop(scope);
    const auto t1 = std::chrono::steady_clock::now();
    g_last_stats.samples = r.N;
    g_last_stats.largest = largest;
    g_last_stats.smallest = largest ? smallest : 0;
    g_last_stats.block_x = sx;
    g_last_stats.block_y = ny > 1 ? sy : 0;
    g_last_stats.block_z = nz > 1 ? sz : 0;
    g_last_stats.ticks = static_cast<uint32_t>(std::chrono::duration<double>(t1 - t0).count() * 60.0);
    if ((result == KRIG_DONE || result == KRIG_CANCELLED) && r.p.stats_flag && g_stats_handler)
        g_stats_handler(&g_last_stats, r.p.owner);
    return result;
}
