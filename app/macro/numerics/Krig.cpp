#include "macro/numerics/Krig.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/Num.h"
#include "macro/lang/MacroHost.h"
#include "macro/numerics/Matrix.h"

namespace {

KrigStatsHandler g_stats_handler = nullptr;
KrigRunner g_runner = nullptr;
int g_workers = 1;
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
    std::vector<char> has_near;   // per sample: another sample lies near it on every axis (see mark_near)
};

// What a window's collection writes as it goes: one a worker.
struct Scratch {
    std::vector<int> candidates;
    std::vector<uint64_t> marks;  // one bit a sample, clear between gathers
    std::vector<double> taken[3]; // coordinates of the samples collected so far, per axis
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

// The buckets from b0 to b1 (inclusive; empty when b1 < b0) that positions
// lo .. hi overlap on an axis of n buckets of width step from o.
void bucket_range(double lo, double hi, double o, double step, int n, int *b0, int *b1)
{
    const double f0 = std::floor((lo - o) / step), f1 = std::floor((hi - o) / step);
    *b0 = f0 < 0 ? 0 : (f0 >= n ? n : static_cast<int>(f0));
    *b1 = f1 < 0 ? -1 : (f1 >= n - 1 ? n - 1 : static_cast<int>(f1));
}

// Whether coordinate c of a sample collected is near coordinate d of
// another on one axis: the first half of the duplicate test.
inline bool near_on_axis(double c, double d) { return !(std::fabs(d - c) > std::fabs(c) * 0.0011); }

// r.has_near[s]: some other sample t is near s on every axis used (t's
// coordinates taken as those collected first). A sample without one can
// be no duplicate of anything collected. Such a t lies within
// 0.0011 |c| / 0.9989 of s's coordinate c on each axis; where that reaches
// over many buckets the sample is marked without a search.
void mark_near(Run &r)
{
    const SampleIndex &ix = r.index;
    r.has_near.assign(static_cast<size_t>(r.N), 0);
    for (int s : ix.items) {
        double lo[2], hi[2];
        for (int a = 0; a < 2; ++a) {
            const double c = a == 0 ? r.x[s] : (r.use_y ? r.y[s] : 0.0);
            const double t = std::fabs(c) * (0.0011 / 0.9989) * (1.0 + 1e-9) + 1e-300;
            lo[a] = c - t;
            hi[a] = c + t;
        }
        int bx0, bx1, by0 = 0, by1 = 0;
        bucket_range(lo[0], hi[0], ix.x0, ix.bw, ix.gx, &bx0, &bx1);
        if (r.use_y)
            bucket_range(lo[1], hi[1], ix.y0, ix.bh, ix.gy, &by0, &by1);
        if (static_cast<int64_t>(bx1 - bx0 + 1) * (by1 - by0 + 1) > 64) {
            r.has_near[static_cast<size_t>(s)] = 1;
            continue;
        }
        bool found = false;
        for (int by = by0; by <= by1 && !found; ++by)
            for (int bx = bx0; bx <= bx1 && !found; ++bx) {
                const int b = by * ix.gx + bx;
                for (int k = ix.start[static_cast<size_t>(b)]; k < ix.start[static_cast<size_t>(b) + 1]; ++k) {
                    const int t = ix.items[static_cast<size_t>(k)];
                    if (t == s)
                        continue;
                    bool near = true;
                    for (int a = 0; a < 3 && near; ++a)
                        if (axis_used(r, a))
                            near = near_on_axis(coord(r, a, t), coord(r, a, s));
                    if (near) {
                        found = true;
                        break;
                    }
                }
            }
        r.has_near[static_cast<size_t>(s)] = found ? 1 : 0;
    }
}

// The samples of the buckets the window overlaps, in their given order.
void gather(const Run &r, Scratch &sc, const Window &w)
{
    const SampleIndex &ix = r.index;
    sc.candidates.clear();
    int bx0, bx1, by0 = 0, by1 = 0;
    bucket_range(w.lo[0], w.hi[0], ix.x0, ix.bw, ix.gx, &bx0, &bx1);
    if (r.use_y)
        bucket_range(w.lo[1], w.hi[1], ix.y0, ix.bh, ix.gy, &by0, &by1);
    // Samples on the extent's far edge are clamped into the last bucket;
    // the floor ranges above reach it because hi >= the edge.
    // Each sample is in one bucket: marking them in a bitmap and reading
    // its bits in order gives them sorted.
    if (sc.marks.size() != static_cast<size_t>(r.N + 63) / 64)
        sc.marks.assign(static_cast<size_t>(r.N + 63) / 64, 0);
    uint64_t *marks = sc.marks.data();
    size_t first = sc.marks.size(), last = 0;
    for (int by = by0; by <= by1; ++by) {
        const int *q0 = ix.items.data() + ix.start[static_cast<size_t>(by) * ix.gx + bx0];
        const int *q1 = ix.items.data() + ix.start[static_cast<size_t>(by) * ix.gx + bx1 + 1];
        for (const int *q = q0; q < q1; ++q) {
            const size_t word = static_cast<size_t>(*q) >> 6;
            marks[word] |= uint64_t(1) << (*q & 63);
            first = std::min(first, word);
            last = std::max(last, word);
        }
    }
    for (size_t word = first; word <= last && word < sc.marks.size(); ++word) {
        uint64_t bits = marks[word];
        marks[word] = 0;
        while (bits) {
            sc.candidates.push_back(static_cast<int>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
            bits &= bits - 1;
        }
    }
}

int count_inside(const Run &r, const Window &w)
{
    const SampleIndex &ix = r.index;
    int bx0, bx1, by0 = 0, by1 = 0;
    bucket_range(w.lo[0], w.hi[0], ix.x0, ix.bw, ix.gx, &bx0, &bx1);
    if (r.use_y)
        bucket_range(w.lo[1], w.hi[1], ix.y0, ix.bh, ix.gy, &by0, &by1);
    int n = 0;
    for (int by = by0; by <= by1; ++by) {
        const int *first = ix.items.data() + ix.start[static_cast<size_t>(by) * ix.gx + bx0];
        const int *last = ix.items.data() + ix.start[static_cast<size_t>(by) * ix.gx + bx1 + 1];
        if (r.use_z) {
            for (const int *q = first; q < last; ++q)
                n += inside(r, w, *q);
            continue;
        }
        for (const int *q = first; q < last; ++q) {
            const double cx = r.x[*q];
            bool in = cx >= w.lo[0] && cx <= w.hi[0];
            if (r.use_y) {
                const double cy = r.y[*q];
                in = in && cy >= w.lo[1] && cy <= w.hi[1];
            }
            n += in;
        }
    }
    return n;
}

// The samples inside the window, in order, duplicates skipped, at most m.
int collect(const Run &r, Scratch &sc, const Window &w, int m, std::vector<int> &out)
{
    gather(r, sc, w);
    out.clear();
    for (auto &t : sc.taken)
        t.clear();
    for (int s : sc.candidates) {
        if (static_cast<int>(out.size()) >= m)
            break;
        if (!inside(r, w, s))
            continue;
        if (!r.has_near[static_cast<size_t>(s)]) {
            out.push_back(s);
            for (int a = 0; a < 3; ++a)
                if (axis_used(r, a))
                    sc.taken[a].push_back(coord(r, a, s));
            continue;
        }
        // Only a sample near s on every axis can be its duplicate: one pass
        // over the samples collected finds whether there is one at all.
        bool near = false;
        {
            const int k = static_cast<int>(out.size());
            const double cx = coord(r, 0, s);
            const double *tx = sc.taken[0].data();
            if (r.use_y) {
                const double cy = coord(r, 1, s);
                const double *ty = sc.taken[1].data();
                if (r.use_z) {
                    const double cz = coord(r, 2, s);
                    const double *tz = sc.taken[2].data();
                    for (int t = 0; t < k; ++t)
                        near |= !(std::fabs(cx - tx[t]) > std::fabs(tx[t]) * 0.0011) &
                                !(std::fabs(cy - ty[t]) > std::fabs(ty[t]) * 0.0011) &
                                !(std::fabs(cz - tz[t]) > std::fabs(tz[t]) * 0.0011);
                } else {
                    for (int t = 0; t < k; ++t)
                        near |= !(std::fabs(cx - tx[t]) > std::fabs(tx[t]) * 0.0011) &
                                !(std::fabs(cy - ty[t]) > std::fabs(ty[t]) * 0.0011);
                }
            } else {
                for (int t = 0; t < k; ++t)
                    near |= !(std::fabs(cx - tx[t]) > std::fabs(tx[t]) * 0.0011);
            }
        }
        bool duplicate = false;
        for (size_t e = 0; near && e < out.size(); ++e) {
            const int t = out[e];
            bool same = true;
            for (int a = 0; a < 3 && same; ++a)
                if (axis_used(r, a)) {
                    const double ca = coord(r, a, t), cb = coord(r, a, s);
                    // Far apart for any tolerance up to 0.001: no need to ask.
                    if (std::fabs(cb - ca) > std::fabs(ca) * 0.0011 ||
                        float_compare_tol(static_cast<float>(ca), static_cast<float>(cb),
                                          static_cast<float>(w.tol[a])) != 0)
                        same = false;
                }
            if (same) {
                duplicate = true;
                break;
            }
        }
        if (!duplicate) {
            out.push_back(s);
            for (int a = 0; a < 3; ++a)
                if (axis_used(r, a))
                    sc.taken[a].push_back(coord(r, a, s));
        }
    }
    return static_cast<int>(out.size());
}

inline double covariance_h2(int model, double c, double h2)
{
    if (h2 > 1.0)
        return 0.0;
    const double h = std::sqrt(h2);
    switch (model) {
    case 0: return c * (1.0 - h);
    case 1: return c * (1.0 - 1.5 * h + 0.5 * h * h2);
    case 2: return c * std::exp(-3.0 * h);
    default: return c * std::exp(-3.0 * h2);
    }
}

// b[s] = C(point, sample s) for the n samples at px, py, pz from the point
// at cx, cy, cz; with Coincide, c0 + c where they coincide, as the
// estimate's right-hand side takes it (without, the off-diagonal entries
// of the system). The linear and spherical models go two samples to a
// vector: the same operations in the same order on each, and the square
// root is exactly rounded at any width, so the same bits.
template <bool Coincide>
void covariances_from(int model, double c, double c0c, double cx, double cy, double cz, const double *px,
                      const double *py, const double *pz, double irx, double iry, double irz, int n, double *b)
{
    int s = 0;
#if defined(__SSE2__)
    if (model == 0 || model == 1) {
        const __m128d vcx = _mm_set1_pd(cx), vcy = _mm_set1_pd(cy), vcz = _mm_set1_pd(cz);
        const __m128d vrx = _mm_set1_pd(irx), vry = _mm_set1_pd(iry), vrz = _mm_set1_pd(irz);
        const __m128d one = _mm_set1_pd(1.0), vc = _mm_set1_pd(c), vc0c = _mm_set1_pd(c0c);
        const __m128d near = _mm_set1_pd(0.0000001), k15 = _mm_set1_pd(1.5), k05 = _mm_set1_pd(0.5);
        for (; s + 2 <= n; s += 2) {
            const __m128d dx = _mm_mul_pd(_mm_sub_pd(vcx, _mm_loadu_pd(px + s)), vrx);
            const __m128d dy = _mm_mul_pd(_mm_sub_pd(vcy, _mm_loadu_pd(py + s)), vry);
            const __m128d dz = _mm_mul_pd(_mm_sub_pd(vcz, _mm_loadu_pd(pz + s)), vrz);
            const __m128d h2 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), _mm_mul_pd(dz, dz));
            const __m128d h = _mm_sqrt_pd(h2);
            __m128d g;
            if (model == 0)
                g = _mm_sub_pd(one, h);
            else
                g = _mm_add_pd(_mm_sub_pd(one, _mm_mul_pd(k15, h)), _mm_mul_pd(_mm_mul_pd(k05, h), h2));
            __m128d cv = _mm_mul_pd(vc, g);
            cv = _mm_andnot_pd(_mm_cmpgt_pd(h2, one), cv);              // beyond the range: 0
            if (Coincide) {
                const __m128d coincide = _mm_cmplt_pd(h2, near);
                cv = _mm_or_pd(_mm_and_pd(coincide, vc0c), _mm_andnot_pd(coincide, cv));
            }
            _mm_storeu_pd(b + s, cv);
        }
    }
#endif
    for (; s < n; ++s) {
        const double dx = (cx - px[s]) * irx, dy = (cy - py[s]) * iry, dz = (cz - pz[s]) * irz;
        const double h2 = dx * dx + dy * dy + dz * dz;
        b[s] = Coincide && h2 < 0.0000001 ? c0c : covariance_h2(model, c, h2);
    }
}

