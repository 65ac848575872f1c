/*
 * Resamples an array along one direction by passing small polynomials through the points of each
 * line. resample_builtin checks the old scale, allocates the result, builds the new scale and only
 * then runs one kernel per line, because the kernels read the new scale as input. The kernel
 * depends on the resample symbols and on the number of old points. RSM_Lowered has to be asked
 * before a kernel is chosen: the quadratic reads 3 old points and the cubic 4 without checking.
 */
#include "macro/numerics/Resample.h"

#include <cmath>
#include <cstring>

#include "core/symbols/Sym.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "macro/numerics/ArrayMath.h"

namespace {

// v lies past scale value x in the scale's direction.
inline bool beyond(float v, float x, bool increasing) { return increasing ? v > x : v < x; }

// Comparing the ends is enough only for a strictly monotonic scale, which resample_builtin
// establishes beforehand with RSM_ScaleMonotonic.
bool increasing_scale(const float *x, int n) { return n < 2 || x[n - 1] > x[0]; }

} // namespace

bool RSM_ScaleMonotonic(const float *s, int n)
{
    if (!s || n < 1)
        return false;
    if (n == 1)
        return true;
    const bool up = s[1] > s[0];
    // The first pair fixes the direction, so 1, 3, 2 fails at the last value. The negated
    // comparisons also reject equal neighbours and NaN.
    for (int i = 1; i < n; ++i)
        if (up ? !(s[i] > s[i - 1]) : !(s[i] < s[i - 1]))
            return false;
    return true;
}

int RSM_Lowered(int type, int n)
{
    if (n < 3)
        return RSM_TYPE_LINEAR;
    if (type == RSM_TYPE_CUBIC && n < 4)
        return RSM_TYPE_QUADRATIC;
    if (type < RSM_TYPE_LINEAR || type > RSM_TYPE_CUBIC)
        return RSM_TYPE_LINEAR;
    return type;
}

int RSM_NewScale(const float *old, int n, float *out, int m, int logarithmic, int midpoint)
{
    const float first = old[0], last = old[n - 1];
    // Decided before the logarithm, so ends of 1 and 100 give 50.5 rather than 10, and ends of 0
    // or less do not fail.
    if (m == 1 && midpoint) {
        out[0] = (first + last) * 0.5f;
        return 0;
    }
    // One new point from the menu: the first old value (the step would be a
    // division by zero).
    const float steps = m > 1 ? static_cast<float>(m - 1) : 1.0f;
    if (logarithmic) {
        if (!(first > 0) || !(last > 0))
            return -1;
        const float a = static_cast<float>(std::log(static_cast<double>(first)));
        const float step = static_cast<float>((std::log(static_cast<double>(last)) - a) / steps);
        for (int i = 0; i < m; ++i)
            out[i] = static_cast<float>(std::exp(static_cast<double>(a) + static_cast<double>(i) * step));
        return 0;
    }
    const float step = (last - first) / steps;
    // Each value is computed from first, so rounding does not build up: 0 to 10 with m = 5 has
    // step 2.5 and gives 0, 2.5, 5, 7.5, 10.
    for (int i = 0; i < m; ++i)
        out[i] = first + static_cast<float>(i) * step;
    return 0;
}

void RSM_Linear(const float *x, const float *y, int64_t ys, int n, float *newx, float *out,
                int64_t os, int m)
{
    if (n == 1) {
        for (int i = 0; i < m; ++i) {
            out[i * os] = y[0];
            newx[i] = x[0] + static_cast<float>(i);
        }
        return;
    }
    const bool up = increasing_scale(x, n);
    // j is never moved back, so newx must run in the direction of x. The limit n - 2 keeps x[j +
    // 1] in range and makes values past the end extrapolate: x = 0, 10, 20 with y = 0, 10, 30
    // gives 40 at 25.
    int j = 0;
    for (int i = 0; i < m; ++i) {
        const float v = newx[i];
        while (j < n - 2 && beyond(v, x[j + 1], up))
            ++j;
        const float y0 = y[j * ys], y1 = y[(j + 1) * ys];
        if (v == x[j])
            out[i * os] = y0;
        else
            out[i * os] = y1 - (x[j + 1] - v) * (y1 - y0) / (x[j + 1] - x[j]);
    }
}

