// Fixed-field number formats (Fw.d, Ew.d) and the console line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/Field.h"

namespace {
struct FieldCase {
    char kind;   // 'F' or 'E'
    float v;
    int w, d;
    const char* want;
};

const FieldCase kCases[] = {
    // Ew.d: "0.", d digits, exponent with sign and two digits.
    {'E', 1.5f, 12, 3, "   0.150E+01"},
    {'E', 0.0f, 12, 3, "   0.000E+00"},
    {'E', -0.0f, 12, 3, "  -0.000E+00"},
    {'E', 1.0f, 12, 3, "   0.100E+01"},
    {'E', -2.5f, 12, 3, "  -0.250E+01"},
    {'E', 9.9996f, 12, 3, "   0.100E+02"},      // rounding carries into the exponent
    {'E', 0.0012345f, 12, 3, "   0.123E-02"},
    {'E', 123456.0f, 11, 3, "  0.123E+06"},
    {'E', -999.0f, 12, 3, "  -0.999E+03"},
    {'E', 999.0f, 12, 3, "   0.999E+03"},
    {'E', 3.4e38f, 12, 3, "   0.340E+39"},
    {'E', 1.0e-40f, 12, 3, "   0.100E-39"},     // subnormal
    {'E', 0.14255f, 15, 5, "    0.14255E+00"},
    {'E', -1.0e-7f, 15, 5, "   -0.10000E-06"},
    {'E', 1.5f, 9, 3, "0.150E+01"},
    {'E', 1.5f, 8, 3, ".150E+01"},            // the optional zero goes first
    {'E', -1.5f, 9, 3, "-.150E+01"},
    {'E', 1.5f, 7, 3, "*******"},
    {'E', std::numeric_limits<float>::quiet_NaN(), 12, 3, "         NaN"},
    {'E', std::numeric_limits<float>::infinity(), 12, 3, "    Infinity"},
    {'E', -std::numeric_limits<float>::infinity(), 5, 3, " -Inf"},
    // Fw.d
    {'F', 1.5f, 9, 3, "    1.500"},
    {'F', -0.5f, 9, 3, "   -0.500"},
    {'F', 100.0f, 9, 3, "  100.000"},
    {'F', -0.0001f, 9, 3, "   -0.000"},          // negative rounding to zero keeps its sign
    {'F', 0.0f, 9, 3, "    0.000"},
    {'F', 0.0005f, 9, 3, "    0.001"},
    {'F', 99999.999f, 9, 3, "*********"},        // rounds to 100000.000: ten characters
    {'F', 12345.678f, 9, 3, "12345.678"},
    {'F', 0.5f, 4, 3, ".500"},
    {'F', -0.5f, 5, 3, "-.500"},
    {'F', -0.5f, 4, 3, "****"},
    {'F', 120.0f, 8, 1, "   120.0"},
    {'F', 0.0f, 8, 1, "     0.0"},
    {'F', 1234567.0f, 8, 1, "********"},
    {'F', 2.5f, 4, 0, "  2."},                   // ties to even, the point stays
};
}  // namespace

TEST(Field, FormatsMatchTable)
{
    for (const FieldCase& c : kCases) {
        std::string got;
        if (c.kind == 'F')
            Field_AppendF(&got, c.v, c.w, c.d);
        else
            Field_AppendE(&got, c.v, c.w, c.d);
        EXPECT_EQ(got, c.want) << c.kind << c.w << "." << c.d << " of " << c.v;
        EXPECT_EQ((int)got.size(), c.w);
    }
}

TEST(Field, ERoundTripsThreeDigitsAcrossRange)
{
    // Every E12.3 field read back is within half a unit of its last digit.
    for (float v = 1e-30f; v < 1e30f; v *= 3.7f) {
        char f[13] = {};
        Field_E(f, v, 12, 3);
        double back = std::strtod(f, nullptr);
        double ulp = std::pow(10.0, std::floor(std::log10((double)v)) + 1 - 3);
        EXPECT_LE(std::fabs(back - v), 0.5 * ulp * 1.0000001) << f << " for " << v;
    }
}

TEST(Field, FreeLineStartsWithBlank)
{
    FreeLine l;
    l.str(":::CREAD END:::");
    EXPECT_EQ(l.text, " :::CREAD END:::");
    FreeLine s;
    s.str("Step=").num(10).str("/").num(721);
    EXPECT_EQ(s.text, " Step=         10 /        721");
}