void right_hand_side(int model, double c, double c0c, double cx, double cy, double cz, const double *px,
                     const double *py, const double *pz, double irx, double iry, double irz, int n, double *b)
{
    covariances_from<true>(model, c, c0c, cx, cy, cz, px, py, pz, irx, iry, irz, n, b);
}

// a . b over n entries: MAT_Dot's four partial sums, the same bits, inline
// (the systems are small and the calls many), two sums to a vector.
inline double dot(const double *a, const double *b, int n)
{
#if defined(__GNUC__) && defined(__SSE2__)
    typedef double Pair __attribute__((vector_size(16)));
    Pair s01 = {0.0, 0.0}, s23 = {0.0, 0.0};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Pair a01, b01, a23, b23;
        std::memcpy(&a01, a + i, sizeof a01);
        std::memcpy(&b01, b + i, sizeof b01);
        std::memcpy(&a23, a + i + 2, sizeof a23);
        std::memcpy(&b23, b + i + 2, sizeof b23);
        s01 += a01 * b01;
        s23 += a23 * b23;
    }
    double s0 = s01[0];
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    return (s0 + s01[1]) + (s23[0] + s23[1]);
#else
    return MAT_Dot(a, b, n);
#endif
}

// a . c and b . c, each with dot's own operations in dot's order (the
// same bits), c read once for both.
inline void dot2(const double *a, const double *b, const double *c, int n, double *ac, double *bc)
{
#if defined(__GNUC__) && defined(__SSE2__)
    typedef double Pair __attribute__((vector_size(16)));
    Pair s01 = {0.0, 0.0}, s23 = {0.0, 0.0}, t01 = {0.0, 0.0}, t23 = {0.0, 0.0};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Pair a01, b01, a23, b23, c01, c23;
        std::memcpy(&a01, a + i, sizeof a01);
        std::memcpy(&b01, b + i, sizeof b01);
        std::memcpy(&c01, c + i, sizeof c01);
        std::memcpy(&a23, a + i + 2, sizeof a23);
        std::memcpy(&b23, b + i + 2, sizeof b23);
        std::memcpy(&c23, c + i + 2, sizeof c23);
        s01 += a01 * c01;
        s23 += a23 * c23;
        t01 += b01 * c01;
        t23 += b23 * c23;
    }
    double s0 = s01[0], t0 = t01[0];
    for (; i < n; ++i) {
        s0 += a[i] * c[i];
        t0 += b[i] * c[i];
    }
    *ac = (s0 + s01[1]) + (s23[0] + s23[1]);
    *bc = (t0 + t01[1]) + (t23[0] + t23[1]);