namespace {

// The plain linear form on a line at a stride: the interval holding v
// (reversed for decreasing scales), the last one beyond the end.
void linear_plain(const float *x, const float *y, int64_t ys, int n, const float *newx, float *out,
                  int64_t os, int m)
{
    if (n == 1) {
        for (int i = 0; i < m; ++i)
            out[i * os] = y[0];
        return;
    }
    const bool up = increasing_scale(x, n);
    int j = 0;
    for (int i = 0; i < m; ++i) {
        const float v = newx[i];
        while (j < n - 2 && beyond(v, x[j + 1], up))
            ++j;
        const float y0 = y[j * ys], y1 = y[(j + 1) * ys];
        // This form starts from y0 where RSM_Linear starts from y1; the two can differ in the last
        // bits.
        if (v == x[j])
            out[i * os] = y0;
        else
            out[i * os] = y0 + (v - x[j]) / (x[j + 1] - x[j]) * (y1 - y0);
    }
}

} // namespace

void RSM_LinearInRow(const float *x, const float *y, int n, const float *newx, float *out, int m)
{
    linear_plain(x, y, 1, n, newx, out, 1, m);
}

void RSM_LinearInColumn(const float *x, const float *y, int64_t stride, int n, const float *newx,
                        float *out, int64_t ostride, int m)
{
    linear_plain(x, y, stride, n, newx, out, ostride, m);
}

void RSM_Quadratic(const float *x, const float *y, int64_t ys, int n, const float *newx, float *out,
                   int64_t os, int m)
{
    const bool up = increasing_scale(x, n);
    int j = 0;
    for (int i = 0; i < m; ++i) {
        const float v = newx[i];
        // The window moves only when v passes its third point: with x = 0, 1, 2, 3, the value 1.5
        // uses the first three points and 2.5 the last three.
        while (j < n - 3 && beyond(v, x[j + 2], up))
            ++j;
        const float d = v - x[j];
        const float dx1 = x[j + 1] - x[j], dx2 = x[j + 2] - x[j];
        const float dy1 = y[(j + 1) * ys] - y[j * ys], dy2 = y[(j + 2) * ys] - y[j * ys];
        // Algebraically dx1 x dx2 x (dx2 - dx1). For dx of 1 and 2 with dy of 1 and 4, w is 2, b
        // is 0 and c is 1, so the output is y[j] plus d squared.
        const float w = dx2 * dx2 * dx1 - dx2 * dx1 * dx1;
        float b = (dx2 * dx2 * dy1 - dx1 * dx1 * dy2) / w;
        float c = (dx1 * dy2 - dx2 * dy1) / w;
        // Written as a negation so that NaN also becomes 0; the same holds for c.
        if (!(std::fabs(b) < 1e35f))
            b = 0.0f;
        if (!(std::fabs(c) < 1e35f))
            c = 0.0f;
        out[i * os] = (d * c + b) * d + y[j * ys];
    }
}

int RSM_Solve3(double a[3][3], double b[3], double x[3])
{
    for (int k = 0; k < 3; ++k) {
        // x is not written on this path. RSM_Cubic relies on that by starting coef at zero, which
        // makes its output the y of the window's first point.
        if (a[k][k] == 0.0)
            return -1;
        for (int r = k + 1; r < 3; ++r) {
            const double f = a[r][k] / a[k][k];
            for (int c = k; c < 3; ++c)
                a[r][c] -= f * a[k][c];
            b[r] -= f * b[k];
        }
    }
    for (int k = 2; k >= 0; --k) {
        double s = b[k];
        for (int c = k + 1; c < 3; ++c)
            s -= a[k][c] * x[c];
        x[k] = s / a[k][k];
    }
    return 0;
}

