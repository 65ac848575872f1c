#include "core/Field.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>

static int Stars(char* out, int w)
{
    for (int k = 0; k < w; ++k)
        out[k] = '*';
    return w;
}

// Places text t (length n) right-aligned in w characters, or asterisks.
static int Place(char* out, int w, const char* t, int n)
{
    if (n > w)
        return Stars(out, w);
    int pad = w - n;
    for (int k = 0; k < pad; ++k)
        out[k] = ' ';
    std::memcpy(out + pad, t, (size_t)n);
    return w;
}

// NaN and infinities, as the formatted-output run time writes them.
static int NonFinite(char* out, float v, int w)
{
    if (std::isnan(v))
        return Place(out, w, "NaN", 3);
    bool neg = std::signbit(v);
    const char* longForm = neg ? "-Infinity" : "Infinity";
    const char* shortForm = neg ? "-Inf" : "Inf";
    int nl = (int)std::strlen(longForm);
    if (nl <= w)
        return Place(out, w, longForm, nl);
    return Place(out, w, shortForm, (int)std::strlen(shortForm));
}

// Powers of ten 1e-64 .. 1e64 (each literal is the nearest double).
static const double kPow10[129] = {
    1e-64, 1e-63, 1e-62, 1e-61, 1e-60, 1e-59, 1e-58, 1e-57, 1e-56, 1e-55,
    1e-54, 1e-53, 1e-52, 1e-51, 1e-50, 1e-49, 1e-48, 1e-47, 1e-46, 1e-45,
    1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35,
    1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25,
    1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15,
    1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5,
    1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
    1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
    1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35,
    1e36, 1e37, 1e38, 1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45,
    1e46, 1e47, 1e48, 1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55,
    1e56, 1e57, 1e58, 1e59, 1e60, 1e61, 1e62, 1e63, 1e64,
};
static inline double Pow10(int k)
{
    return kPow10[k + 64];
}

static const uint64_t kBlanks8 = 0x2020202020202020ull;

// Rounds y (> 0, below 2^31, within a few units in the last place of an
// exact product) to the nearest integer: false when y lies so close to a
// half that the rounding of the product could decide it; the caller then
// takes the exact path.
static inline bool RoundClear(double y, long long* r)
{
    long long f = (long long)y;   // floor, y being positive
    double frac = y - (double)f;
    if (std::fabs(frac - 0.5) < 1e-6)
        return false;
    *r = f + (frac > 0.5 ? 1 : 0);
    return true;
}

// Per biased float exponent e: floor(log10(2^(e - 127))).
struct DecadeTable {
    int8_t k0[256];
};
static DecadeTable MakeDecades()
{
    DecadeTable t;
    for (int e = 0; e < 256; ++e) {
        double p = std::ldexp(1.0, e - 127);
        int k = (int)std::floor(std::log10(p));
        while (k > -64 && Pow10(k) > p)
            --k;
        while (k < 63 && Pow10(k + 1) <= p)
            ++k;
        t.k0[e] = (int8_t)k;
    }
    return t;
}

static const DecadeTable kDecades = MakeDecades();

// d significant digits of |v| (finite, not zero) and the exponent of the
// 0.ddd form, rounded to nearest on the exact value: the quick way through
// one double product. False when the quick way cannot be sure (a near tie,
// d above 9); the caller then takes the exact path.
static inline bool QuickDigitsE(float v, int d, char* digits, int* exp10)
{
    if (d > 9)
        return false;
    double x = std::fabs((double)v);
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    int e2 = (int)((bits >> 23) & 0xff) - 127;   // binary exponent of a normal float
    if (e2 == -127)
        return false;                            // subnormal: the exact path
    // floor(log10(x)): the decade of 2^e2, one more when x reaches the next
    // power of ten (a binary octave crosses at most one).
    int k = kDecades.k0[e2 + 127];
    if (k < -50 || k > 40)
        return false;
    k += x >= Pow10(k + 1) ? 1 : 0;
    long long r;
    if (!RoundClear(x * Pow10(d - 1 - k), &r))
        return false;
    uint32_t lo = (uint32_t)Pow10(d - 1), hi = lo * 10;
    if (r == (long long)hi) {   // rounding carried into the next power of ten
        r = lo;
        ++k;
    }
    if (r < (long long)lo || r >= (long long)hi)
        return false;
    uint32_t u = (uint32_t)r;
    for (int i = d - 1; i >= 0; --i) {
        digits[i] = (char)('0' + u % 10);
        u /= 10;
    }
    *exp10 = k + 1;
    return true;
}

