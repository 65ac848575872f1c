#include "plot/contour/ContPath.h"

#include <cmath>
#include <cstdlib>
#include <vector>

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

// Dashes over the points; solid when the dash length has no usable span.
static void dashed_points(const Plan *plan, const float *rows, const float *cols, int n, const ContSink *sink)
{
    const ContourState *cs = plan->contour;
    int d = cs->dash_length;
    float r0, c0, r1, c1;
    Cont_PixelToData(plan, 0, 0, &r0, &c0);
    Cont_PixelToData(plan, float(d), float(d), &r1, &c1);
    double D = std::hypot(double(r1) - r0, double(c1) - c0);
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
    // With the pen off only the point where it goes down again matters
    // (it becomes the previous pixel either way), so the ends of the
    // segments crossed in a gap are not mapped.
    auto reach = [&](double r, double c) {
        ContPixel p = map(float(r), float(c));
        if (p.x != prev.x || p.y != prev.y) {
            if (pen)
                segment(sink, prev, p);
            prev = p;
        }
    };
    auto reach_end = [&](double r, double c) {
        if (pen)
            reach(r, c);
    };
    for (int i = 1; i < n; ++i) {
        double ar = rows[i - 1], ac = cols[i - 1], dr = rows[i] - ar, dc = cols[i] - ac;
        double G = std::sqrt(dr * dr + dc * dc);
        if (!(G > 0) || !std::isfinite(G))
            continue;
        // A segment of more dashes than pixels can show is drawn solid.
        if (G / D > 1e6) {
            reach_end(rows[i], cols[i]);
            continue;
        }
        double pos = 0;
        while (rest < G - pos) {
            pos += rest;
            reach(ar + dr * (pos / G), ac + dc * (pos / G));
            pen = !pen;
            rest = D;
        }
        rest -= G - pos;
        reach_end(rows[i], cols[i]);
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

namespace {

// The arcs of one smoothed line: drawn arc by arc, or collected into one
// curve in data coordinates when dashed mode is on.
struct Smoother {
    const Plan *plan;
    const ContSink *sink;
    bool collect;
    std::vector<float> &rows, &cols;   // the collected curve (buffers kept between lines)

    void arc(int k, const float *r, const float *c, bool first, float level, bool last)
    {
        int m = k - k / 2;
        if (collect) {
            for (int j = first ? 0 : 1; j <= m; ++j) {
                float pr = r[k - 1], pc = c[k - 1];   // B(0) and B(1) are the end points
                if (j == 0)
                    pr = r[0], pc = c[0];
                else if (j < m)
                    Bez_Point(&pr, &pc, double(j) / m, k - 1, r, c);
                rows.push_back(pr);
                cols.push_back(pc);
            }
            if (last) {
                int n = int(rows.size());
                if (level >= plan->contour->dash_split)
                    polyline_points(plan, rows.data(), cols.data(), n, sink);
                else
                    dashed_points(plan, rows.data(), cols.data(), n, sink);
            }
            return;
        }
        Pieces pieces(sink);
        PixelMap map(plan);
        ContPixel kept{0, 0};
        for (int j = 0; j <= m; ++j) {
            float pr, pc;
            Bez_Point(&pr, &pc, double(j) / m, k - 1, r, c);
            ContPixel p = map(pr, pc);
            if (j == 0 || p.x != kept.x || p.y != kept.y) {
                pieces.add(p);
                kept = p;
            }
        }
        pieces.flush();
    }
};

} // namespace

void Cont_DrawSmoothed(const Plan *plan, const ContourLine *line, const ContSink *sink)
{
    const int n = line->length;
    if (n < 3) {
        Cont_DrawPolyline(plan, line, sink);
        return;
    }
    const float *P = line->rows, *Q = line->cols;   // rows, columns
    static thread_local std::vector<float> curve_rows, curve_cols;
    curve_rows.clear();
    curve_cols.clear();
    Smoother sm{plan, sink, plan->contour->dashed != 0, curve_rows, curve_cols};
    auto mid_r = [&](int i) { return (P[i] + P[i + 1]) / 2; };
    auto mid_c = [&](int i) { return (Q[i] + Q[i + 1]) / 2; };
    const float level = line->level;
    bool open = P[0] != P[n - 1] || Q[0] != Q[n - 1];
    if (open && n == 3) {
        sm.arc(3, P, Q, true, level, true);
        return;
    }
    if (open) {
        float r4[4] = {P[0], mid_r(0), P[1], mid_r(1)}, c4[4] = {Q[0], mid_c(0), Q[1], mid_c(1)};
        sm.arc(4, r4, c4, true, level, false);
        for (int i = 2; i <= n - 3; ++i) {
            float r3[3] = {mid_r(i - 1), P[i], mid_r(i)}, c3[3] = {mid_c(i - 1), Q[i], mid_c(i)};
            sm.arc(3, r3, c3, false, level, false);
        }
        float re[4] = {mid_r(n - 3), P[n - 2], mid_r(n - 2), P[n - 1]};
        float ce[4] = {mid_c(n - 3), Q[n - 2], mid_c(n - 2), Q[n - 1]};
        sm.arc(4, re, ce, false, level, true);
        return;
    }
    for (int i = 1; i <= n - 2; ++i) {
        float r3[3] = {mid_r(i - 1), P[i], mid_r(i)}, c3[3] = {mid_c(i - 1), Q[i], mid_c(i)};
        sm.arc(3, r3, c3, i == 1, level, false);
    }
    float r3[3] = {mid_r(n - 2), P[n - 1], mid_r(0)}, c3[3] = {mid_c(n - 2), Q[n - 1], mid_c(0)};
    sm.arc(3, r3, c3, false, level, true);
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
