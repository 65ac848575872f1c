#include "io/text/Txt.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/Num.h"

char *TXT_NormalizeLineEnds(char *text, int *length)
{
    if (!text) {
        if (length) *length = 0;
        return text;
    }
    char *w = text;
    const char *r = text;
    while (*r) {
        char c = *r++;
        if (c == '\r') {
            if (*r == '\n')
                ++r;
            *w++ = '\n';
        } else if (c == '\f') {
            *w++ = '\n';
        } else {
            *w++ = c;
        }
    }
    if (w == text || w[-1] != '\n')
        *w++ = '\n';
    *w = 0;
    if (length)
        *length = static_cast<int>(w - text);
    return text;
}

char *TXT_FromBytes(const void *bytes, size_t n, int *length)
{
    if (n >= static_cast<size_t>(INT_MAX) - 2)
        return nullptr;
    char *t = static_cast<char *>(std::calloc(n + 2, 1));
    if (!t)
        return nullptr;
    if (n)
        std::memcpy(t, bytes, n);
    return TXT_NormalizeLineEnds(t, length);
}

const char *TXT_NextLine(const char *p)
{
    if (!p)
        return p;
    while (*p && *p != '\r' && *p != '\n')
        ++p;
    while (*p == '\r' || *p == '\n')
        ++p;
    return p;
}

int TXT_LineLength(const char *line)
{
    int n = 0;
    if (!line)
        return 0;
    while (line[n] && line[n] != '\n' && line[n] != '\f' && line[n] != '\r')
        ++n;
    return n;
}

int TXT_CountLines(const char *text)
{
    int n = 0;
    if (!text)
        return 0;
    while (*text) {
        text = TXT_NextLine(text);
        ++n;
    }
    return n;
}

int TXT_CopyLine(char *out, const char **cursor, int n)
{
    if (!cursor || !*cursor || !**cursor)
        return -1;
    int len = TXT_LineLength(*cursor);
    int k = len < n ? len : n;
    if (k < 0) k = 0;
    if (out) {
        std::memcpy(out, *cursor, static_cast<size_t>(k));
        out[k] = 0;
    }
    *cursor = TXT_NextLine(*cursor);
    return k;
}

bool TXT_IsDelimiter(int c, int kind)
{
    if (c == '\n')
        return true;
    switch (kind) {
    case 0: return c == '\t';
    case 1: return c == ' ';
    case 2: return c == ',';
    case 3: return c == ' ' || c == '\t';
    case 4: return c == '\t' || c == ',';
    case 5: return c == ' ' || c == ',';
    case 6: return c == '\t' || c == ' ' || c == ',';
    default: return false;
    }
}

int TXT_CountFields(const char *line, int kind, int strict)
{
    if (!line)
        return 1;
    int n = 1;
    bool added_last = false;   // the current run of delimiters added a field
    int i = 0;
    for (; line[i] && line[i] != '\n'; ++i) {
        if (!TXT_IsDelimiter(static_cast<unsigned char>(line[i]), kind)) {
            added_last = false;
            continue;
        }
        if (strict) {
            ++n;
        } else if (i > 0 && !TXT_IsDelimiter(static_cast<unsigned char>(line[i - 1]), kind)) {
            ++n;
            added_last = true;
        }
    }
    // A trailing run of delimiters ends the last field and starts none.
    if (!strict && i > 0 && TXT_IsDelimiter(static_cast<unsigned char>(line[i - 1]), kind) && added_last)
        --n;
    return n;
}

static bool is_separator(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == ',';
}

static bool starts_no_case(const char *p, const char *word)
{
    for (; *word; ++p, ++word)
        if ((*p | 0x20) != *word)
            return false;
    return true;
}

