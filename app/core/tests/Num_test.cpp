// Number text: the float parser's accepted and refused forms, exponent
// bounds, and the Inf/NaN words of the formatter.
#include "core/base/Num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The value field is compared only in rows with ok 1. In refused rows its 0 is filler, and the
// test checks instead that the output was left alone.
struct ParseCase {
    const char *text;
    int allow_nan, stop_at_blank;
    int ok;
    float value;   // when ok (NaN compared by kind)
};

// Neighbouring rows differ in one flag or one character to isolate a rule. "12 cm" passes with
// stop_at_blank 1 and fails with 0, while "12cm" fails even with 1 because no blank ends the
// number. "-infxyz" passes with both flags 0.
const ParseCase kParse[] = {
    {"1.5e3 ", 1, 0, 1, 1500.0f},
    {"  1.5e3  ", 1, 0, 1, 1500.0f},
    {"1.5D3", 1, 0, 1, 1500.0f},
    {"1.5d-3", 1, 0, 1, 0.0015f},
    {"-.5", 1, 0, 1, -0.5f},
    {"5.", 1, 0, 1, 5.0f},
    {"+2", 1, 0, 1, 2.0f},
    {"0", 1, 0, 1, 0.0f},
    {"12 cm", 1, 1, 1, 12.0f},
    {"12\tcm", 1, 1, 1, 12.0f},
    {"12 cm", 1, 0, 0, 0},
    {"12cm", 1, 1, 0, 0},
    {".", 1, 0, 0, 0},
    {"e5", 1, 0, 0, 0},
    {"1e", 1, 0, 0, 0},
    {"1e+", 1, 0, 0, 0},
    {"1.5x", 1, 0, 0, 0},
    {"", 1, 0, 0, 0},
    {"   ", 1, 0, 0, 0},
    {"+inf", 1, 0, 0, 0},
    {"-nan", 1, 0, 0, 0},
    {"\t1", 1, 0, 0, 0},            // only spaces are skipped in front
    {"infinity", 1, 0, 1, INFINITY},
    {"INF", 1, 0, 1, INFINITY},
    {"-INF", 1, 0, 1, -INFINITY},
    {"-infxyz", 0, 0, 1, -INFINITY},
    {"NaN", 1, 0, 1, NAN},
    {"nan", 0, 0, 0, 0},
    // Exponents are bounded: far beyond float range the result saturates
    // and the parse ends at once.
    {"1e39", 1, 0, 1, INFINITY},
    {"1e99999999999", 1, 0, 1, INFINITY},
    {"-1e99999999999", 1, 0, 1, -INFINITY},
    {"1e-99999999999", 1, 0, 1, 0.0f},
    {"1e-50", 1, 0, 1, 0.0f},
    {"3.4e38", 1, 0, 1, 3.4e38f},
    {"1.17549435e-38", 1, 0, 1, 1.17549435e-38f},
    {"0.000000000000000000000000000000000001e36", 1, 0, 1, 1.0f},
};

TEST(ParseFloat, AcceptsAndRefusesTheDocumentedForms)
{
    for (const ParseCase &c : kParse) {
        // No row expects 42, so a refused text that still wrote to v would show up.
        float v = 42.0f;
        int ok = parse_float_token(&v, c.text, c.allow_nan, c.stop_at_blank);
        EXPECT_EQ(c.ok, ok) << "'" << c.text << "'";
        if (!ok) {
            EXPECT_EQ(42.0f, v) << "'" << c.text << "': a failed parse leaves the value";
        } else if (std::isnan(c.value)) {
            // NaN is unequal to itself, so an equality check could not pass; the kind is tested
            // first, then the exact bit pattern.
            EXPECT_TRUE(std::isnan(v)) << c.text;
            EXPECT_EQ(0x7FFFFFFFu, float_bits(v)) << "the program's own NaN";
        } else {
            EXPECT_EQ(c.value, v) << "'" << c.text << "'";
        }
    }
}

TEST(ParseFloat, GreedyPowersMatchASlowReference)
{
    // m * 10^n with 10^n built from 1e16, 1e8, ... taken greedily, in double.
    auto reference = [](double m, int n) {
        double p = 1;
        const double f[] = {1e16, 1e8, 1e4, 1e2, 1e1};
        const int e[] = {16, 8, 4, 2, 1};
        int k = n < 0 ? -n : n;
        // For n = -40, k is 40: 1e16 is taken twice, leaving 8, then 1e8 once, so p becomes 1e40.
        // A double holds that, a float would not.
        for (int i = 0; i < 5; ++i)
            while (k >= e[i]) { p *= f[i]; k -= e[i]; }
        // A negative power divides by an exact or nearly exact p instead of multiplying by a
        // rounded fraction: "123.456" is 123456 / 1000.
        return static_cast<float>(n < 0 ? m / p : m * p);
    };
    // Each m and n restates its text by hand with the point removed: "2.5E17" is 25 * 10^16.
    const struct { const char *text; double m; int n; } cases[] = {
        {"123.456", 123456, -3}, {"7e37", 7, 37}, {"98765e-40", 98765, -40},
        {"0.1", 1, -1}, {"2.5E17", 25, 16}, {"314159265358979e-14", 314159265358979.0, -14},
    };
    for (const auto &c : cases) {
        float v = 0;
        ASSERT_EQ(1, parse_float(&v, c.text, 0)) << c.text;
        EXPECT_EQ(reference(c.m, c.n), v) << c.text;
    }
}