#else
    *ac = dot(a, c, n);
    *bc = dot(b, c, n);
#endif
}

// The Cholesky factor L (lower triangle, rows m apart) of the n x n
// covariance part of the system A; false when that part is not positive
// definite (the caller then decomposes the whole system by LU).
bool cholesky(const double *A, int m, int n, double *L)
{
    for (int j = 0; j < n; ++j) {
        const double *lj = L + static_cast<size_t>(j) * m;
        const double ajj = A[static_cast<size_t>(j) * m + j];
        const double d = ajj - dot(lj, lj, j);
        if (!(d > 1e-12 * ajj))
            return false;
        const double root = std::sqrt(d), inv = 1.0 / root;
        L[static_cast<size_t>(j) * m + j] = root;
        int i = j + 1;
        for (; i + 2 <= n; i += 2) {
            double *li = L + static_cast<size_t>(i) * m, *lk = li + m;
            double di, dk;
            dot2(li, lk, lj, j, &di, &dk);
            li[j] = (A[static_cast<size_t>(i) * m + j] - di) * inv;
            lk[j] = (A[static_cast<size_t>(i + 1) * m + j] - dk) * inv;
        }
        for (; i < n; ++i) {
            double *li = L + static_cast<size_t>(i) * m;
            li[j] = (A[static_cast<size_t>(i) * m + j] - dot(li, lj, j)) * inv;
        }
    }
    return true;
}

