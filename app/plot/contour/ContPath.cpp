#include "plot/contour/ContPath.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/Num.h"
#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "plot/contour/ContState.h"

// Pixel positions stay well inside int so that GDI never sees a wrapped value.
static int to_pixel(double v)
{
    const double lim = double(1 << 24);
    if (!(v > -lim))
        return v != v ? 0 : -(1 << 24);
    if (v > lim)
        return 1 << 24;
    return int(v);
}

namespace {

// The pixel mapping of one window, its factors taken once per line.
struct PixelMap {
    double top, left, sx, sy;
    bool has_x, has_y;
    explicit PixelMap(const Plan *plan)
    {
        const ContourState *cs = plan->contour;
        top = cs->window[0], left = cs->window[1];
        double bottom = cs->window[2], right = cs->window[3];
        has_x = right != left;
        has_y = bottom != top;
        sx = has_x ? plan->image_w / (right - left) : 0;
        sy = has_y ? plan->image_h / (bottom - top) : 0;
    }
    ContPixel operator()(float row, float col) const
    {
        ContPixel p{0, 0};
        if (has_x)
            p.x = to_pixel((col - left) * sx + 0.5);
        if (has_y)
            p.y = to_pixel((row - top) * sy + 0.5);
        return p;
    }
};

} // namespace

ContPixel Cont_DataToPixel(const Plan *plan, float row, float col) { return PixelMap(plan)(row, col); }

void Cont_PixelToData(const Plan *plan, float x, float y, float *row, float *col)
{
    const ContourState *cs = plan->contour;
    float top = cs->window[0], left = cs->window[1], bottom = cs->window[2], right = cs->window[3];
    *row = plan->image_h ? top + y * (bottom - top) / plan->image_h : top;
    *col = plan->image_w ? left + x * (right - left) / plan->image_w : left;
}

// The last i in 1 .. n - 1 whose scale pair brackets v, 1 when none does.
static int bracket(const float *scale, int n, float v)
{
    int found = 1;
    for (int i = 1; i < n; ++i) {
        float a = scale[i - 1], b = scale[i];
        if ((a < b && a < v && v <= b) || (b < a && b <= v && v < a))
            found = i;
    }
    return found;
}

float Cont_ValueAt(const Plan *plan, float row, float col)
{
    const Dataset *d = plan ? plan->dataset : nullptr;
    if (!d || d->nrows < 2 || d->ncols < 2)
        return float_nan();
    int i = bracket(d->row_scale, d->nrows, row), j = bracket(d->col_scale, d->ncols, col);
    float dr = d->row_scale[i] - d->row_scale[i - 1], dc = d->col_scale[j] - d->col_scale[j - 1];
    float fr = dr != 0 ? (row - d->row_scale[i - 1]) / dr : 0;
    float fc = dc != 0 ? (col - d->col_scale[j - 1]) / dc : 0;
    const float *v0 = d->values + size_t(i - 1) * d->ncols, *v1 = v0 + d->ncols;
    return (1 - fc) * (1 - fr) * v0[j - 1] + fc * (1 - fr) * v0[j] + (1 - fc) * fr * v1[j - 1] + fc * fr * v1[j];
}

float Cont_ValueAtPixel(const Plan *plan, int x, int y)
{
    float r, c;
    Cont_PixelToData(plan, float(x - plan->image_rect.left), float(y - plan->image_rect.top), &r, &c);
    return Cont_ValueAt(plan, r, c);
}

namespace {

// Collects joined pieces of at most CONT_PIECE_MAX points.
struct Pieces {
    const ContSink *sink;
    ContPixel buf[CONT_PIECE_MAX];
    int n = 0;
    explicit Pieces(const ContSink *s) : sink(s) {}
    void add(ContPixel p)
    {
        if (n == CONT_PIECE_MAX) {
            sink->polyline(sink->ctx, buf, n);
            buf[0] = buf[n - 1];
            n = 1;
        }
        buf[n++] = p;
    }
    void flush()
    {
        if (n > 1)
            sink->polyline(sink->ctx, buf, n);
        n = 0;
    }
};

} // namespace

static void polyline_points(const Plan *plan, const float *rows, const float *cols, int n, const ContSink *sink)
{
    Pieces pieces(sink);
    PixelMap map(plan);
    for (int i = 0; i < n; ++i)
        pieces.add(map(rows[i], cols[i]));
    pieces.flush();
}

void Cont_DrawPolyline(const Plan *plan, const ContourLine *line, const ContSink *sink)
{
    polyline_points(plan, line->rows, line->cols, line->length, sink);
}

static void segment(const ContSink *sink, ContPixel a, ContPixel b)
{
    ContPixel pts[2] = {a, b};
    sink->polyline(sink->ctx, pts, 2);
}