TEST(ParseFloat, LongDigitStringsEndQuickly)
{
    // 100000 nines lie far above the largest float, about 3.4e38, so the result must saturate. The
    // tiny number below is 1e-5001 and must become 0.
    std::string digits(100000, '9');
    float v = 0;
    ASSERT_EQ(1, parse_float(&v, digits.c_str(), 0));
    EXPECT_TRUE(std::isinf(v));
    std::string tiny = "0." + std::string(5000, '0') + "1";
    ASSERT_EQ(1, parse_float(&v, tiny.c_str(), 0));
    EXPECT_EQ(0.0f, v);
}

TEST(ParseFloat, OrZeroGivesZeroForNonNumbers)
{
    EXPECT_EQ(1500.0f, parse_float_or_zero("1.5e3 "));
    // The leading 12 is not salvaged: text after the blank makes the whole string a non-number
    // here. NaN and infinity are passed through and not turned into 0.
    EXPECT_EQ(0.0f, parse_float_or_zero("12 cm"));
    EXPECT_EQ(0.0f, parse_float_or_zero("abc"));
    EXPECT_TRUE(std::isnan(parse_float_or_zero("nan")));
    EXPECT_TRUE(std::isinf(parse_float_or_zero("infinity")));
}

TEST(FormatFloat, WordsAreAlignedToTheFieldWidth)
{
    // The words obey width and the minus flag but ignore precision: "NaN" in %8.2f gets five
    // blanks in front, "-Inf" in %-6.1f gets two behind.
    const struct { const char *fmt; float v; const char *out; } cases[] = {
        {"%8.2f", float_nan(), "     NaN"},
        {"%-6.1f", -INFINITY, "-Inf  "},
        {"%6.1f", INFINITY, "   Inf"},
        {"%8.2f", 3.14159f, "    3.14"},
        {"%12.4e", 1500.0f, "  1.5000e+03"},
        {"%.2f", float_nan(), "NaN"},
        {"%s", 1.0f, "   1.0"},            // not one float conversion: "%6.1f"
        {"%6.1f%n", 1.0f, "   1.0"},
    };
    for (const auto &c : cases) {
        char out[128];
        format_float(out, sizeof out, c.fmt, c.v);
        EXPECT_STREQ(c.out, out) << c.fmt;
    }
}

TEST(FormatFloat, WideFormatsStayInTheBuffer)
{
    // The field asks for 100 characters, the buffer holds 16, so 15 characters and the terminator
    // remain.
    char out[16];
    format_float(out, sizeof out, "%100.15f", 1.0f);
    EXPECT_EQ(15u, std::strlen(out));
}

TEST(FloatBits, NanAndInfinityByTheirBits)
{
    EXPECT_TRUE(float_is_nan(0x7FFFFFFFu));
    EXPECT_TRUE(float_is_nan(0xFFC00000u));
    // 0x7F800000 has a full exponent and a zero mantissa, which is infinity; a non-zero mantissa
    // makes it NaN. 0x7F7FFFFF below is the largest finite float.
    EXPECT_FALSE(float_is_nan(0x7F800000u));
    EXPECT_TRUE(float_is_inf(0x7F800000u));
    EXPECT_TRUE(float_is_inf(0xFF800000u));
    EXPECT_FALSE(float_is_inf(0x7F7FFFFFu));
    EXPECT_EQ(0x7F800000u, float_bits(float_pos_inf()));
    EXPECT_EQ(0xFF800000u, float_bits(float_neg_inf()));
}

TEST(FloatToInt, SaturatesAndMapsNanToZero)
{
    EXPECT_EQ(0, float_to_int_sat(float_nan()));
    EXPECT_EQ(2147483647, float_to_int_sat(INFINITY));
    // The smallest int is written as a subtraction because 2147483648 does not fit an int.
    // Fractions are cut towards zero, so -3.9 gives -3, not -4.
    EXPECT_EQ(-2147483647 - 1, float_to_int_sat(-INFINITY));
    EXPECT_EQ(-3, float_to_int_sat(-3.9f));
    EXPECT_EQ(17, float_to_int_sat(17.9f));
}

TEST(FloatCompareTol, SignOfTheToleranceFollowsA)
{
    // For 100 and 0.01 the band is 1 wide on each side: 100.5 lies inside and gives 0, 102 lies
    // above and gives 1. With -100 the band must still be 1 wide, or -100.5 would not count as
    // equal.
    EXPECT_EQ(0, float_compare_tol(100, 100.5f, 0.01f));
    EXPECT_EQ(1, float_compare_tol(100, 102, 0.01f));
    EXPECT_EQ(-1, float_compare_tol(100, 98, 0.01f));
    EXPECT_EQ(0, float_compare_tol(-100, -100.5f, 0.01f));
    EXPECT_EQ(-1, float_compare_tol(-100, -102, 0.01f));
}

}  // namespace
