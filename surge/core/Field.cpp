#include "core/Field.h"

#include <charconv>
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

int Field_F(char* out, float v, int w, int d)
{
    if (w < 1 || w > 120)
        return w < 1 ? 0 : Stars(out, w);
    if (d < 0 || d > 30)
        return Stars(out, w);
    if (!std::isfinite(v))
        return NonFinite(out, v, w);
    char buf[96];
    auto r = std::to_chars(buf, buf + sizeof buf - 2, v, std::chars_format::fixed, d);
    if (r.ec != std::errc())
        return Stars(out, w);
    int n = (int)(r.ptr - buf);
    if (d == 0)
        buf[n++] = '.';   // Fw.0 still shows the decimal point
    // A negative value that rounds to zero keeps its sign; so does -0.0.
    if (std::signbit(v) && buf[0] != '-') {
        std::memmove(buf + 1, buf, (size_t)n);
        buf[0] = '-';
        ++n;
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

int Field_E(char* out, float v, int w, int d)
{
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
    } else {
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
