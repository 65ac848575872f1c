/*
 * Cuts the next token out of a text and decides from counts of signs, points, digits and exponent
 * letters whether it is a number. The cursor moves past separators and the entire token before any
 * check, so a caller can loop until -1 whatever the token holds. Only a copy of up to 255
 * characters is checked and converted; 0 marks a refused token, whose value is NaN.
 */
#include "TxtReference.h"

#include <cstring>

#include "core/base/Num.h"

static bool is_separator(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == ',';
}

// The 0x20 bit folds capitals, so word must be lower case; a NUL in p ends the match.
static bool starts_no_case(const char *p, const char *word)
{
    for (; *word; ++p, ++word)
        if ((*p | 0x20) != *word)
            return false;
    return true;
}

int REF_ScanFloat(const char **cursor, float *out, int convert)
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
            // Another character is refused only before the first mantissa digit: 12abc passes, abc
            // does not.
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
