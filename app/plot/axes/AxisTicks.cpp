/*
 * Turns a range and a wanted interval count into label steps and the printf format that suits
 * them. AXIS_NiceTicks holds the search for round steps; AXIS_TickStep and AXIS_NiceRange run it
 * in place on a 16-bit count, the first inside the range and the second around it. AXIS_PlainStep
 * divides the range evenly instead, without rounding. The search hands its table row and power of
 * ten to AXIS_TickFormat, so fixed-point decimals follow from the step.
 */
#include "plot/axes/AxisTicks.h"

#include <cmath>
#include <cstdio>

#include "core/model/Plan.h"

// Keep the mantissas in descending order: the search takes the first row that fits as the largest
// step. Row 0 also serves the fallback steps of 1 and 10^(E-6), which need its zero extra
// decimals.
const NiceMantissa NiceMantissaTable[NICE_MANTISSA_ROWS] = {
    {9.0, 0, 0},  {8.75, 2, 0}, {8.0, 0, 0}, {7.5, 1, 0}, {7.0, 0, 0},
    {6.25, 2, 0}, {6.0, 0, 0},  {5.0, 0, 1}, {4.0, 0, 0}, {3.75, 2, 0},
    {3.0, 0, 0},  {2.5, 1, 1},  {2.0, 0, 1}, {1.25, 2, 1}, {1.0, 0, 1},
};

void AXIS_TickFormat(int row, float first, float last, int exponent, char *format)
{
    if (!format || row < 0 || row >= NICE_MANTISSA_ROWS)
        return;
    // A step of 0.25 is row 2.5 with exponent -1, so it needs 1 + 1 = 2 decimals; labels from 0 to
    // 1 then get "%4.2f".
    int extra = NiceMantissaTable[row].extra_decimals;
    int decimals = -exponent;
    if (decimals < 0)
        decimals = 0;
    else
        decimals += extra;
    double big = std::fmax(std::fabs(double(first)), std::fabs(double(last)));
    int ie = big > 0 && std::isfinite(big) ? int(std::ceil(std::log10(big))) : 0;
    int digits = ie < 1 ? 1 : ie;
    int sign = (first < 0 || last < 0) ? 1 : 0;
    if (digits + decimals <= 7) {
        int width = digits + decimals + sign + (decimals > 0 ? 1 : 0);
        std::snprintf(format, AXIS_FORMAT_MAX, "%%%d.%df", width, decimals);
    } else {
        // The precision covers the decades between the largest label and the last digit of the
        // step. Labels up to 1e8 by 2.5e7 give p = |8 - (7 - 1)| = 2 and "%8.1e".
        int p = std::abs(ie - (exponent - extra));
        if (p > 7)
            p = 7;
        int width = p + 6 + sign;
        std::snprintf(format, AXIS_FORMAT_MAX, "%%%d.%de", width, p > 0 ? p - 1 : 0);
    }
}

void AXIS_NiceTicks(float a, float b, int n, int preferred_only, int inside, float *first, float *last,
                    float *step, int *count, char *format)
{
    // Returning before any write lets in-place callers keep their old values.
    if (!std::isfinite(a) || !std::isfinite(b))
        return;
    double lo = std::fmin(double(a), double(b)), hi = std::fmax(double(a), double(b));
    if (n < 1)
        n = 1;
    double range = hi - lo;
    double f = lo, l = lo + 1, s = 1;
    int k = 1, row = 0, exponent = 0;
    if (range > 0) {
        int E = int(std::ceil(std::log10(std::fmax(std::fabs(lo), std::fabs(hi)))));
        int L = int(std::floor(std::log10(range)));
        bool found = false;
        // A float carries about seven significant digits, so steps this far below the magnitude of
        // the ends could not be told apart.
        if (E - L >= 7) {
            s = std::pow(10.0, E - 6);
            f = lo;
            l = lo + s;
            k = 1;
            exponent = E - 6;
            found = true;
        }
        // Enclosing mode remembers the first qualifying candidate.
        bool have = false;
        double rf = 0, rl = 0, rs = 0;
        int rk = 0, rrow = 0, rexp = 0;
        for (int o = 0; !found && o >= -6; --o) {
            double p = std::pow(10.0, L + o);
            for (int r = 0; r < NICE_MANTISSA_ROWS && !found; ++r) {
                const NiceMantissa &m = NiceMantissaTable[r];
                if (preferred_only && !m.preferred)
                    continue;
                double cand = m.mantissa * p;
                if (inside) {
                    // The first step whose n intervals fit wins, but rounding to multiples can
                    // change the count: 0.3 to 9.7 with n = 5 and preferred rows rejects 2 (10 >
                    // 9.4) and takes 1.25, giving 1.25 to 8.75 in 6 intervals.
                    if (m.mantissa * n * p > range)
                        continue;
                    s = cand;
                    f = std::ceil(lo / s) * s;
                    l = f + s;
                    k = 1;
                    while (l + s <= hi) {
                        l += s;
                        ++k;
                    }
                    row = r;
                    exponent = L + o;
                    found = true;
                } else {
                    double fl = std::floor(lo / cand), ce = std::ceil(hi / cand);
                    double cf = fl * cand, cl = ce * cand;
                    int ck = int(ce - fl);
                    // Too few intervals, so go on to a smaller step. For 0.3 to 9.7 with n = 5 and
                    // preferred rows, 5 gives 2 and 2.5 gives 4; 2 gives 5 and is remembered, and
                    // 1.25 gives 8, which ends the search with 0 to 10 by 2.
                    if (!(ck == n || cl - cf >= m.mantissa * n * p))
                        continue;
                    if (!have || ck == rk) {
                        have = true;
                        rf = cf;
                        rl = cl;
                        rs = cand;
                        rk = ck;
                        rrow = r;
                        rexp = L + o;
                    } else {
                        found = true;   // the interval count changed: keep the remembered one
                    }
                }
            }
        }
        // Also covers a search that ran out of decades before the count changed.
        if (!inside && have) {
            f = rf;
            l = rl;
            s = rs;
            k = rk;
            row = rrow;
            exponent = rexp;
            found = true;
        }
        // Reached when n is too large even for the smallest step: a range of 1 with n above a
        // million.
        if (!found) {
            f = lo;
            l = lo + 1;
            s = 1;
            k = 1;
            row = 0;
            exponent = 0;
        }
    }
    // Minus zero compares equal to 0 and is overwritten; ceil(-0.5) is one source of it.
    if (f == 0)
        f = 0;   // no "-0" labels
    // The search worked on ordered ends. Swapping them and negating the step together keeps first
    // + count * step equal to last.
    if (a > b) {
        double t = f;
        f = l;
        l = t;
        s = -s;
    }
    if (first)
        *first = float(f);
    if (last)
        *last = float(l);
    if (step)
        *step = float(s);
    if (count)
        *count = k;
    if (format)
        AXIS_TickFormat(row, float(f), float(l), exponent, format);
}

