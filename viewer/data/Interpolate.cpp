// Interpolate: table building and evaluation of TInterpolate. Formulas use
// 1-based indices as written in the comments: points 1..n, segment i from
// x_i to x_(i+1), slope s_i, width h_i. Tables are allocated with one spare
// entry so that index i is record i.
#include "Interpolate.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>

#include "AlignedMem.h"
#include "MirelText.h"
#include "common.h"

namespace mirel {

// Builds a table of polynomial pieces through n points and evaluates it at a given x. Prepare
// sizes the storage with Grow, fills the table of the current method, then sets the direction and
// scale that Segment needs; Evaluate asks Segment for a segment, clamps it and evaluates one
// record in t = x - x_k. ready_ joins the two halves: it turns true only at the end of Prepare,
// and until then Evaluate returns 0. The object owns the tables and work_, and releases them
// together.
TInterpolate::~TInterpolate() { FreeTables(); }

// linear_ comes from malloc and the others from the aligned allocators, so each goes back through
// its matching release function. Zeroing capacity_ makes the next Grow allocate again.
void TInterpolate::FreeTables()
{
    std::free(linear_);
    linear_ = nullptr;
    FreeAligned(square_);
    square_ = nullptr;
    FreeAligned(spline_);
    spline_ = nullptr;
    FreeAligned(work_);
    work_ = nullptr;
    capacity_ = 0;
    ready_ = false;
}

// Abscissa and Evaluate pick the table by method_, so a table of the old method must not outlive
// the change; Prepare has to run again before Evaluate gives values.
void TInterpolate::SetMethod(TMethod method)
{
    method_ = method;
    FreeTables();
}

void TInterpolate::Grow(int32_t n)
{
    if (n <= capacity_)
        return;
    FreeTables();
    size_t entries = static_cast<size_t>(n) + 1;
    switch (method_) {
    case TMethod::Linear:
        linear_ = static_cast<LinearRecord *>(std::malloc(entries * sizeof(LinearRecord)));
        if (!linear_)
            throw Exception(text::kOutOfMemory);
        break;
    case TMethod::Square:
        square_ = static_cast<SquareRecord *>(AllocAligned32(entries * sizeof(SquareRecord)));
        work_ = static_cast<double *>(AllocAligned(entries * sizeof(double)));
        break;
    case TMethod::CSpline:
        spline_ = static_cast<SplineRecord *>(AllocAligned32(entries * sizeof(SplineRecord)));
        work_ = static_cast<double *>(AllocAligned(4 * entries * sizeof(double)));
        break;
    }
    // Set last, so that after an allocation that throws, capacity_ is still 0 and the next Grow
    // starts over.
    capacity_ = n;
}

void TInterpolate::Fail(const char *what)
{
    // The text and ready_ are set before the callback, so a handler already sees the final state.
    lastError_ = what;
    ready_ = false;
    if (OnFPError)
        OnFPError();
}

// A float64 result that is not finite is a failed operation (division by
// zero, overflow or an invalid operation).
static bool Finite(double v) { return std::isfinite(v); }
// A value that does not fit a float32 field overflows it.
static bool FitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

bool TInterpolate::BuildLinear(const double *x, const double *y)
{
    int32_t n = n_;
    for (int32_t i = 1; i <= n; ++i) {
        double xi = x[i - 1], yi = y[i - 1];
        if (!FitsFloat(xi) || !FitsFloat(yi))
            return false;
        double slope = 0;
        // Point n starts no segment and keeps slope 0. Differences are formed in float64 and only
        // the result is narrowed to float32.
        if (i < n) {
            slope = (y[i] - yi) / (x[i] - xi);
            if (!FitsFloat(slope))
                return false;
        }
        linear_[i] = {static_cast<float>(xi), static_cast<float>(yi), static_cast<float>(slope)};
    }
    return true;
}

bool TInterpolate::BuildSquare(const double *x, const double *y)
{
    int32_t n = n_;
    double *s = work_;  // s[1..n-1]
    for (int32_t i = 1; i < n; ++i) {
        s[i] = (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        if (!Finite(s[i]))
            return false;
    }
    // Records 1 and n keep a = b = 0, having only one neighbour; Evaluate clamps to 2..n-1 and
    // never evaluates them.
    for (int32_t i = 1; i <= n; ++i)
        square_[i] = {x[i - 1], y[i - 1], 0, 0};
    for (int32_t i = 2; i <= n - 1; ++i) {
        double h = x[i] - x[i - 1];  // h_i
        // Here a is the second divided difference and b the parabola's derivative at x_i. For
        // (0,0), (1,1), (3,9): s = 1, 4, a = (4 - 1) / 3 = 1, b = 4 - 2 * 1 = 2, and 1 + 2t + t^2
        // gives 9 at t = 2.
        double a = (s[i] - s[i - 1]) / (x[i] - x[i - 2]);
        double b = s[i] - h * a;
        if (!Finite(a) || !Finite(b))
            return false;
        square_[i].a = a;
        square_[i].b = b;
    }
    return true;
}

bool TInterpolate::BuildSpline(const double *x, const double *y)
{
    int32_t n = n_;
    // The four arrays are spaced by capacity_, not n, matching the allocation in Grow when a
    // larger table is reused.
    size_t stride = static_cast<size_t>(capacity_) + 1;
    double *h = work_;               // h[1..n-1]
    double *s = work_ + stride;      // s[1..n-1]
    double *w = work_ + 2 * stride;  // w[1..n-2]
    double *r = work_ + 3 * stride;  // r[1..n-2]
    for (int32_t i = 1; i < n; ++i) {
        h[i] = x[i] - x[i - 1];
        s[i] = (y[i] - y[i - 1]) / h[i];
        if (!Finite(h[i]) || !Finite(s[i]))
            return false;
    }
    // Forward elimination of
    //   h_(j-1) c_(j-1) + 2 (h_(j-1) + h_j) c_j + h_j c_(j+1) = s_j - s_(j-1),
    // j = 2..n-1, with c_1 = c_n = 0 (c = second derivative / 6).
    w[1] = 0.5 / (h[1] + h[2]);
    r[1] = s[2] - s[1];
    // w holds reciprocal pivots and r the reduced right sides; index i belongs to the equation of
    // c_(i+1). With n = 3 there is one equation and this loop does not run.
    for (int32_t i = 2; i <= n - 2; ++i) {
        w[i] = 1.0 / (2.0 * (h[i] + h[i + 1]) - h[i] * h[i] * w[i - 1]);
        r[i] = (s[i + 1] - s[i]) - r[i - 1] * h[i] * w[i - 1];
    }
    for (int32_t i = 1; i <= n - 2; ++i)
        if (!Finite(w[i]) || !Finite(r[i]))
            return false;
    // Back substitution. The slopes are no longer needed once r is formed,
    // so c_1..c_n take their place.
    double *c = s;
    c[1] = endValues_[0];
    c[n] = endValues_[1];
    c[n - 1] = r[n - 2] * w[n - 2];
    // Runs downwards because c_i needs c_(i+1), which is already final.
    for (int32_t i = n - 2; i >= 2; --i)
        c[i] = (r[i - 1] - h[i] * c[i + 1]) * w[i - 1];
    for (int32_t i = 1; i <= n; ++i)
        if (!Finite(c[i]))
            return false;
    for (int32_t i = 1; i < n; ++i) {
        double inv = 1.0 / h[i];
        // The slope is computed anew because c has overwritten s. For (0,0), (1,1), (2,0), c_2 =
        // -2 * 0.25 = -0.5, so segment 1 has b = 1 + 0.5 = 1.5 and d = -0.5, which gives 1 at t =
        // 1.
        double b = (y[i] - y[i - 1]) * inv - (2.0 * c[i] + c[i + 1]) * h[i];
        double c3 = 3.0 * c[i];
        double d = (c[i + 1] - c[i]) * inv;
        if (!Finite(inv) || !Finite(b) || !FitsFloat(c3) || !FitsFloat(d))
            return false;
        spline_[i] = {x[i - 1], y[i - 1], b, static_cast<float>(c3), static_cast<float>(d)};
    }
    spline_[n] = {x[n - 1], y[n - 1], 0, 0, 0};
    endValues_[0] = endValues_[1] = 0;
    return true;
}

void TInterpolate::Prepare(int32_t n, const double *x, const double *y)
{
    lastError_.clear();
    ready_ = false;
    int32_t least = method_ == TMethod::Linear ? 2 : 3;
    if (n < least) {
        Fail(text::kFPFailure);
        return;
    }
    Grow(n);
    n_ = n;
    bool built = false;
    switch (method_) {
    case TMethod::Linear:
        built = BuildLinear(x, y);
        break;
    case TMethod::Square:
        built = BuildSquare(x, y);
        break;
    case TMethod::CSpline:
        built = BuildSpline(x, y);
        break;
    }
    if (!built) {
        Fail(text::kFPFailure);
        return;
    }
    descending_ = x[0] >= x[n - 1];
    double span = x[n - 1] - x[0];
    if (span == 0)
        throw Exception(text::kZeroDivide);
    x1_ = x[0];
    // Segments per unit of x, negative for falling data. The -0.5 in offset_ makes rounding to
    // nearest act as rounding down between points.
    scale_ = (n - 1) / span;
    offset_ = -scale_ * x1_ - 0.5;
    ready_ = true;
}

double TInterpolate::Abscissa(int32_t i) const
{
    switch (method_) {
    case TMethod::Linear:
        return linear_[i].x;
    case TMethod::Square:
        return square_[i].x;
    case TMethod::CSpline:
        return spline_[i].x;
    }
    return 0;
}

// The segment k (1-based) of x: x_k < x <= x_(k+1) for rising data, 1 below
// the first point and n - 1 beyond the last.
int32_t TInterpolate::Segment(double x) const
{
    // With x = 0, 1, .. 10, scale_ is 1 and offset_ -0.5: 2.3 gives 1.8, rounds to 2 and yields
    // segment 3, from 2 to 3. Evaluate clamps results outside the table.
    if (Interval == TInterval::Regular)
        return static_cast<int32_t>(RoundEven(x * scale_ + offset_)) + 1;
    int32_t lo = 1, hi = n_, m = (n_ + 1) / 2;
    do {
        bool left = descending_ ? Abscissa(m) <= x : x <= Abscissa(m);
        if (left)
            hi = m;
        else
            lo = m;
        // m rounds down, so it equals lo once lo and hi are adjacent, which ends the loop.
        m = (lo + hi) / 2;
    } while (m != lo);
    return lo;
}

double TInterpolate::Evaluate(double x) const
{
    if (!ready_)
        return 0;
    int32_t k = Segment(x);
    int32_t lowest = 1;
    if (method_ == TMethod::Square) {
        // Segment k uses the parabola centred on its right end, point k + 1. With n = 5, segment 2
        // takes record 3, and segment 4 is clamped back to record 4.
        k = k + 1;
        lowest = 2;
    }
    if (k > n_ - 1)
        k = n_ - 1;
    if (k < lowest)
        k = lowest;
    switch (method_) {
    case TMethod::Linear: {
        const LinearRecord &r = linear_[k];
        double t = x - r.x;
        return r.y + static_cast<double>(r.slope) * t;
    }
    case TMethod::Square: {
        const SquareRecord &r = square_[k];
        double t = x - r.x;
        return r.y + r.b * t + r.a * t * t;
    }
    case TMethod::CSpline: {
        const SplineRecord &r = spline_[k];
        double t = x - r.x;
        return ((static_cast<double>(r.d) * t + r.c) * t + r.b) * t + r.y;
    }
    }
    return 0;
}

}  // namespace mirel