// The dash length in data units: the distance between the data points of
// pixels (0, 0) and (d, d). Lines are drawn one by one with the same window,
// so the last result is kept with the inputs it came from (in plain
// statics: drawing runs on the user-interface thread only, and a
// thread-local costs a library call per line here).
static double dash_data_length(const Plan *plan, int d)
{
    struct Key {
        float window[4];
        int w, h, d;
    };
    static Key last{};
    static double last_length = -1;
    const ContourState *cs = plan->contour;
    Key k{};
    std::memcpy(k.window, cs->window, sizeof k.window);
    k.w = plan->image_w;
    k.h = plan->image_h;
    k.d = d;
    if (last_length >= 0 && std::memcmp(&k, &last, sizeof k) == 0)
        return last_length;
    float r0, c0, r1, c1;
    Cont_PixelToData(plan, 0, 0, &r0, &c0);
    Cont_PixelToData(plan, float(d), float(d), &r1, &c1);
    double D = std::hypot(double(r1) - r0, double(c1) - c0);
    last = k;
    last_length = D != D ? 0 : D;
    return D;
}

enum { DASH_BLOCK = 64 };   // segments prepared ahead of the walk

// The segments from point k to k + 1 of one block: their lengths and the
// pixels of their end points, computed in a pass with no branches on the
// data so that the square roots and conversions overlap instead of waiting
// behind the walk's unpredictable branches. The results are those of
// std::sqrt and PixelMap to the bit.
struct DashBlock {
    double length[DASH_BLOCK];
    int x[DASH_BLOCK], y[DASH_BLOCK];
};

#if defined(__SSE2__)
// to_pixel on two values: NaN 0, saturated at +-2^24, else truncated.
static inline __m128i to_pixel2(__m128d v)
{
    const __m128d lim = _mm_set1_pd(double(1 << 24)), neg = _mm_set1_pd(-double(1 << 24));
    __m128d above = _mm_cmpgt_pd(v, lim), below = _mm_cmpngt_pd(v, neg), nan = _mm_cmpunord_pd(v, v);
    v = _mm_or_pd(_mm_and_pd(above, lim), _mm_andnot_pd(above, v));
    v = _mm_or_pd(_mm_and_pd(below, neg), _mm_andnot_pd(below, v));
    v = _mm_andnot_pd(nan, v);
    return _mm_cvttpd_epi32(v);
}

static inline __m128d load2(const float *p)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p))));
}
#endif

static void dash_block(const PixelMap &map, const float *rows, const float *cols, int cnt, DashBlock *out)
{
    int k = 0;
#if defined(__SSE2__)
    const __m128d top = _mm_set1_pd(map.top), left = _mm_set1_pd(map.left), sx = _mm_set1_pd(map.sx),
                  sy = _mm_set1_pd(map.sy), half = _mm_set1_pd(0.5);
    for (; k + 2 <= cnt; k += 2) {
        __m128d r0 = load2(rows + k), r1 = load2(rows + k + 1), c0 = load2(cols + k), c1 = load2(cols + k + 1);
        __m128d dr = _mm_sub_pd(r1, r0), dc = _mm_sub_pd(c1, c0);
        _mm_storeu_pd(out->length + k, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dr, dr), _mm_mul_pd(dc, dc))));
        // PixelMap of the end points; an axis of no span has a factor 0
        // and so maps everything to 0, as PixelMap does.
        __m128i x = to_pixel2(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(c1, left), sx), half));
        __m128i y = to_pixel2(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(r1, top), sy), half));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out->x + k), x);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out->y + k), y);
    }
#endif
    for (; k < cnt; ++k) {
        double dr = double(rows[k + 1]) - rows[k], dc = double(cols[k + 1]) - cols[k];
        out->length[k] = std::sqrt(dr * dr + dc * dc);
        ContPixel p = map(rows[k + 1], cols[k + 1]);
        out->x[k] = p.x;
        out->y[k] = p.y;
    }
}

