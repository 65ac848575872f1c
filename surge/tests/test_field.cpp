// Fixed-field number formats (Fw.d, Ew.d) and the console line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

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

// The formats as the result files use them, against the C library's exact
// decimal conversion of the same value in double: random bit patterns,
// values near halves (whose rounding the quick path must leave to the exact
// one) and small and large magnitudes.
namespace {
std::string ReferenceE(float v, int w, int d)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.*e", d - 1, std::fabs((double)v));
    std::string digits;
    const char* p = b;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    int e = std::atoi(p + 1) + 1;
    if (v == 0.0f)
        e = 0;
    std::string t = std::signbit(v) ? "-0." : "0.";
    t += digits;
    char x[16];
    if (std::abs(e) <= 99)
        std::snprintf(x, sizeof x, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    else
        std::snprintf(x, sizeof x, "%c%03d", e < 0 ? '-' : '+', std::abs(e));
    t += x;
    if ((int)t.size() == w + 1)
        t.erase(std::signbit(v) ? 1 : 0, 1);
    if ((int)t.size() > w)
        return std::string((size_t)w, '*');
    return std::string((size_t)w - t.size(), ' ') + t;
}

std::string ReferenceF(float v, int w, int d)
{
    char b[80];
    std::snprintf(b, sizeof b, "%.*f", d, (double)v);
    std::string t = b;
    if (std::signbit(v) && t[0] != '-')
        t = "-" + t;
    int z = t[0] == '-' ? 1 : 0;
    if ((int)t.size() == w + 1 && t[z] == '0' && t[z + 1] == '.')
        t.erase((size_t)z, 1);
    if ((int)t.size() > w)
        return std::string((size_t)w, '*');
    return std::string((size_t)w - t.size(), ' ') + t;
}
}  // namespace

TEST(Field, AgreesWithExactConversion)
{
    std::vector<float> values;
    uint32_t x = 12345;
    for (int k = 0; k < 300000; ++k) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        float f;
        std::memcpy(&f, &x, sizeof f);
        if (std::isfinite(f))
            values.push_back(f);
        values.push_back((float)(x % 2000001) / 1000.0f - 1000.0f);   // levels and fluxes
    }
    for (int j = -4096; j <= 4096; ++j)
        for (float scale : {1.0f / 16, 1.0f / 1024, 1.0f / 65536, 1.0f, 1000.0f})
            values.push_back((float)j * scale);   // exact halves of the last digit among them
    for (float v : {0.0f, 0.0625f, 0.0005f, 0.125f, 2.5f, 9.9995f, 9.9996f, 999.5f, 1e-38f, 1e-45f, 3.4e38f})
        for (float s : {1.0f, -1.0f})
            values.push_back(v * s);
    struct Format {
        char kind;
        int w, d;
    };
    const Format formats[] = {{'E', 12, 3}, {'E', 11, 3}, {'E', 15, 5}, {'F', 9, 3}, {'F', 8, 1}};
    int failures = 0;
    char out[64];
    for (float v : values)
        for (const Format& f : formats) {
            int n = f.kind == 'E' ? Field_E(out, v, f.w, f.d) : Field_F(out, v, f.w, f.d);
            std::string got(out, (size_t)n);
            std::string want = f.kind == 'E' ? ReferenceE(v, f.w, f.d) : ReferenceF(v, f.w, f.d);
            if (got != want && ++failures <= 10)
                ADD_FAILURE() << f.kind << f.w << "." << f.d << " of " << std::hexfloat << v << ": got \"" << got
                              << "\", want \"" << want << "\"";
        }
    EXPECT_EQ(failures, 0);
    // The column forms write the same fields, each at its place (a blank
    // between them stays untouched).
    for (const Format& f : formats) {
        const std::size_t step = (std::size_t)f.w + 1;
        std::string col(values.size() * step, '|'), one(values.size() * step, '|');
        auto column = f.kind == 'E' ? Field_EColumn : Field_FColumn;
        column(&col[0], (std::ptrdiff_t)step, values.data(), (int)values.size(), f.w, f.d);
        for (std::size_t k = 0; k < values.size(); ++k)
            (f.kind == 'E' ? Field_E : Field_F)(&one[k * step], values[k], f.w, f.d);
        EXPECT_TRUE(col == one) << f.kind << f.w << "." << f.d;
    }
}