// Fw.d text of v (finite), sign included, the quick way: false when it
// cannot be sure (see QuickDigitsE) or the number is large.
static bool QuickFixed(float v, int d, char* buf, int* len)
{
    if (d < 1 || d > 9)
        return false;
    double x = std::fabs((double)v), y = x * Pow10(d);
    if (!(y < 2e9))
        return false;
    long long r;
    if (!RoundClear(y, &r))
        return false;
    long long unit = (long long)Pow10(d);
    long long ip = r / unit, fp = r % unit;
    int n = 0;
    if (std::signbit(v))
        buf[n++] = '-';
    char t[24];
    int m = 0;
    do {
        t[m++] = (char)('0' + ip % 10);
        ip /= 10;
    } while (ip > 0);
    while (m > 0)
        buf[n++] = t[--m];
    buf[n++] = '.';
    for (int i = d - 1; i >= 0; --i) {
        buf[n + i] = (char)('0' + fp % 10);
        fp /= 10;
    }
    *len = n + d;
    return true;
}

// Digit texts: three digits of 0..999 and two of 0..99, first character
// lowest, and the decimal digits of 0..999 right-aligned in four characters
// (blanks before) with the position of the first digit.
namespace {
struct DigitTables {
    uint32_t three[1000];
    uint16_t two[100];
    uint32_t int4[1000];
    uint8_t first[1000];
};
constexpr DigitTables MakeDigitTables()
{
    DigitTables t{};
    for (uint32_t u = 0; u < 1000; ++u) {
        t.three[u] = ('0' + u / 100) | ('0' + (u / 10) % 10) << 8 | ('0' + u % 10) << 16;
        uint32_t c = 0x20202020u;
        int first = 3;
        c = (c & ~(0xffu << 24)) | ('0' + u % 10) << 24;
        if (u >= 10) {
            c = (c & ~(0xffu << 16)) | ('0' + (u / 10) % 10) << 16;
            first = 2;
        }
        if (u >= 100) {
            c = (c & ~(0xffu << 8)) | ('0' + u / 100) << 8;
            first = 1;
        }
        t.int4[u] = c;
        t.first[u] = (uint8_t)first;
    }
    for (uint32_t u = 0; u < 100; ++u)
        t.two[u] = (uint16_t)(('0' + u / 10) | ('0' + u % 10) << 8);
    return t;
}
constexpr DigitTables kDigits = MakeDigitTables();
}  // namespace

// Fw.3 of a finite v the quick way, when the text fits w (8..16 characters)
// with at most three digits before the point: the number of characters
// written (w), or 0 when the caller must take the general path. Two
// overlapping 8-character stores: blanks, then "-ddd.fff" (the integer
// digits right-aligned, the sign just before the first) last. No branch
// depends on the digits.
static inline __attribute__((always_inline)) int QuickFieldF3(char* out, float v, int w)
{
    if (w < 8 || w > 16)
        return 0;
    double y = std::fabs((double)v) * 1000.0;
    if (!(y < 999999.0))
        return 0;
    long long r;
    if (!RoundClear(y, &r))
        return 0;
    uint32_t u = (uint32_t)r, ip = u / 1000, fp = u % 1000;
    uint64_t lo = kDigits.int4[ip];
    // The sign replaces the blank before the first digit.
    const uint64_t neg = std::signbit(v) ? 1 : 0;
    lo += (neg * (uint64_t)('-' - ' ')) << (8 * (kDigits.first[ip] - 1));
    uint64_t t = lo | (uint64_t)'.' << 32 | (uint64_t)kDigits.three[fp] << 40;
    std::memcpy(out, &kBlanks8, 8);
    std::memcpy(out + w - 8, &t, 8);
    return w;
}