int TXT_ScanFloat(const char **cursor, float *out, int convert)
{
    float dummy;
    if (!out)
        out = &dummy;
    const char *p = *cursor;
    while (*p && is_separator(*p))
        ++p;
    if (!*p) {
        *out = float_nan();
        *cursor = p;
        return -1;
    }
    const char *start = p;
    while (*p && !is_separator(*p))
        ++p;
    *cursor = p;
    // Tokens are examined in a 256-character copy.
    char token[256];
    size_t n = static_cast<size_t>(p - start);
    if (n > 255)
        n = 255;
    std::memcpy(token, start, n);
    token[n] = 0;

    int plus = 0, minus = 0, points = 0, exps = 0, mant = 0, expd = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = token[i];
        bool refused = false;
        if (c == '+' || c == '-') {
            int &count = (c == '+') ? plus : minus;
            refused = count >= 2 || (mant > 0 && exps == 0) || expd > 0;
            ++count;
        } else if (c == '.') {
            refused = points >= 1 || exps > 0;
            ++points;
        } else if (c >= '0' && c <= '9') {
            if (exps == 0) ++mant;
            else ++expd;
        } else if (c == 'D' || c == 'd' || c == 'e' || c == 'E') {
            token[i] = 'E';
            refused = exps >= 1;
            ++exps;
        } else if ((c == 'I' || c == 'i') && starts_no_case(token + i + 1, "nf")) {
            *out = parse_float_or_zero(token);
            return 1;
        } else if ((c == 'N' || c == 'n') && starts_no_case(token + i + 1, "an")) {
            *out = parse_float_or_zero(token);
            return 1;
        } else {
            refused = mant == 0;
        }
        if (refused) {
            *out = float_nan();
            return 0;
        }
    }
    *out = convert ? parse_float_or_zero(token) : 0.0f;
    return 1;
}

int TXT_NumbersOnLine(const char *line)
{
    if (!line)
        return 0;
    const char *p = line;
    int n = 0;
    for (;;) {
        while (*p == '\t' || *p == ' ' || *p == ',')
            ++p;
        if (!*p || *p == '\n' || *p == '\f' || *p == '\r')
            return n;
        float v;
        if (TXT_ScanFloat(&p, &v, 0) != 1)
            return 0;
        ++n;
    }
}

int TXT_CountNumbers(const char *text)
{
    const char *p = text ? text : "";
    int n = 0;
    float v;
    while (TXT_ScanFloat(&p, &v, 0) == 1)
        ++n;
    return n;
}

int TXT_ScanInt(const char **cursor, int *out, int convert)
{
    int dummy;
    if (!out)
        out = &dummy;
    *out = 0;
    const char *p = *cursor;
    while (*p && is_separator(*p))
        ++p;
    if (!*p) {
        *cursor = p;
        return -1;
    }
    if (*p != '+' && *p != '-' && !(*p >= '0' && *p <= '9')) {
        *cursor = p;
        return 0;
    }
    bool negative = false;
    int digits = 0;
    long long v = 0;
    for (; *p; ++p) {
        if ((*p == '+' || *p == '-') && digits == 0) {
            if (*p == '-') negative = true;
            continue;
        }
        if (*p >= '0' && *p <= '9') {
            ++digits;
            if (convert && v <= INT_MAX)
                v = v * 10 + (*p - '0');
            continue;
        }
        break;
    }
    *cursor = p;
    if (digits == 0)
        return *p ? 0 : -1;
    if (negative) v = -v;
    *out = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return 1;
}

int TXT_CountInts(const char *text)
{
    const char *p = text ? text : "";
    int n = 0, v;
    while (TXT_ScanInt(&p, &v, 0) == 1)
        ++n;
    return n;
}

int TXT_IntInList(const char *text, int n)
{
    const char *p = text ? text : "";
    int v;
    while (TXT_ScanInt(&p, &v, 1) == 1)
        if (v == n)
            return 1;
    return 0;
}

float TXT_ParseDecimal(const char *text)
{
    const char *p = text ? text : "";
    while (*p && is_separator(*p))
        ++p;
    double mantissa = 0, factor = 1;
    long exponent = 0;
    bool after_point = false, in_exponent = false;
    for (; *p; ++p) {
        char c = *p;
        if (c >= '0' && c <= '9') {
            if (in_exponent) {
                if (exponent < 100000 && exponent > -100000)
                    exponent = exponent * 10 + (exponent < 0 ? -(c - '0') : (c - '0'));
            } else if (after_point) {
                factor *= 0.1;
                mantissa += (c - '0') * factor;
            } else {
                mantissa = mantissa * 10 + (c - '0');
            }
        } else if (c == '.' && !in_exponent) {
            after_point = true;
        } else if (c == 'D' || c == 'E' || c == 'd' || c == 'e') {
            in_exponent = true;
        } else if (c == '-') {
            if (in_exponent) exponent = -exponent;
            else mantissa = -mantissa;
        } else {
            return float_nan();
        }
    }
    if (exponent > 400) exponent = 400;
    if (exponent < -400) exponent = -400;
    return static_cast<float>(mantissa * std::pow(10.0, static_cast<double>(exponent)));
}

int TXT_CountQuoted(const char *text)
{
    int q = 0;
    for (const char *p = text ? text : ""; *p; ++p)
        if (*p == '"')
            ++q;
    return (q % 2) ? 0 : q / 2;
}
