/*
 * Turns raw text into normalised lines and reads lines, fields and numbers from it for the text
 * import. Text is first normalised so that LF is the one line end left, and the line, field and
 * token functions then walk it by pointer or by a cursor the caller holds. Float scanning meets in
 * TXT_ScanToken, which tries the quick plain-decimal path and hands what that refuses to the
 * slower character check. Integers and TXT_ParseDecimal have loops of their own. The functions
 * share constant tables and no changing state.
 */
#include "io/text/Txt.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/Num.h"

// Works in place: the write pointer never overtakes the read pointer, since a line end only
// shrinks or keeps its size. The buffer needs one spare byte after its NUL, because a text without
// a final LF gains one. "a", CR, LF, "b" becomes "a", LF, "b", LF with length 4, and an empty text
// becomes a single LF with length 1.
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

// Returns a calloc'ed text for the caller to free, or null when n is too large for an int length
// or memory runs out; *length is then left as it was. A NUL among the bytes ends the text there.
char *TXT_FromBytes(const void *bytes, size_t n, int *length)
{
    if (n >= static_cast<size_t>(INT_MAX) - 2)
        return nullptr;
    // The two extra zero bytes are the terminator the normaliser stops at and the room for the LF
    // it may add.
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
    // A whole run of line ends is skipped, so blank lines never count as lines of their own after
    // a line with text.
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

// Counts steps of TXT_NextLine, so "a", LF, LF, "b", LF has 2 lines. A run of line ends at the
// very start counts as one line.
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

// Copies at most n characters, so out needs n + 1 bytes; a null out just skips the line. The
// cursor moves past the whole line even when the copy is cut short. Returns the number of
// characters kept, 0 for an empty line, and -1 at the end of the text.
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
    // A line end separates fields whatever the kind, even an unknown one.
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

// Strict counting lets each delimiter start a field; otherwise a run of them counts once and
// leading or trailing runs add nothing. With commas, "a,,b," has 4 fields when strict and 2 when
// not. The result is at least 1, also for a null or empty line.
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
            // Only the first delimiter after a field's text gets here, so the rest of a run and a
            // run at the line's start add nothing.
            ++n;
            added_last = true;
        }
    }
    // A trailing run of delimiters ends the last field and starts none.
    if (!strict && i > 0 && TXT_IsDelimiter(static_cast<unsigned char>(line[i - 1]), kind) && added_last)
        --n;
    return n;
}

// Character classes of the number scanners: separators of numbers (TAB, LF,
// FF, CR, space, comma) and the characters that end a token (the
// separators and NUL).
enum { kSeparator = 1, kTokenEnd = 2 };
// NUL ends a token but is no separator, so loops that skip separators stop at the end of the text
// by themselves. VT is in neither class and stays part of a token here, although TXT_BlankTokens
// splits at it.
static const unsigned char kClass[256] = {
    2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0, 3, 3, 0, 0,   // NUL, TAB, LF, FF, CR
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0,   // space, comma
};

static bool is_separator(char c) { return kClass[static_cast<unsigned char>(c)] & kSeparator; }
static bool ends_token(char c) { return kClass[static_cast<unsigned char>(c)] & kTokenEnd; }
// Characters below '0' wrap to large unsigned values, so one comparison covers both ends of the
// range.
static bool is_digit(char c) { return static_cast<unsigned>(c - '0') < 10u; }

// The word must be given in lower case. A NUL in p becomes a space under the mask and matches no
// letter, so the comparison never runs past the end of the token.
static bool starts_no_case(const char *p, const char *word)
{
    for (; *word; ++p, ++word)
        if ((*p | 0x20) != *word)
            return false;
    return true;
}

