/*
 * Converts floats to text and back, and supplies the bit tests, comparison and integer conversion
 * that go with them. Formatting first checks that the format takes exactly one floating-point
 * value, then prints NaN and infinities as words of the same width. Parsing gathers the digits
 * into a double, applies the decimal exponent in one step and narrows to float at the end. The
 * functions share no state, and a failed parse leaves the caller's output untouched.
 */
#include "core/base/Num.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

uint32_t float_bits(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

static float from_bits(uint32_t b)
{
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

bool float_is_nan(uint32_t bits) { return (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0; }
bool float_is_inf(uint32_t bits) { return (bits & 0x7FFFFFFFu) == 0x7F800000u; }
float float_pos_inf() { return from_bits(0x7F800000u); }
float float_neg_inf() { return from_bits(0xFF800000u); }
float float_nan() { return from_bits(0x7FFFFFFFu); }

// Accepts "%6.1f" but refuses "%s", "%lf", "%6.f" and anything with text after the conversion.
// format_float relies on this, because it hands the string to snprintf with a single double.
bool format_is_float_conversion(const char *fmt)
{
    if (!fmt || *fmt != '%')
        return false;
    const char *p = fmt + 1;
    while (*p && std::strchr("-+ 0#", *p))
        ++p;
    int digits = 0;
    while (*p >= '0' && *p <= '9') { ++p; if (++digits > 3) return false; }
    if (*p == '.') {
        ++p;
        int dec = 0;
        while (*p >= '0' && *p <= '9') { ++p; if (++dec > 3) return false; }
        if (dec == 0)
            return false;
    }
    // strchr also matches the terminating null, so the end of the string needs its own test.
    if (!*p || !std::strchr("eEfFgG", *p))
        return false;
    return p[1] == 0;
}

// Field width of a printf format: skip "%" and blanks, then a signed decimal.
static int format_width(const char *fmt)
{
    const char *p = fmt;
    while (*p == '%' || *p == ' ')
        ++p;
    int sign = 1;
    if (*p == '-') { sign = -1; ++p; } else if (*p == '+') ++p;
    int w = 0;
    while (*p >= '0' && *p <= '9' && w < 1000)
        w = w * 10 + (*p++ - '0');
    // The sign survives for "%*s", where a negative width means left-justified: "%-8.2f" gives -8.
    return sign * w;
}

char *format_float(char *out, size_t out_size, const char *fmt, float v)
{
    if (!out || out_size == 0)
        return out;
    if (!format_is_float_conversion(fmt))
        fmt = "%6.1f";
    uint32_t b = float_bits(v);
    if (float_is_nan(b) || float_is_inf(b)) {
        const char *word = float_is_nan(b) ? "NaN" : (v < 0 ? "-Inf" : "Inf");
        std::snprintf(out, out_size, "%*s", format_width(fmt), word);
    } else {
        std::snprintf(out, out_size, fmt, static_cast<double>(v));
    }
    return out;
}

char *format_number(char *out, size_t out_size, const char *fmt, float v)
{
    return format_float(out, out_size, fmt, v);
}

// word must be lower case, as only s is folded. A shorter s stops at its null, which matches no
// letter.
static bool starts_no_case(const char *s, const char *word)
{
    for (; *word; ++s, ++word)
        if (std::tolower(static_cast<unsigned char>(*s)) != *word)
            return false;
    return true;
}

static bool is_end_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// 10^n for n >= 0, built greedily from 1e16, 1e8, 1e4, 1e2 and 1e1 so that
// the rounding matches the order in which the factors are taken.
static double power_of_ten(int n)
{
    static const struct { int e; double f; } steps[] = {{16, 1e16}, {8, 1e8}, {4, 1e4}, {2, 1e2}, {1, 1e1}};
    double p = 1.0;
    for (const auto &s : steps)
        while (n >= s.e) { p *= s.f; n -= s.e; }
    return p;
}

int parse_float_token(float *out, const char *text, int allow_nan, int stop_at_blank)
{
    if (!out || !text)
        return 0;
    const char *p = text;
    while (*p == ' ')
        ++p;
    if (!*p)
        return 0;
    if (starts_no_case(p, "nan")) {
        if (!allow_nan)
            return 0;
        *out = float_nan();
        return 1;
    }
    if (starts_no_case(p, "inf")) { *out = float_pos_inf(); return 1; }
    if (starts_no_case(p, "-inf")) { *out = float_neg_inf(); return 1; }

    bool neg = false;
    if (*p == '+' || *p == '-') { neg = (*p == '-'); ++p; }
    // Mantissa digits beyond the 40th cannot change a float; integer digits
    // past it only scale the value, so long texts never overflow m.
    const int kMaxDigits = 40;
    double m = 0.0;
    int ndigits = 0, sig = 0, frac = 0, scale = 0;
    while (*p >= '0' && *p <= '9') {
        if (sig < kMaxDigits) {
            m = m * 10.0 + (*p - '0');
            // Leading zeros do not count towards the 40 digits, because m is still zero.
            if (m != 0.0) ++sig;
        } else if (scale < 100000) {
            ++scale;
        }
        ++p;
        ++ndigits;
    }
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') {
            if (sig < kMaxDigits && frac < 100000) {
                m = m * 10.0 + (*p - '0');
                if (m != 0.0) ++sig;
                ++frac;
            }
            ++p;
            ++ndigits;
        }
    }
    if (ndigits == 0)
        return 0;
    long exp = 0;
    if (*p == 'd' || *p == 'D' || *p == 'e' || *p == 'E') {
        ++p;
        bool eneg = false;
        if (*p == '+' || *p == '-') { eneg = (*p == '-'); ++p; }
        if (!(*p >= '0' && *p <= '9'))
            return 0;
        while (*p >= '0' && *p <= '9') {
            // The exponent stops growing once it reaches 100000, so a long run of digits cannot
            // overflow it.
            if (exp < 100000) exp = exp * 10 + (*p - '0');
            ++p;
        }
        if (eneg) exp = -exp;
    }
    if (stop_at_blank) {
        if (*p && !is_end_blank(*p))
            return 0;
    } else {
        while (is_end_blank(*p))
            ++p;
        if (*p)
            return 0;
    }
    // For "1.5e3", m is 15, frac 1 and exp 3, so n is 2 and the value is 15 * 100 = 1500.
    long n = exp - frac + scale;
    double v;
    // Zero is settled before the exponent is looked at, so "0e999" gives 0 and not infinity.
    if (m == 0.0)
        v = 0.0;
    else if (n > 400)
        v = HUGE_VAL;
    else if (n < -400)
        v = 0.0;
    else if (n >= 0)
        v = m * power_of_ten(static_cast<int>(n));
    else
        v = m / power_of_ten(static_cast<int>(-n));
    if (neg)
        v = -v;
    *out = static_cast<float>(v);
    return 1;
}

int parse_float(float *out, const char *text, int allow_nan)
{
    return parse_float_token(out, text, allow_nan, 0);
}

float parse_float_or_zero(const char *text)
{
    float v;
    // v is read only after a successful parse. NaN text counts as success and returns NaN, not
    // zero.
    return parse_float(&v, text, 1) ? v : 0.0f;
}

int float_compare_tol(float a, float b, float tolerance)
{
    // Flipping t for negative a keeps the lower bound below the upper one: a = -100 with tolerance
    // 0.1 gives -110 to -90. For a = 0 the band has no width.
    float t = (a < 0) ? -tolerance : tolerance;
    if (b < a * (1 - t)) return -1;
    if (b > a * (1 + t)) return 1;
    return 0;
}

int float_to_int_sat(float v)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (v != v)
        return 0;
    // As a float this constant rounds to 2147483648, so what passes is at most 2147483520 and fits
    // an int.
    if (v >= 2147483647.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

uint32_t TIME_Ticks(void)
{
    // The count moves in steps of 60, once a second, and wraps modulo 2^32 after about 828 days;
    // unsigned subtraction of two readings still holds across one wrap.
    return static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr)) * 60u);
}
