// Nice ticks, label formats and the plain step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plot/axes/AxisTicks.h"

struct NiceCase {
    float a, b;
    int n, inside;
    float first, last, step;
    int count;
    // A null format skips the format check for that row.
    const char *format;
};

static void expect_nice(const NiceCase &c, bool descending)
{
    // Running a range backwards must swap first and last and negate the step, while count and
    // format stay the same: 0 .. 10 by 2 becomes 10 .. 0 by -2, still 5 intervals.
    float a = descending ? c.b : c.a, b = descending ? c.a : c.b;
    float first = -1, last = -1, step = -1;
    // No row expects a count of -1, so a call that writes nothing fails here.
    int count = -1;
    char format[AXIS_FORMAT_MAX] = "";
    AXIS_NiceTicks(a, b, c.n, 1, c.inside, &first, &last, &step, &count, format);
    std::string what = std::to_string(a) + " .. " + std::to_string(b) + " n " + std::to_string(c.n);
    float want_first = descending ? c.last : c.first, want_last = descending ? c.first : c.last;
    EXPECT_FLOAT_EQ(want_first, first) << what;
    EXPECT_FLOAT_EQ(want_last, last) << what;
    EXPECT_FLOAT_EQ(descending ? -c.step : c.step, step) << what;
    EXPECT_EQ(c.count, count) << what;
    if (c.format)
        EXPECT_STREQ(c.format, format) << what;
}

TEST(AxisTicks, NiceTicksTableBothDirections)
{
    const NiceCase cases[] = {
        {0, 10, 5, 1, 0, 10, 2, 5, "%1.0f"},
        {0.3f, 9.7f, 5, 1, 1.25f, 8.75f, 1.25f, 6, "%4.2f"},
        {-3.2f, 47.9f, 5, 1, 0, 40, 10, 4, "%2.0f"},
        {0, 1, 4, 1, 0, 1, 0.25f, 4, "%4.2f"},
        {0, 123456, 5, 1, 0, 120000, 20000, 6, "%6.0f"},
        {0.3f, 9.7f, 5, 0, 0, 10, 2, 5, "%1.0f"},
        {-0.5f, 10.5f, 5, 1, 0, 10, 2, 5, "%1.0f"},
        {-1, -0.001f, 3, 1, -1, -0.25f, 0.25f, 3, "%5.2f"},
    };
    for (const NiceCase &c : cases) {
        expect_nice(c, false);
        // With equal ends both directions are the same call, so the swapped expectations could not
        // hold.
        if (c.a != c.b)
            expect_nice(c, true);
    }
}

TEST(AxisTicks, DegenerateRanges)
{
    float first = 0, last = 0, step = 0;
    int count = 0;
    char format[AXIS_FORMAT_MAX] = "";
    AXIS_NiceTicks(0, 0, 5, 1, 1, &first, &last, &step, &count, format);
    // An empty range is widened upwards to a single interval of 1, so the step is never zero here.
    EXPECT_EQ(0, first);
    EXPECT_EQ(1, last);
    EXPECT_EQ(1, step);
    EXPECT_EQ(1, count);
    EXPECT_STREQ("%1.0f", format);
    // A constant 5000 dataset.
    AXIS_NiceTicks(5000, 5000, 5, 1, 1, &first, &last, &step, &count, format);
    EXPECT_EQ(5000, first);
    EXPECT_EQ(5001, last);
    EXPECT_EQ(1, count);
    // A range lost in the magnitude: one interval of 10^(E-6).
    AXIS_NiceTicks(1e8f, 1e8f + 8, 5, 1, 1, &first, &last, &step, &count, format);
    // Near 1e8 neighbouring floats are 8 apart, so this range is the narrowest that still has two
    // different ends.
    EXPECT_EQ(1, count);
    EXPECT_FLOAT_EQ(1000, step);   // E = 9, so 10^3
    // NaN and infinite ends write nothing.
    first = last = step = 42;
    // The 42s and the "keep" text are markers: they survive only if both calls below return before
    // writing any output.
    count = 42;
    std::snprintf(format, sizeof format, "keep");
    AXIS_NiceTicks(NAN, 1, 5, 1, 1, &first, &last, &step, &count, format);
    AXIS_NiceTicks(0, INFINITY, 5, 1, 1, &first, &last, &step, &count, format);
    EXPECT_EQ(42, first);
    EXPECT_EQ(42, count);
    EXPECT_STREQ("keep", format);
    // Interval counts beyond reason end in a bounded result.
    int16_t n = 32767;
    float lo = 0, hi = 1;
    AXIS_TickStep(&lo, &hi, &step, &n, format, 1);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 32767);
}

TEST(AxisTicks, RangeAndPlainStep)
{
    float lo = 0.3f, hi = 9.7f, step = 0;
    int16_t n = 5;
    char format[AXIS_FORMAT_MAX] = "";
    // Ends and count go in and come back through the same pointers: 0.3 .. 9.7 is widened to 0 ..
    // 10, and 5 intervals of 2 fill it.
    AXIS_NiceRange(&lo, &hi, &step, &n, format);
    EXPECT_EQ(0, lo);
    EXPECT_EQ(10, hi);
    EXPECT_EQ(2, step);
    EXPECT_EQ(5, n);

    // The plain step is the range divided by the count with no rounding to nice values: 0.5 / 4 =
    // 0.125. The row with count 0 has to come back with a count of at least 1 and a step of 0.
    struct Plain { float min, max; int16_t count; float step; const char *format; } cases[] = {
        {0, 10, 5, 2, "%1.1f"},
        {0, 1e7f, 4, 2.5e6f, "%10.3e"},
        {2, 2, 0, 0, "%5.1f"},
        {0, 0.5f, 4, 0.125f, "%5.4f"},
    };
    for (const Plain &c : cases) {
        // A copy, because AXIS_PlainStep may change the count and the case is const.
        int16_t k = c.count;
        float s = -1;
        AXIS_PlainStep(c.min, c.max, &s, &k, format);
        EXPECT_GE(k, 1);
        EXPECT_FLOAT_EQ(c.step, s) << c.min << " " << c.max;
        EXPECT_STREQ(c.format, format) << c.min << " " << c.max;
    }
}

TEST(AxisTicks, FormatsAreOneConversion)
{
    char format[AXIS_FORMAT_MAX];
    // 11 decimals: exponent form with |ie - (exponent - extra)| = |-8 + 11| digits.
    AXIS_TickFormat(13, 1.25e-9f, 8.75e-9f, -9, format);
    EXPECT_STREQ("%9.2e", format);
    // 12 digits, signed.
    AXIS_TickFormat(14, -1e12f, 1e12f, 11, format);
    EXPECT_STREQ("%8.0e", format);
    AXIS_TickFormat(12, -20, 40, 1, format);
    // Three characters are just enough for "-20", sign included.
    EXPECT_STREQ("%3.0f", format);
    AXIS_TickFormat(11, 0, 7.5f, -1, format);
    // Four characters hold "7.50".
    EXPECT_STREQ("%4.2f", format);
    // Sides 1 and 3 face each other, as do 2 and 4; 0 is no side and stays 0.
    EXPECT_EQ(3, AXIS_OppositeSide(1));
    EXPECT_EQ(2, AXIS_OppositeSide(4));
    EXPECT_EQ(0, AXIS_OppositeSide(0));
    // Widths are truncated, not rounded: 2.9 gives 2. NaN gives 0.
    EXPECT_EQ(0, AXIS_PenWidth(0.4f));
    EXPECT_EQ(2, AXIS_PenWidth(2.9f));
    EXPECT_EQ(0, AXIS_PenWidth(NAN));
}