// Dashes over the points; solid when the dash length has no usable span.
static void dashed_points(const Plan *plan, const float *rows, const float *cols, int n, const ContSink *sink)
{
    const ContourState *cs = plan->contour;
    int d = cs->dash_length;
    double D = dash_data_length(plan, d);
    if (d < 1 || !(D > 0) || !std::isfinite(D)) {
        polyline_points(plan, rows, cols, n, sink);
        return;
    }
    if (n < 1)
        return;
    bool pen = true;
    double rest = D;
    PixelMap map(plan);
    ContPixel prev = map(rows[0], cols[0]);
    // A new pixel ends a dash piece from the previous one while the pen is
    // on, and becomes the previous pixel either way.
    auto reach_pixel = [&](ContPixel p) {
        if (p.x != prev.x || p.y != prev.y) {
            if (pen)
                segment(sink, prev, p);
            prev = p;
        }
    };
    // A segment of more dashes than pixels can show (G / D above 1e6) is
    // drawn solid; below this bound the quotient cannot pass 1e6, so it is
    // only formed for segments near or past it.
    const double solid_from = D * 1e6 * (1 - 1e-9);
    DashBlock blk;
    for (int base = 1; base < n; base += DASH_BLOCK) {
        int cnt = n - base < DASH_BLOCK ? n - base : DASH_BLOCK;
        dash_block(map, rows + base - 1, cols + base - 1, cnt, &blk);
        for (int k = 0; k < cnt; ++k) {
            const double G = blk.length[k];
            if (!(G > 0) || !std::isfinite(G))
                continue;
            // With the pen off only the point where it goes down again
            // matters, so segment ends crossed in a gap are passed over.
            if (G > solid_from && G / D > 1e6) {
                if (pen)
                    reach_pixel({blk.x[k], blk.y[k]});
                continue;
            }
            if (rest >= G) {   // the piece goes on past the segment
                rest -= G;
                if (pen)
                    reach_pixel({blk.x[k], blk.y[k]});
                continue;
            }
            const int i = base + k;
            double ar = rows[i - 1], ac = cols[i - 1], dr = rows[i] - ar, dc = cols[i] - ac;
            double pos = 0;
            while (rest < G - pos) {
                pos += rest;
                reach_pixel(map(float(ar + dr * (pos / G)), float(ac + dc * (pos / G))));
                pen = !pen;
                rest = D;
            }
            rest -= G - pos;
            if (pen)
                reach_pixel({blk.x[k], blk.y[k]});
        }
    }
}

void Cont_DrawDashed(const Plan *plan, const ContourLine *line, const ContSink *sink)
{
    dashed_points(plan, line->rows, line->cols, line->length, sink);
}

int Bez_Binomial(int n, int i)
{
    if (i < 0 || i > n)
        return 0;
    long long r = 1;
    for (int j = i + 1; j <= n; ++j)
        r *= j;
    for (int j = 1; j <= n - i; ++j)
        r /= j;
    return int(r);
}

double Bez_Bernstein(int i, int n, double t)
{
    return Bez_Binomial(n, i) * std::pow(t, i) * std::pow(1 - t, n - i);
}

void Bez_Point(float *row, float *col, double t, int n, const float *rows, const float *cols)
{
    // The quadratic and cubic arcs of the smoothing, with their Bernstein
    // weights written out (the same sums as below).
    const double s = 1 - t;
    if (n == 2) {
        double b0 = s * s, b1 = 2 * t * s, b2 = t * t;
        *row = float(b0 * rows[0] + b1 * rows[1] + b2 * rows[2]);
        *col = float(b0 * cols[0] + b1 * cols[1] + b2 * cols[2]);
        return;
    }
    if (n == 3) {
        double b0 = s * s * s, b1 = 3 * t * s * s, b2 = 3 * t * t * s, b3 = t * t * t;
        *row = float(b0 * rows[0] + b1 * rows[1] + b2 * rows[2] + b3 * rows[3]);
        *col = float(b0 * cols[0] + b1 * cols[1] + b2 * cols[2] + b3 * cols[3]);
        return;
    }
    double r = 0, c = 0;
    for (int i = 0; i <= n; ++i) {
        double b = Bez_Bernstein(i, n, t);
        r += b * rows[i];
        c += b * cols[i];
    }
    *row = float(r);
    *col = float(c);
}

// The point at t = 1/2 of a quadratic and of a cubic arc: Bez_Point's sums
// with its weights at 1/2 (exact in binary), in its order.
static inline float half_quad(float a, float b, float c) { return float(0.25 * a + 0.5 * b + 0.25 * c); }
static inline float half_cubic(float a, float b, float c, float d)
{
    return float(0.125 * a + 0.375 * b + 0.375 * c + 0.125 * d);
}