// cholesky_solve on two right-hand sides at once, each with the same
// operations as alone (the same bits).
void cholesky_solve2(const double *L, int m, int n, double *r, double *q)
{
    for (int i = 0; i < n; ++i) {
        const double *li = L + static_cast<size_t>(i) * m;
        double dr, dq;
        dot2(r, q, li, i, &dr, &dq);
        r[i] = (r[i] - dr) / li[i];
        q[i] = (q[i] - dq) / li[i];
    }
    for (int i = n - 1; i >= 0; --i) {
        const double *li = L + static_cast<size_t>(i) * m;
        const double zr = r[i] / li[i], zq = q[i] / li[i];
        r[i] = zr;
        q[i] = zq;
        for (int k = 0; k < i; ++k) {
            r[k] -= zr * li[k];
            q[k] -= zq * li[k];
        }
    }
}

// Solves L L' z = r in place (r holds z after), n unknowns.
void cholesky_solve(const double *L, int m, int n, double *r)
{
    for (int i = 0; i < n; ++i) {
        const double *li = L + static_cast<size_t>(i) * m;
        r[i] = (r[i] - dot(li, r, i)) / li[i];
    }
    for (int i = n - 1; i >= 0; --i) {
        const double *li = L + static_cast<size_t>(i) * m;
        const double zi = r[i] / li[i];
        r[i] = zi;
        for (int k = 0; k < i; ++k)
            r[k] -= zi * li[k];
    }
}

// What every block of a run shares.
struct Plan {
    int sx, sy, sz;  // block steps
    int M;           // most samples a block takes
    int need;        // fewest samples a window must yield (unless it holds every sample)
    int cap;         // largest system size
    int model;
    double c, c0c;        // partial sill, nugget + partial sill
    double irx, iry, irz; // inverse ranges (0 for an axis out of use)
};

// One worker's storage: the jobs it runs one after another reuse it.
struct Worker {
    Scratch sc;
    double *work = nullptr; // A, F, u, b, wt, px, py, pz, spare A (see alloc_worker)
    int *ints = nullptr;    // pivot rows and non-zero entries
    double *spare_A = nullptr, *prev_A = nullptr;
    int prev_m = 0;
    std::vector<int> prev_sel, prev_pos, sel;
    int growth_hint = 0;
    int largest = 0, smallest = 0x7fffffff;
    bool ready = false, failed = false;
};

bool alloc_worker(Worker &w, const Run &r, const Plan &pl)
{
    if (w.ready || w.failed)
        return w.ready;
    const size_t cap = static_cast<size_t>(pl.cap), cap2 = cap * cap;
    w.work = static_cast<double *>(std::malloc(sizeof(double) * (3 * cap2 + 6 * cap)));
    w.ints = static_cast<int *>(std::malloc(sizeof(int) * 2 * cap));
    if (!w.work || !w.ints) {
        w.failed = true;
        return false;
    }
    w.spare_A = w.work + 2 * cap2 + 6 * cap;
    w.prev_pos.assign(static_cast<size_t>(r.N), -1);
    w.ready = true;
    return true;
}

void free_worker(Worker &w)
{
    std::free(w.work);
    std::free(w.ints);
    w.work = nullptr;
    w.ints = nullptr;
    w.ready = false;
}