// The general token check: the token's first 255 characters are examined
// in a copy, character by character with counters of signs, points,
// exponent letters and digits, and a token that passes takes the program's
// float parser's value of that copy. Handles every token the plain-decimal
// path below does not.
static int checked_token(const char *start, size_t n, float *out, int convert)
{
    char token[256];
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
            // A sign is refused once mantissa digits have come without an exponent letter, or
            // after exponent digits: "2020-01" fails at its '-'. Up to two of each sign may stand
            // in front, so "--5" passes here though the plain-decimal path refuses it.
            refused = count >= 2 || (mant > 0 && exps == 0) || expd > 0;
            ++count;
        } else if (c == '.') {
            refused = points >= 1 || exps > 0;
            ++points;
        } else if (c >= '0' && c <= '9') {
            if (exps == 0) ++mant;
            else ++expd;
        } else if (c == 'D' || c == 'd' || c == 'e' || c == 'E') {
            // The copy gets a plain E, so a D exponent reaches the float parser in a form it can
            // read.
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
            // Other characters are tolerated once a mantissa digit has been seen, so "12abc"
            // counts as a number while "abc12" does not.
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

static const double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The decimal order of the first non-zero digit of [from, to) (digits, a
// point, digits) with the exponent: positive when the value is 1 or more.
static int64_t decimal_order(const char *from, const char *to, int64_t exponent)
{
    // "123" gives 3. "0.001" with exponent 5 has no integer digits and 2 zeros after the point, so
    // it gives 5 - 2 = 3, the three integer digits of 100.
    int64_t integer = 0, zeros = 0;
    const char *q = from;
    for (; q < to && *q != '.'; ++q)
        if (integer > 0 || *q != '0')
            ++integer;
    if (integer > 0)
        return integer + exponent;
    for (++q; q < to && *q == '0'; ++q)
        ++zeros;
    return exponent - zeros;
}

// The value of the unsigned plain decimal [from, to) (its mantissa digits
// end at digits_end) correctly rounded to double, by the standard
// library's from_chars; out of range gives infinity or zero.
static double general_value(const char *from, const char *digits_end, const char *to, int64_t exponent)
{
    double v = 0;
    std::from_chars_result r;
    if (digits_end < to && (*digits_end == 'd' || *digits_end == 'D')) {
        // from_chars knows only e and E as exponent letters.
        char copy[256];
        // Fits the copy because plain_decimal refuses tokens longer than 255 characters before it
        // calls this.
        size_t n = static_cast<size_t>(to - from);
        std::memcpy(copy, from, n);
        copy[digits_end - from] = 'e';
        r = std::from_chars(copy, copy + n, v);
    } else {
        r = std::from_chars(from, to, v);
    }
    // from_chars leaves v unchanged when out of range and does not say which way, so the decimal
    // order tells overflow from underflow.
    if (r.ec == std::errc::result_out_of_range)
        return decimal_order(from, digits_end, exponent) > 0 ? HUGE_VAL : 0.0;
    return v;
}

// A plain decimal token: [sign] digits [. digits] [(e|E|d|D) [sign] digits]
// with at least one mantissa digit, ending at a separator or NUL within 255
// characters. Such a token always passes the general check, and its value
// is the decimal's correctly rounded to double, then rounded to float: one
// exact multiplication or division (Clinger's fast path) when the digits
// and the power of ten are exact doubles, else from_chars. *end is set to
// the token's end. False for any other token.
static bool plain_decimal(const char *p, const char **end, float *out, int convert)
{
    const char *q = p;
    bool negative = *q == '-';
    if (*q == '-' || *q == '+')
        ++q;
    const char *number = q;
    uint64_t m = 0;   // exact while there are at most 19 digits
    // Past 19 digits m may wrap around; the digit count keeps such a value from being used below.
    for (; is_digit(*q); ++q)
        m = m * 10 + static_cast<unsigned>(*q - '0');
    int64_t digits = q - number, fraction = 0;
    if (*q == '.') {
        const char *f = ++q;
        for (; is_digit(*q); ++q)
            m = m * 10 + static_cast<unsigned>(*q - '0');
        fraction = q - f;
        digits += fraction;
    }
    if (digits == 0)
        return false;
    const char *digits_end = q;
    int64_t exponent = 0;
    if (*q == 'e' || *q == 'E' || *q == 'd' || *q == 'D') {
        ++q;
        bool exp_negative = *q == '-';
        if (*q == '+' || *q == '-')
            ++q;
        if (!is_digit(*q))
            return false;
        for (; is_digit(*q); ++q)
            if (exponent < 100000)
                exponent = exponent * 10 + (*q - '0');
        if (exp_negative)
            exponent = -exponent;
    }
    if (!ends_token(*q) || q - p > 255)
        return false;
    *end = q;
    if (!convert) {
        *out = 0.0f;
        return true;
    }
    double v;
    // The power of ten that applies to m as an integer: "1.25e3" has m = 125, fraction 2 and
    // exponent 3, so k = 1 and the value is 125 x 10 = 1250. A negative k divides, because 10 to
    // the 22nd and below are exact doubles while their reciprocals mostly are not.
    int64_t k = exponent - fraction;
    if (digits <= 19 && m <= (uint64_t(1) << 53) && k >= -22 && k <= 22)
        v = k < 0 ? static_cast<double>(m) / kExactPowers[-k] : static_cast<double>(m) * kExactPowers[k];
    else if (digits <= 19 && m == 0)
        v = 0.0;
    else
        v = general_value(number, digits_end, q, exponent);
    *out = static_cast<float>(negative ? -v : v);
    return true;
}

float TXT_ParseField(const char *text)
{
    const char *p = text ? text : "";
    while (*p == ' ')
        ++p;
    size_t n = std::strlen(p);
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t' || p[n - 1] == '\r' || p[n - 1] == '\n'))
        --n;
    if (n > 0 && n < 256) {
        char token[256];
        std::memcpy(token, p, n);
        token[n] = 0;
        const char *end;
        float v;
        // The token must fill the whole trimmed field: "1,5" stops at the comma and goes to the
        // general parser with the untrimmed text instead.
        if (plain_decimal(token, &end, &v, 1) && end == token + n)
            return v;
    }
    return parse_float_or_zero(text ? text : "");
}

// Expects p at a token's first character. At a separator the token would be empty and *end would
// not move, so callers skip separators first. Returns 1 for a number, or 0 with NaN in *out.
int TXT_ScanToken(const char *p, const char **end, float *out, int convert)
{
    float dummy;
    if (!out)
        out = &dummy;
    if (plain_decimal(p, end, out, convert))
        return 1;
    const char *q = p;
    while (!ends_token(*q))
        ++q;
    *end = q;
    return checked_token(p, static_cast<size_t>(q - p), out, convert);
}

// Separators include line ends, so successive calls run on across lines. Returns -1 with NaN at
// the end of the text, else what TXT_ScanToken returns.
int TXT_ScanFloat(const char **cursor, float *out, int convert)
{
    float dummy;
    if (!out)
        out = &dummy;
    const char *p = *cursor;
    while (is_separator(*p))
        ++p;
    if (!*p) {
        *out = float_nan();
        *cursor = p;
        return -1;
    }
    return TXT_ScanToken(p, cursor, out, convert);
}

bool TXT_FirstTokenIsNumber(const char *line)
{
    const char *p = line ? line : "";
    while (*p == ' ' || *p == '\t' || *p == ',')
        ++p;
    // Checked before scanning, so a blank line is not taken for a number.
    if (!*p || *p == '\n')
        return false;
    const char *end;
    return TXT_ScanToken(p, &end, nullptr, 0) == 1;
}

static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v'; }

// Commas do not split here: "1,2 3" has 2 blank tokens but 3 numbers.
int TXT_BlankTokens(const char *line)
{
    int tokens = 0;
    for (const char *q = line ? line : ""; *q && *q != '\n';) {
        while (is_blank(*q))
            ++q;
        if (!*q || *q == '\n')
            break;
        ++tokens;
        while (*q && *q != '\n' && !is_blank(*q))
            ++q;
    }
    return tokens;
}

int TXT_NumbersOnLine(const char *line)
{
    if (!line)
        return 0;
    const char *p = line;
    int n = 0;
    for (;;) {
        // Skips separators itself, without line ends, because TXT_ScanFloat would go on into the
        // next line.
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

// Returns 1 for an integer, 0 when something else stands at the cursor and -1 at the end of the
// text. A result of 0 may leave the cursor in place, so a loop has to stop on it. "12.5" gives 12
// and leaves the cursor at the point; the next call returns 0.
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
        // Any '-' before the first digit makes the value negative; a sign after a digit ends the
        // number, so "3-7" reads as 3 and then -7.
        if ((*p == '+' || *p == '-') && digits == 0) {
            if (*p == '-') negative = true;
            continue;
        }
        if (*p >= '0' && *p <= '9') {
            ++digits;
            // Digits are still passed over once v exceeds INT_MAX, but no longer added, so v
            // cannot overflow and the result is clamped to the int range below.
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

// The search ends at the first thing that is not an integer, so numbers after it are not seen.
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

// Counts pairs of quotes: four marks give 2, and an odd number gives 0 because the pairing is then
// unclear.
int TXT_CountQuoted(const char *text)
{
    int q = 0;
    for (const char *p = text ? text : ""; *p; ++p)
        if (*p == '"')
            ++q;
    return (q % 2) ? 0 : q / 2;
}