static int16_t to_i16(int v) { return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

// AXIS_NiceTicks in place on an i16 count, preferred only.
static void nice_in_place(float *first, float *last, float *step, int16_t *count, char *format, int inside)
{
    // k and s start from the caller's values, so a search that writes nothing puts the same values
    // back.
    int k = *count;
    float s = step ? *step : 0;
    AXIS_NiceTicks(*first, *last, k, 1, inside, first, last, &s, &k, format);
    if (step)
        *step = s;
    *count = to_i16(k);
}

void AXIS_TickStep(float *first, float *last, float *step, int16_t *count, char *format, int nice)
{
    if (!first || !last || !count)
        return;
    if (nice)
        nice_in_place(first, last, step, count, format, 1);
    else
        AXIS_PlainStep(*first, *last, step, count, format);
}

void AXIS_NiceRange(float *min, float *max, float *step, int16_t *count, char *format)
{
    if (min && max && count)
        nice_in_place(min, max, step, count, format, 0);
}

// a and b equal within the relative tolerance t.
static bool near_equal(double a, double b, double t)
{
    return std::fabs(a - b) <= t * std::fmax(std::fabs(a), std::fabs(b));
}

void AXIS_PlainStep(float min, float max, float *step, int16_t *count, char *format)
{
    int16_t c = count ? *count : 1;
    if (c < 1)
        c = 1;
    if (count)
        *count = c;
    double s = std::fabs(double(max) - double(min)) / c;
    if (step)
        *step = float(s);
    if (!format)
        return;
    double lo = min, hi = max;
    // Separates equal ends, so that hi cannot be zero when lo is; the relative step below divides
    // by one of them.
    if (hi == lo)
        hi = lo + 1;
    double v = hi < 0 ? lo : hi;
    double lg = v != 0 && std::isfinite(v) ? std::fabs(std::log10(std::fabs(v))) : 0;
    int d = lg < 1000 ? int(lg) : 1000;
    double f;
    if (d > 5)
        f = !near_equal(lo, 0, 0.0001) && lo != 0 ? std::fabs(s / lo) : std::fabs(s / hi);
    else
        f = std::fabs(s);
    int decimals = 1;
    // Adds decimals until the scaled step is whole: 0.25 goes to 2.5 and then 25, which gives 3
    // decimals. For labels from 0 to 1, d is 0, below 3, so the width becomes 5 and the format
    // "%5.3f".
    while (decimals < 5 && std::isfinite(f) && !near_equal(f, std::floor(f), 0.0001)) {
        ++decimals;
        f *= 10;
    }
    if (d < decimals)
        d = 5;
    if (d > 5)
        std::snprintf(format, AXIS_FORMAT_MAX, "%%%d.%de", decimals + 7, decimals);
    else
        std::snprintf(format, AXIS_FORMAT_MAX, "%%%d.%df", d, decimals);
}

int AXIS_OppositeSide(int placement)
{
    switch (placement) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 1;
    case 4: return 2;
    default: return placement;
    }
}

int AXIS_PenWidth(float width)
{
    // The negated test also catches NaN, and the cap comes before the cast because converting a
    // huge float to int is undefined.
    if (!(width >= 1))
        return 0;
    if (width > 64)
        return 64;
    return int(width);
}

int Plan_LineWidthPx(const Plan *plan) { return plan ? AXIS_PenWidth(plan->line_width) : 0; }