// A run's jobs: job e kriges block row e's part (layer row_k[e], rows from
// row_j[e], stripe row_stripe[e] of stripes) into results[e]. stop holds the
// first job that failed (-1 after a cancel, the job count while none has):
// the jobs after it stop.
struct RowJobs {
    const Run *r;
    const Plan *pl;
    Worker *workers;
    int *results;
    const int *row_k, *row_j, *row_stripe;
    int stripes;
    std::atomic<int> *stop;
};

// A job's result when it stopped (or never started) for an earlier one.
const int KRIG_NOT_RUN = 100;

// Kriges the blocks of one block row (layer k, rows from j) with worker
// w's storage; each row starts afresh, so a cell's result does not depend
// on which rows ran before on the worker. A row split into stripes (one
// job each) has every stripe solve each block's system and estimate every
// stripes-th cell of it from the stripe-th on; a block that solves per cell
// is left to stripe 0. With ticks (on the calling thread) each block ticks
// the progress first. Returns KRIG_DONE, the failure of the first block
// that failed (the row's later blocks are not reached), KRIG_CANCELLED, or
// KRIG_NOT_RUN when an earlier job stopped it.
int process_row(const RowJobs &rj, Worker &w, int e, bool ticks)
{
    const Run &r = *rj.r;
    const Plan &pl = *rj.pl;
    const int k = rj.row_k[e], j = rj.row_j[e], stripe = rj.row_stripe[e], stripes = rj.stripes;
    const KrigGrid *grid = r.g;
    const int nx = grid->nx, ny = grid->ny, nz = grid->nz, sx = pl.sx, sy = pl.sy, sz = pl.sz;
    const int M = pl.M, need = pl.need, cap = pl.cap, model = pl.model;
    const size_t cap2 = static_cast<size_t>(cap) * cap;
    const double c = pl.c, c0c = pl.c0c, irx = pl.irx, iry = pl.iry, irz = pl.irz;
    double *work = w.work, *spare_A = w.spare_A;
    int *ints = w.ints;
    double *&prev_A = w.prev_A;
    int &prev_m = w.prev_m;
    std::vector<int> &prev_sel = w.prev_sel, &prev_pos = w.prev_pos, &sel = w.sel;
    for (int q : prev_sel)
        prev_pos[static_cast<size_t>(q)] = -1;
    prev_sel.clear();
    prev_A = nullptr;
    prev_m = 0;
    int &growth_hint = w.growth_hint;
    growth_hint = 0;
    int result = KRIG_DONE;
    for (int i = 0; i < nx; i += sx) {
        // An earlier job failed or the user cancelled: stop.
        if (rj.stop->load(std::memory_order_relaxed) < e)
            return KRIG_NOT_RUN;
        if (ticks && MacroHost_ProgressTick(static_cast<int>((static_cast<int64_t>(k) * ny + j) * nx + i))) {
            rj.stop->store(-1);
            return KRIG_CANCELLED;
        }
        const int b0[3] = {i, j, k};
        const int b1[3] = {std::min(i + sx, nx), std::min(j + sy, ny), std::min(k + sz, nz)};
        int i0[3], i1[3];
        for (int a = 0; a < 3; ++a) {
            const int wide = (b1[a] - b0[a]) / 2 + 1;
            i0[a] = b0[a] - wide;
            i1[a] = b1[a] - 1 + wide;
        }
        // The window grows one index a side while it yields fewer
        // than the wanted samples (at least one), until it holds
        // every sample. The plain count bounds what the collection
        // (which skips duplicates) can find, so the collection runs
        // only on windows that may be enough.
        // The smallest growth whose count suffices is found from the
        // growth of the block before (counts only grow with the
        // window), so neighbouring blocks need few counts.
        auto grown = [&](int g) {
            int a0[3], a1[3];
            for (int a = 0; a < 3; ++a) {
                a0[a] = i0[a] - g;
                a1[a] = i1[a] + g;
            }
            return make_window(r, a0, a1);
        };
        auto enough = [&](int g) {
            const Window win = grown(g);
            return covers_all(r, win) || count_inside(r, win) >= need;
        };
        int g = growth_hint;
        if (enough(g)) {
            while (g > 0 && enough(g - 1))
                --g;
        } else {
            do
                ++g;
            while (!enough(g));
        }
        int n = 0;
        for (;; ++g) {
            const Window win = grown(g);
            n = collect(r, w.sc, win, M, sel);
            if (n >= need || covers_all(r, win))
                break;
        }
        growth_hint = g;
        if (n == 0)
            return KRIG_NO_SAMPLES;
        w.largest = std::max(w.largest, n);
        w.smallest = std::min(w.smallest, n);
        const int m = n + 1;
        // The system goes to the buffer the previous block's is not in.
        double *A = prev_A == work ? spare_A : work;
        double *F = work + cap2, *u = F + cap2, *b = u + cap, *wt = b + cap;
        double *px = wt + cap, *py = px + cap, *pz = py + cap;
        int *pivot = ints, *nonzero = ints + cap;
        const int64_t block_cells =
            static_cast<int64_t>(b1[0] - b0[0]) * (b1[1] - b0[1]) * (b1[2] - b0[2]);
        if (stripe > 0 && block_cells < n + 1)
            continue; // solved per cell: stripe 0's
        for (int s = 0; s < n; ++s) {
            const int q = sel[static_cast<size_t>(s)];
            px[s] = r.x[q];
            py[s] = r.use_y ? r.y[q] : 0.0;
            pz[s] = r.use_z ? r.z[q] : 0.0;
        }
        // Each sample's place in the previous system, or -1.
        int *place = nonzero;
        for (int s = 0; s < n; ++s)
            place[s] = prev_pos[static_cast<size_t>(sel[static_cast<size_t>(s)])];
        for (int s = 0; s < n; ++s) {
            double *row = A + static_cast<size_t>(s) * m;
            row[s] = c0c;
            const int ps = place[s];
            if (ps < 0 || model <= 1) {
                // A new sample: its whole row from the formula.
                covariances_from<false>(model, c, c0c, px[s], py[s], pz[s], px + s + 1, py + s + 1,
                                        pz + s + 1, irx, iry, irz, n - s - 1, row + s + 1);
            } else {
                const double *prev_row = prev_A + static_cast<size_t>(ps) * prev_m;
                for (int t = s + 1; t < n; ++t) {
                    const int pt = place[t];
                    double cv;
                    if (pt >= 0) {
                        cv = prev_row[pt];
                    } else {
                        const double dx = (px[s] - px[t]) * irx, dy = (py[s] - py[t]) * iry,
                                     dz = (pz[s] - pz[t]) * irz;
                        cv = covariance_h2(model, c, dx * dx + dy * dy + dz * dz);
                    }
                    row[t] = cv;
                }
            }
            for (int t = s + 1; t < n; ++t)
                A[static_cast<size_t>(t) * m + s] = row[t];
            row[n] = 1.0;
            A[static_cast<size_t>(n) * m + s] = 1.0;
        }
        A[static_cast<size_t>(n) * m + n] = 0.0;
        for (int q : prev_sel)
            prev_pos[static_cast<size_t>(q)] = -1;
        prev_sel = sel;
        for (int e = 0; e < n; ++e)
            prev_pos[static_cast<size_t>(sel[static_cast<size_t>(e)])] = e;
        prev_A = A;
        prev_m = m;
        // A block of fewer cells than equations solves each cell
        // from one LU decomposition (cheaper than the inverse, the
        // same weights); a larger block inverts once.
        const bool per_cell = block_cells < m;
        // In a per-cell block a positive definite covariance part
        // is solved through its Cholesky factor and the border
        // (w = C^-1 b - mu C^-1 1, mu from 1'w = 1): half the work
        // of the LU decomposition. u holds C^-1 1, s1 its sum.
        bool bordered = false, presolved = false;
        double s1 = 0.0;
        if (per_cell && cholesky(A, m, n, F)) {
            for (int e = 0; e < n; ++e)
                u[e] = 1.0;
            if (block_cells == 1) {
                // A block of one cell: its right-hand side goes
                // through the factor together with the ones.
                const double cx = grid->xscale[b0[0]], cy = r.use_y ? grid->yscale[b0[1]] : 0.0,
                             cz = r.use_z ? grid->zscale[b0[2]] : 0.0;
                right_hand_side(model, c, c0c, cx, cy, cz, px, py, pz, irx, iry, irz, n, b);
                b[n] = 1.0;
                std::memcpy(wt, b, sizeof(double) * static_cast<size_t>(m));
                cholesky_solve2(F, m, n, u, wt);
                presolved = true;
            } else {
                cholesky_solve(F, m, n, u);
            }
            for (int e = 0; e < n; ++e)
                s1 += u[e];
            bordered = std::fabs(s1) > 1e-300;
        }
        if (per_cell && !bordered) {
            double parity;
            std::memcpy(F, A, sizeof(double) * static_cast<size_t>(m) * m);
            if (MAT_LUDecompose(F, m, pivot, &parity) != 0) {
                return KRIG_FAILED;
            }
        } else if (!per_cell) {
            if (!MAT_Invert(F, A, m)) {
                return KRIG_FAILED;
            }
            // The inverse check: every diagonal entry of A A^-1 within
            // 0.001 of 1.
            for (int d = 0; d < m && result == KRIG_DONE; ++d) {
                double s = 0.0;
                const double *row = A + static_cast<size_t>(d) * m;
                for (int e = 0; e < m; ++e)
                    s += row[e] * F[static_cast<size_t>(e) * m + d];
                if (std::fabs(s - 1.0) > 0.001)
                    result = KRIG_BAD_MATRIX;
            }
            if (result != KRIG_DONE)
                return result;
            // estimate = sum_i (A^-1 b)_i v_i = b . u with u = A^-T (v, 0).
            for (int e = 0; e < m; ++e)
                u[e] = 0.0;
            for (int s = 0; s < n; ++s) {
                const double vs = r.v[sel[static_cast<size_t>(s)]];
                const double *row = F + static_cast<size_t>(s) * m;
                for (int e = 0; e < m; ++e)
                    u[e] += row[e] * vs;
            }
        }
        int64_t cell_no = -1;
        for (int kk = b0[2]; kk < b1[2] && result == KRIG_DONE; ++kk) {
            const double cz = r.use_z ? grid->zscale[kk] : 0.0;
            for (int jj = b0[1]; jj < b1[1] && result == KRIG_DONE; ++jj) {
                const double cy = r.use_y ? grid->yscale[jj] : 0.0;
                for (int ii = b0[0]; ii < b1[0]; ++ii) {
                    if (++cell_no % stripes != stripe)
                        continue;
                    const double cx = grid->xscale[ii];
                    // The right-hand side; beyond the range it is 0,
                    // so only its non-zero entries take part.
                    if (!presolved) {
                        right_hand_side(model, c, c0c, cx, cy, cz, px, py, pz, irx, iry, irz, n, b);
                        b[n] = 1.0;
                    }
                    int nnz = 0;
                    if (!per_cell) {
                        for (int s = 0; s <= n; ++s)
                            if (b[s] != 0.0)
                                nonzero[nnz++] = s;
                    }
                    const int64_t cell = (static_cast<int64_t>(kk) * ny + jj) * nx + ii;
                    double est = 0.0, var = 0.0;
                    if (per_cell) {
                        if (!(bordered && presolved))
                            std::memcpy(wt, b, sizeof(double) * static_cast<size_t>(m));
                        if (bordered) {
                            if (!presolved)
                                cholesky_solve(F, m, n, wt);
                            double sum = 0.0;
                            for (int e = 0; e < n; ++e)
                                sum += wt[e];
                            const double mu = (sum - 1.0) / s1;
                            for (int e = 0; e < n; ++e)
                                wt[e] -= mu * u[e];
                            wt[n] = mu;
                        } else {
                            MAT_LUSolve(F, m, pivot, wt);
                        }
                        // The system's check, on the block's first
                        // cell: A w reproduces b within 0.001 (the
                        // bound of the inverse check).
                        if (ii == b0[0] && jj == b0[1] && kk == b0[2]) {
                            int d = 0;
                            for (; d + 2 <= m; d += 2) {
                                const double *row = A + static_cast<size_t>(d) * m;
                                double got0, got1;
                                dot2(row, row + m, wt, m, &got0, &got1);
                                if (!(std::fabs(got0 - b[d]) <= 0.001) || !(std::fabs(got1 - b[d + 1]) <= 0.001))
                                    result = KRIG_BAD_MATRIX;
                            }
                            if (d < m && !(std::fabs(dot(A + static_cast<size_t>(d) * m, wt, m) - b[d]) <= 0.001))
                                result = KRIG_BAD_MATRIX;
                        }
                        for (int s = 0; s < n; ++s)
                            est += wt[s] * r.v[sel[static_cast<size_t>(s)]];
                        var = dot(wt, b, m);
                    } else {
                        for (int e = 0; e < nnz; ++e)
                            est += b[nonzero[e]] * u[nonzero[e]];
                        // b' A^-1 b from the lower triangle of the
                        // (symmetric) inverse: half the products.
                        if (grid->variances && nnz == m) {
                            for (int e = 0; e < m; ++e) {
                                const double *row = F + static_cast<size_t>(e) * m;
                                var += b[e] * (row[e] * b[e] + 2.0 * dot(row, b, e));
                            }
                        } else if (grid->variances) {
                            for (int e = 0; e < nnz; ++e) {
                                const int ne = nonzero[e];
                                const double *row = F + static_cast<size_t>(ne) * m;
                                double s = 0.0;
                                for (int f = 0; f < e; ++f)
                                    s += row[nonzero[f]] * b[nonzero[f]];
                                var += b[ne] * (row[ne] * b[ne] + 2.0 * s);
                            }
                        }
                    }
                    if (result != KRIG_DONE)
                        break;
                    grid->values[cell] = static_cast<float>(est);
                    if (grid->variances)
                        grid->variances[cell] = static_cast<float>(c0c - var);
                }
            }
        }
        if (result != KRIG_DONE)
            return result;
    }
    return result;
}

