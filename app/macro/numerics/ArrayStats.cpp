/*
 * Reduces an array to one number, measures the spread of a scale's steps, and counts values into
 * histogram bins. Sums are kept in double and rounded to float on return, and an array without
 * data gives 0. Array_Frequency builds a new one-row array instead, with the counts as data and
 * the bin centres as column scale.
 */
#include "macro/numerics/ArrayStats.h"

#include <cmath>

#include "core/base/Num.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "macro/numerics/ArrayMath.h"

namespace {

int64_t count_of(const MacroNode *a) { return (a && a->data) ? MacroNode_Count(a) : 0; }

} // namespace

float Array_Max(const MacroNode *a)
{
    const int64_t n = count_of(a);
    if (n == 0)
        return 0.0f;
    float m = a->data[n - 1];
    for (int64_t i = 0; i + 1 < n; ++i)
        if (a->data[i] > m)
            m = a->data[i];
    return m;
}

float Array_Min(const MacroNode *a)
{
    const int64_t n = count_of(a);
    if (n == 0)
        return 0.0f;
    float m = a->data[n - 1];
    for (int64_t i = 0; i + 1 < n; ++i)
        if (!(a->data[i] >= m))
            m = a->data[i];
    return m;
}

float Array_Sum(const MacroNode *a)
{
    const int64_t n = count_of(a);
    double s = 0.0;
    for (int64_t i = 0; i < n; ++i)
        s += a->data[i];
    return static_cast<float>(s);
}

float Array_Mean(const MacroNode *a)
{
    const int64_t n = count_of(a);
    if (n == 0)
        return 0.0f;
    double s = 0.0;
    for (int64_t i = 0; i < n; ++i)
        s += a->data[i];
    return static_cast<float>(s / static_cast<double>(n));
}

float Array_Sdev(const MacroNode *a)
{
    const int64_t n = count_of(a);
    if (n == 0)
        return 0.0f;
    double s = 0.0, s2 = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double x = a->data[i];
        s += x;
        s2 += x * x;
    }
    const double dn = static_cast<double>(n);
    // A single element makes this 0 / 0, so the result is NaN.
    return static_cast<float>(std::sqrt((s2 - s * s / dn) / (dn - 1.0)));
}

float Array_StepSdev(const float *scale, int n, int *status)
{
    if (!scale || n <= 2) {
        if (status)
            *status = MS_CANNOT_COMPLETE;
        return 0.0f;
    }
    double s2 = 0.0;
    // The n - 1 steps add up to the range, which stands in for their sum below. Scale 0, 1, 3 has
    // steps 1 and 2: (5 - 9 / 2) / 1 = 0.5, whose root is about 0.707.
    for (int i = 1; i < n; ++i) {
        const double step = static_cast<double>(scale[i]) - scale[i - 1];
        s2 += step * step;
    }
    const double range = static_cast<double>(scale[n - 1]) - scale[0];
    if (status)
        *status = 0;
    return static_cast<float>(std::sqrt((s2 - range * range / (n - 1)) / (n - 2)));
}

void Array_Frequency(const MacroNode *a, MacroNode *result, float bins_arg)
{
    const int bins = Array_ArgToInt(bins_arg);
    if (bins < 1) {
        MacroNode_SetNumber(result, 0.0f);
        result->status = MS_BAD_PARAMETERS;
        return;
    }
    // This releases what result held, so a must be a different node.
    if (MacroNode_FillNew(result, bins, 1, 1, 0.0f) != 0)
        return;
    const int64_t n = count_of(a);
    if (n == 0)
        return;
    float lo = a->data[0], hi = a->data[0];
    for (int64_t i = 1; i < n; ++i) {
        const float v = a->data[i];
        if (v < lo)
            lo = v;
        if (!(v <= hi))  // larger, or unordered with the running maximum
            hi = v;
    }
    // Widens a constant array's range to 1 so that the division below has a usable divisor.
    if (float_compare_tol(lo, hi, 0.00001f) == 0)
        hi = lo + 1.0f;
    const float factor = static_cast<float>(bins / (static_cast<double>(hi) - lo));
    const float offset = -factor * lo;
    for (int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(factor) * a->data[i] + offset;
        int bin = std::isnan(t) ? 0 : float_to_int_sat(static_cast<float>(Math_Truncate(t)));
        if (bin < 0)
            bin = 0;
        // The maximum itself lands one past the end: values 0 to 10 in 5 bins have factor 0.5, so
        // 10 gives 5 and is counted in bin 4.
        if (bin > bins - 1)
            bin = bins - 1;
        result->data[bin] += 1.0f;
    }
    const float width = (hi - lo) / static_cast<float>(bins);
    // In that example the width is 2 and the centres are 1, 3, 5, 7, 9.
    for (int k = 0; k < bins; ++k)
        result->colscale[k] = lo + width / 2.0f + static_cast<float>(k) * width;
    result->rowscale[0] = 0.0f;
}
