// The number scanner as it stood before the plain-decimal fast path: every
// token checked in a 256-character copy and converted by the program's
// float parser. The tests and the scanner's fuzz target hold the new
// scanner against it.
#pragma once
#include <cstring>

#include "core/base/Num.h"

inline bool ref_is_separator(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == ',';
}

inline bool ref_starts_no_case(const char *p, const char *word)
{
    for (; *word; ++p, ++word)
        if ((*p | 0x20) != *word)
            return false;
    return true;
}

// The former TXT_ScanFloat: same contract.
inline int REF_ScanFloat(const char **cursor, float *out, int convert)
{
    float dummy;
    if (!out)
        out = &dummy;
    const char *p = *cursor;
    while (*p && ref_is_separator(*p))
        ++p;
    if (!*p) {
        *out = float_nan();
        *cursor = p;
        return -1;
    }
    const char *start = p;
    while (*p && !ref_is_separator(*p))
        ++p;
    *cursor = p;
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
        } else if ((c == 'I' || c == 'i') && ref_starts_no_case(token + i + 1, "nf")) {
            *out = parse_float_or_zero(token);
            return 1;
        } else if ((c == 'N' || c == 'n') && ref_starts_no_case(token + i + 1, "an")) {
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