// The default runner: every job in turn on the calling thread.
void run_in_order(int count, int workers, KrigJob job, void *context)
{
    for (int i = 0; i < count; ++i)
        job(context, i, 0);
}

int plan_step(int n, int d, int total)
{
    // In floating point: 100 x 50 / 400 gives 13.
    const double s = static_cast<double>(n) * d / total + 0.5;
    return s < 1.0 ? 1 : (s > n ? n : static_cast<int>(s));
}

} // namespace

void Krig_SetStatsHandler(KrigStatsHandler handler) { g_stats_handler = handler; }

void Krig_SetRunner(KrigRunner runner, int workers)
{
    g_runner = runner;
    g_workers = runner && workers > 1 ? workers : 1;
}

int Krig_DefaultWorkers(int processors) { return processors < 1 ? 1 : (processors > 4 ? 4 : processors); }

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
    mark_near(r);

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
    Plan pl;
    pl.sx = sx;
    pl.sy = sy;
    pl.sz = sz;
    pl.M = M;
    pl.need = M < r.N ? M : 1;
    pl.cap = std::min(M, r.finite) + 1;
    pl.model = r.p.model;
    pl.c = r.p.sill;
    pl.c0c = r.p.nugget + r.p.sill;
    // An axis out of use adds nothing (its positions are 0 and so is its factor).
    pl.irx = 1.0 / r.p.col_range;
    pl.iry = r.use_y ? 1.0 / r.p.row_range : 0.0;
    pl.irz = r.use_z ? 1.0 / r.p.layer_range : 0.0;
    // The block rows are the jobs, handed to the runner at once; worker 0
    // (the calling thread) ticks the progress and hears a cancel.
    // Fewer block rows than workers, of blocks that invert their system
    // once for many cells: each row is split into stripes, as long as
    // every worker's storage stays within 512 MB.
    int rows = 0;
    for (int k = 0; k < nz; k += sz)
        for (int j = 0; j < ny; j += sy)
            ++rows;
    int stripes = 1;
    const double storage = 8.0 * 3.0 * pl.cap * static_cast<double>(pl.cap);
    if (g_runner && rows < g_workers && static_cast<int64_t>(sx) * sy * sz >= pl.cap &&
        storage * g_workers <= 512e6)
        stripes = (g_workers + rows - 1) / rows;
    std::vector<int> row_k, row_j, row_stripe;
    for (int k = 0; k < nz; k += sz)
        for (int j = 0; j < ny; j += sy)
            for (int t = 0; t < stripes; ++t) {
                row_k.push_back(k);
                row_j.push_back(j);
                row_stripe.push_back(t);
            }
    const int jobs = static_cast<int>(row_k.size());
    const KrigRunner runner = g_runner ? g_runner : run_in_order;
    const int nworkers = g_runner ? std::max(1, std::min(g_workers, jobs)) : 1;
    std::vector<Worker> workers(static_cast<size_t>(nworkers));
    std::vector<int> results(static_cast<size_t>(jobs), KRIG_NOT_RUN);
    std::atomic<int> stop(jobs);
    RowJobs ctx = {&r, &pl, workers.data(), results.data(), row_k.data(), row_j.data(), row_stripe.data(), stripes,
                   &stop};
    const KrigJob job = [](void *context, int e, int worker) {
        RowJobs &rj = *static_cast<RowJobs *>(context);
        Worker &w = rj.workers[worker];
        int got = KRIG_NOT_RUN;
        if (rj.stop->load(std::memory_order_relaxed) > e)
            got = alloc_worker(w, *rj.r, *rj.pl) ? process_row(rj, w, e, worker == 0) : KRIG_FAILED;
        rj.results[e] = got;
        if (got != KRIG_DONE && got != KRIG_NOT_RUN) {
            // The jobs after a failed or cancelled one stop.
            int now = rj.stop->load();
            while (now > e && !rj.stop->compare_exchange_weak(now, e)) {
            }
        }
    };
    runner(jobs, nworkers, job, &ctx);
    int result = KRIG_DONE, last_job = -1, failed = -1;
    for (int e = 0; e < jobs && failed < 0; ++e) {
        if (results[static_cast<size_t>(e)] == KRIG_NOT_RUN)
            results[static_cast<size_t>(e)] = KRIG_CANCELLED; // stopped by a cancel after it
        last_job = e;
        if (results[static_cast<size_t>(e)] != KRIG_DONE) {
            result = results[static_cast<size_t>(e)];
            failed = e;
        }
    }
    if (failed >= 0 && result != KRIG_CANCELLED) {
        // The rows after the failed one were not to be reached: their
        // values go back to 0; a split row's stripes filled parts of it,
        // which go back to 0 too.
        const int from = stripes > 1 ? failed - row_stripe[failed] : failed + 1;
        for (int e = from; e < jobs; ++e) {
            if (row_stripe[e] > 0)
                continue;
            for (int kk = row_k[e]; kk < std::min(row_k[e] + sz, nz); ++kk)
                for (int jj = row_j[e]; jj < std::min(row_j[e] + sy, ny); ++jj)
                    std::fill_n(grid->values + (static_cast<int64_t>(kk) * ny + jj) * nx, nx, 0.0f);
        }
    }
    int largest = 0, smallest = 0x7fffffff;
    for (Worker &w : workers) {
        largest = std::max(largest, w.largest);
        smallest = std::min(smallest, w.smallest);
        free_worker(w);
    }
    if (last_job >= 0) {
        // The work fields name the last block reached.
        grid->block_x0 = (nx - 1) / sx * sx;
        grid->block_y0 = row_j[static_cast<size_t>(last_job)];
        grid->block_z0 = row_k[static_cast<size_t>(last_job)];
        grid->block_x1 = nx;
        grid->block_y1 = std::min(grid->block_y0 + sy, ny);
        grid->block_z1 = std::min(grid->block_z0 + sz, nz);
    }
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