int Field_F(char* out, float v, int w, int d)
{
    if (d == 3 && std::isfinite(v)) {
        int n = QuickFieldF3(out, v, w);
        if (n > 0)
            return n;
    }
    if (w < 1 || w > 120)
        return w < 1 ? 0 : Stars(out, w);
    if (d < 0 || d > 30)
        return Stars(out, w);
    if (!std::isfinite(v))
        return NonFinite(out, v, w);
    char buf[96];
    int n = 0;
    if (!QuickFixed(v, d, buf, &n)) {
        auto r = std::to_chars(buf, buf + sizeof buf - 2, v, std::chars_format::fixed, d);
        if (r.ec != std::errc())
            return Stars(out, w);
        n = (int)(r.ptr - buf);
        if (d == 0)
            buf[n++] = '.';   // Fw.0 still shows the decimal point
        // A negative value that rounds to zero keeps its sign; so does -0.0.
        if (std::signbit(v) && buf[0] != '-') {
            std::memmove(buf + 1, buf, (size_t)n);
            buf[0] = '-';
            ++n;
        }
    }
    if (n > w) {
        // Drop the optional zero before the point: "0.500" -> ".500".
        int z = (buf[0] == '-') ? 1 : 0;
        if (n == w + 1 && buf[z] == '0' && buf[z + 1] == '.') {
            std::memmove(buf + z, buf + z + 1, (size_t)(n - z - 1));
            --n;
        }
    }
    return Place(out, w, buf, n);
}

// Ew.3 of a finite v the quick way (the fields the result files use), when
// the text fits w (11..16 characters) and the exponent has two digits: the
// number of characters written (w), or 0 when the caller must take the
// general path. The digits are found as QuickDigitsE finds them; the text
// goes out as two overlapping 8-character stores (blanks, sign and "0"
// first, then ".dddE+xx") built from tables, so the sign, the padding and
// the digits cost no branches.
static inline __attribute__((always_inline)) int QuickFieldE3(char* out, float v, int w)
{
    if (w < 11 || w > 16)
        return 0;
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const uint32_t be = (bits >> 23) & 0xff;
    uint32_t r = 0;
    int exp10 = 0;
    if ((bits & 0x7fffffffu) != 0) {   // zero is "0.000E+00"
        if (be == 0)
            return 0;                  // subnormal: the exact path
        int k = kDecades.k0[be];
        if (k < -50 || k > 40)
            return 0;
        const double x = std::fabs((double)v);
        k += x >= Pow10(k + 1) ? 1 : 0;
        long long q;
        if (!RoundClear(x * Pow10(2 - k), &q))
            return 0;
        const int carry = q == 1000 ? 1 : 0;   // rounding carried into the next power of ten
        q -= 900 * carry;
        k += carry;
        if (q < 100 || q > 999)
            return 0;
        r = (uint32_t)q;
        exp10 = k + 1;
    }
    const uint32_t ae = (uint32_t)(exp10 < 0 ? -exp10 : exp10);
    if (ae > 99)
        return 0;
    const uint64_t t = (uint64_t)'.' | (uint64_t)kDigits.three[r] << 8 | (uint64_t)'E' << 32
                       | (uint64_t)(exp10 < 0 ? '-' : '+') << 40 | (uint64_t)kDigits.two[ae] << 48;
    // The head: w - 8 characters, "0" last and the sign (or a blank) before it.
    uint64_t head = kBlanks8;
    const int h = w - 8;   // 3..8
    head &= ~(0xffull << (8 * (h - 1)));
    head |= (uint64_t)'0' << (8 * (h - 1));
    head &= ~(0xffull << (8 * (h - 2)));
    head |= (uint64_t)(std::signbit(v) ? '-' : ' ') << (8 * (h - 2));
    std::memcpy(out, &head, 8);
    std::memcpy(out + w - 8, &t, 8);
    return w;
}