void RSM_Cubic(const float *x, const float *y, int64_t ys, int n, const float *newx, float *out,
               int64_t os, int m)
{
    const bool up = increasing_scale(x, n);
    // The normalised coordinate; one new point (or equal ends) keeps the
    // unnormalised one instead of dividing by zero.
    const double t0 = newx[0];
    double span = static_cast<double>(newx[m - 1]) - newx[0];
    if (span == 0.0 || m == 1)
        span = 1.0;
    // Dividing by the new range keeps distances and their powers moderate: with newx from 100 to
    // 200, a distance of 10 becomes 0.1.
    auto t = [t0, span](double v) { return (v - t0) / span; };
    // i is the window's second point; the window covers i - 1 to i + 2, hence the limit n - 3
    // below.
    int i = 1;
    for (int k = 0; k < m; ++k) {
        const float v = newx[k];
        while (i < n - 3 && beyond(v, x[i + 1], up))
            ++i;
        const double base = t(x[i - 1]);
        double a[3][3], e[3], coef[3] = {0, 0, 0};
        // Measuring from the window's first point removes the constant term, leaving three
        // equations for three coefficients.
        for (int q = 1; q <= 3; ++q) {
            const double h = t(x[i - 1 + q]) - base;
            a[q - 1][0] = h;
            a[q - 1][1] = h * h;
            a[q - 1][2] = h * h * h;
            e[q - 1] = static_cast<double>(y[(i - 1 + q) * ys]) - y[(i - 1) * ys];
        }
        RSM_Solve3(a, e, coef);
        const double h = t(v) - base;
        out[k * os] = static_cast<float>(y[(i - 1) * ys] + h * (coef[0] + h * (coef[1] + h * coef[2])));
    }
}

namespace {

// One direction of the built-ins. rows_dir: resample along the rows (each
// column is a line of source->rows points).
int resample_builtin(const MacroNode *src, MacroNode *result, float n_arg, bool rows_dir)
{
    if (!src || !src->data || !src->colscale || !src->rowscale)
        return -1;
    const float *scale = rows_dir ? src->rowscale : src->colscale;
    const int old_n = rows_dir ? src->rows : src->cols;
    if (!RSM_ScaleMonotonic(scale, old_n)) {
        // Returns 1, not -1, so that w_resample keeps this status.
        result->status = MS_SCALES;
        return 1;
    }
    const int m = Array_ArgToInt(n_arg);
    if (MacroNode_AllocArray(result, rows_dir ? src->cols : m, rows_dir ? m : src->rows, 1) != 0)
        return 1;  // the allocation's status stands
    result->source = src->source;
    float *newscale = rows_dir ? result->rowscale : result->colscale;
    const int log_flag = Sym_GetInt(rows_dir ? "resample_scalerow" : "resample_scalecol") != 0;
    if (RSM_NewScale(scale, old_n, newscale, m, log_flag, 1) != 0)
        return -1;
    if (rows_dir)
        std::memcpy(result->colscale, src->colscale, sizeof(float) * static_cast<size_t>(src->cols));
    else
        std::memcpy(result->rowscale, src->rowscale, sizeof(float) * static_cast<size_t>(src->rows));
    const int type = RSM_Lowered(Sym_GetInt("resample_type"), old_n);
    const int lines = rows_dir ? src->cols : src->rows;
    for (int l = 0; l < lines; ++l) {
        const float *y = rows_dir ? src->data + l : src->data + static_cast<int64_t>(l) * src->cols;
        float *out = rows_dir ? result->data + l : result->data + static_cast<int64_t>(l) * m;
        const int64_t ys = rows_dir ? src->cols : 1, os = rows_dir ? result->cols : 1;
        // newscale is the result's own scale. With a single old point and the logarithmic flag,
        // RSM_Linear rewrites it as x[0], x[0] + 1 and so on, with the same values for each line.
        if (type == RSM_TYPE_QUADRATIC)
            RSM_Quadratic(scale, y, ys, old_n, newscale, out, os, m);
        else if (type == RSM_TYPE_CUBIC)
            RSM_Cubic(scale, y, ys, old_n, newscale, out, os, m);
        else if (log_flag)
            RSM_Linear(scale, y, ys, old_n, newscale, out, os, m);
        else if (rows_dir)
            RSM_LinearInColumn(scale, y, ys, old_n, newscale, out, os, m);
        else
            RSM_LinearInRow(scale, y, old_n, newscale, out, m);
    }
    return 1;
}

} // namespace

int MAC_ResampleRows(const MacroNode *source, MacroNode *result, float n)
{
    return resample_builtin(source, result, n, true);
}

int MAC_ResampleCols(const MacroNode *source, MacroNode *result, float n)
{
    return resample_builtin(source, result, n, false);
}