// Calls arc(k, rows, cols, first, last) for every arc of the smoothed line
// of n >= 3 points P (rows) and Q (columns), Mi the midpoint of Pi, Pi+1:
// an open line of 3 points is one quadratic arc; a longer open line is a
// cubic arc P0, M0, P1, M1, quadratic arcs Mi-1, Pi, Mi for i = 2 .. n-3
// and a cubic arc Mn-3, Pn-2, Mn-2, Pn-1; a closed line is the quadratic
// arcs Mi-1, Pi, Mi for i = 1 .. n-2 and Mn-2, Pn-1, M0.
template <class Arc> static void for_each_arc(const float *P, const float *Q, int n, Arc &&arc)
{
    auto mid_r = [&](int i) { return (P[i] + P[i + 1]) / 2; };
    auto mid_c = [&](int i) { return (Q[i] + Q[i + 1]) / 2; };
    bool open = P[0] != P[n - 1] || Q[0] != Q[n - 1];
    if (open && n == 3) {
        arc(3, P, Q, true, true);
        return;
    }
    if (open) {
        float r4[4] = {P[0], mid_r(0), P[1], mid_r(1)}, c4[4] = {Q[0], mid_c(0), Q[1], mid_c(1)};
        arc(4, r4, c4, true, false);
        for (int i = 2; i <= n - 3; ++i) {
            float r3[3] = {mid_r(i - 1), P[i], mid_r(i)}, c3[3] = {mid_c(i - 1), Q[i], mid_c(i)};
            arc(3, r3, c3, false, false);
        }
        float re[4] = {mid_r(n - 3), P[n - 2], mid_r(n - 2), P[n - 1]};
        float ce[4] = {mid_c(n - 3), Q[n - 2], mid_c(n - 2), Q[n - 1]};
        arc(4, re, ce, false, true);
        return;
    }
    for (int i = 1; i <= n - 2; ++i) {
        float r3[3] = {mid_r(i - 1), P[i], mid_r(i)}, c3[3] = {mid_c(i - 1), Q[i], mid_c(i)};
        arc(3, r3, c3, i == 1, false);
    }
    float r3[3] = {mid_r(n - 2), P[n - 1], mid_r(0)}, c3[3] = {mid_c(n - 2), Q[n - 1], mid_c(0)};
    arc(3, r3, c3, false, true);
}

void Cont_DrawSmoothed(const Plan *plan, const ContourLine *line, const ContSink *sink)
{
    const int n = line->length;
    if (n < 3) {
        Cont_DrawPolyline(plan, line, sink);
        return;
    }
    const ContourState *cs = plan->contour;
    if (cs->dashed) {
        // Dashed mode: the arcs are collected into one curve in data
        // coordinates (the first arc from t = 0, later ones from t > 0; an
        // arc of 3 or 4 control points is sampled at t = 0, 1/2 and 1,
        // B(0) and B(1) being its end points), then drawn as a whole.
        // At most 2 n + 1 points; the buffer is kept between lines (drawing
        // runs on the user-interface thread only).
        static std::vector<float> curve;
        if (curve.size() < 4 * size_t(n) + 4)
            curve.resize(4 * size_t(n) + 4);
        float *rows = curve.data(), *cols = rows + 2 * size_t(n) + 2;
        int count = 0;
        for_each_arc(line->rows, line->cols, n, [&](int k, const float *r, const float *c, bool first, bool) {
            if (first) {
                rows[count] = r[0];
                cols[count++] = c[0];
            }
            if (k == 3) {
                rows[count] = half_quad(r[0], r[1], r[2]);
                cols[count++] = half_quad(c[0], c[1], c[2]);
            } else {
                rows[count] = half_cubic(r[0], r[1], r[2], r[3]);
                cols[count++] = half_cubic(c[0], c[1], c[2], c[3]);
            }
            rows[count] = r[k - 1];
            cols[count++] = c[k - 1];
        });
        if (line->level >= cs->dash_split)
            polyline_points(plan, rows, cols, count, sink);
        else
            dashed_points(plan, rows, cols, count, sink);
        return;
    }
    // Each arc on its own: its samples t = 0, 1/2, 1 mapped to pixels, a
    // sample kept only when its pixel differs from the last kept one, the
    // kept points drawn in pieces that join.
    PixelMap map(plan);
    for_each_arc(line->rows, line->cols, n, [&](int k, const float *r, const float *c, bool, bool) {
        Pieces pieces(sink);
        ContPixel kept{0, 0};
        for (int j = 0; j <= 2; ++j) {
            float pr, pc;
            if (j == 1) {
                pr = k == 3 ? half_quad(r[0], r[1], r[2]) : half_cubic(r[0], r[1], r[2], r[3]);
                pc = k == 3 ? half_quad(c[0], c[1], c[2]) : half_cubic(c[0], c[1], c[2], c[3]);
            } else {
                Bez_Point(&pr, &pc, j / 2.0, k - 1, r, c);
            }
            ContPixel p = map(pr, pc);
            if (j == 0 || p.x != kept.x || p.y != kept.y) {
                pieces.add(p);
                kept = p;
            }
        }
        pieces.flush();
    });
}

void Cont_DrawLine(const Plan *plan, const ContourLine *line, const ContSink *sink)
{
    const ContourState *cs = plan->contour;
    if (line->length < 1)
        return;
    if (cs->smoothed)
        Cont_DrawSmoothed(plan, line, sink);
    else if (cs->dashed && line->level < cs->dash_split)
        Cont_DrawDashed(plan, line, sink);
    else
        Cont_DrawPolyline(plan, line, sink);
}