int Field_E(char* out, float v, int w, int d)
{
    if (d == 3 && std::isfinite(v)) {
        int n = QuickFieldE3(out, v, w);
        if (n > 0)
            return n;
    }
    if (w < 1 || w > 120)
        return w < 1 ? 0 : Stars(out, w);
    if (d < 1 || d > 30)
        return Stars(out, w);
    if (!std::isfinite(v))
        return NonFinite(out, v, w);
    bool neg = std::signbit(v);
    char digits[40];
    int exp10 = 0;
    if (v == 0.0f) {
        for (int k = 0; k < d; ++k)
            digits[k] = '0';
    } else if (!QuickDigitsE(v, d, digits, &exp10)) {
        // d.ddd e+xx with d significant digits, then shift the point left.
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific,
                               d - 1);
        if (r.ec != std::errc())
            return Stars(out, w);
        *r.ptr = 0;   // to_chars does not terminate; the exponent is read below
        int n = (int)(r.ptr - buf);
        int k = 0, p = 0;
        for (; p < n && buf[p] != 'e'; ++p)
            if (buf[p] != '.')
                digits[k++] = buf[p];
        if (k != d || p >= n)
            return Stars(out, w);
        exp10 = std::atoi(buf + p + 1) + 1;
    }
    char t[80];
    int n = 0;
    if (neg)
        t[n++] = '-';
    t[n++] = '0';
    t[n++] = '.';
    std::memcpy(t + n, digits, (size_t)d);
    n += d;
    int ae = exp10 < 0 ? -exp10 : exp10;
    if (ae <= 99) {
        t[n++] = 'E';
        t[n++] = exp10 < 0 ? '-' : '+';
        t[n++] = (char)('0' + ae / 10);
        t[n++] = (char)('0' + ae % 10);
    } else {
        // Three exponent digits take the place of the letter.
        t[n++] = exp10 < 0 ? '-' : '+';
        t[n++] = (char)('0' + ae / 100);
        t[n++] = (char)('0' + (ae / 10) % 10);
        t[n++] = (char)('0' + ae % 10);
    }
    if (n == w + 1) {
        // Drop the optional zero before the point.
        int z = neg ? 1 : 0;
        std::memmove(t + z, t + z + 1, (size_t)(n - z - 1));
        --n;
    }
    return Place(out, w, t, n);
}

void Field_FColumn(char* out, std::ptrdiff_t step, const float* v, int n, int w, int d)
{
    for (int k = 0; k < n; ++k, out += step)
        if (d != 3 || !std::isfinite(v[k]) || QuickFieldF3(out, v[k], w) == 0)
            Field_F(out, v[k], w, d);
}

void Field_EColumn(char* out, std::ptrdiff_t step, const float* v, int n, int w, int d)
{
    for (int k = 0; k < n; ++k, out += step)
        if (d != 3 || !std::isfinite(v[k]) || QuickFieldE3(out, v[k], w) == 0)
            Field_E(out, v[k], w, d);
}

void Field_AppendF(std::string* s, float v, int w, int d)
{
    char buf[128];
    int n = Field_F(buf, v, w, d);
    s->append(buf, (size_t)n);
}

void Field_AppendE(std::string* s, float v, int w, int d)
{
    char buf[128];
    int n = Field_E(buf, v, w, d);
    s->append(buf, (size_t)n);
}

FreeLine& FreeLine::str(const char* t)
{
    if (!first)
        text += ' ';
    first = false;
    text += t;
    return *this;
}

FreeLine& FreeLine::num(int v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10d", v);
    return str(buf);
}

FreeLine& FreeLine::num(float v)
{
    char buf[48];
    if (std::isfinite(v))
        std::snprintf(buf, sizeof buf, "%#14.7G", (double)v);
    else
        std::snprintf(buf, sizeof buf, "%14s", std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity"));
    return str(buf);
}
