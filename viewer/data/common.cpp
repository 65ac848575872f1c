// common: exception helpers, number conversion, rounding and path helpers.
#include "common.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "MirelText.h"

namespace mirel {

// Only the first %s is replaced, and the rest of the format is copied as it stands, since no
// printf parsing takes place. A format without the marker comes back unchanged and arg is dropped.
std::string FormatText(const char *format, const std::string &arg)
{
    std::string out;
    const char *p = std::strstr(format, "%s");
    if (!p)
        return format;
    out.assign(format, p);
    out += arg;
    out += p + 2;
    return out;
}

// Works like the string overload, but looks for %d and writes arg in decimal.
std::string FormatText(const char *format, long long arg)
{
    std::string out;
    const char *p = std::strstr(format, "%d");
    if (!p)
        return format;
    out.assign(format, p);
    out += std::to_string(arg);
    out += p + 2;
    return out;
}

void ThrowInvalidFloat(const std::string &text)
{
    throw ConvertError(FormatText(text::kInvalidFloat, text));
}

void ThrowInvalidInteger(const std::string &text)
{
    throw ConvertError(FormatText(text::kInvalidInteger, text));
}

bool IsMissing(float value)
{
    uint32_t bits;
    // Compares the bit pattern, not the value: a float comparison would treat +0 and -0 as equal
    // and a NaN as unequal to itself.
    std::memcpy(&bits, &value, sizeof bits);
    return bits == kMissingBits;
}

float MissingValue()
{
    float value;
    std::memcpy(&value, &kMissingBits, sizeof value);
    return value;
}

// ------------------------------------------------------------------ numbers

static constexpr double kSatLimit = 4611686018427387904.0;  // 2^62

int64_t RoundEven(double value)
{
    // NaN must be caught first: it fails both comparisons below and would reach the integer cast,
    // whose result is then undefined.
    if (std::isnan(value))
        return 0;
    if (value >= kSatLimit)
        return int64_t(1) << 62;
    if (value <= -kSatLimit)
        return -(int64_t(1) << 62);
    // nearbyint follows the current rounding mode; in the default mode halves go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(value));
}

int64_t TruncSat(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= kSatLimit)
        return int64_t(1) << 62;
    if (value <= -kSatLimit)
        return -(int64_t(1) << 62);
    // The cast drops the fraction towards zero, so -2.7 gives -2. The limits above keep the value
    // within int64_t, outside which the cast is undefined.
    return static_cast<int64_t>(value);
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the shape [+-]digits[.digits][(e|E)[+-]digits] with at least one
// mantissa digit, and estimates the decimal magnitude of the value (the
// power of ten just above it) for telling underflow from overflow.
static bool FloatShape(const char *b, const char *e, long *magnitude)
{
    const char *p = b;
    if (p < e && (*p == '+' || *p == '-'))
        ++p;
    long intDigits = 0, firstNonZeroInt = -1, fracPos = 0, firstNonZeroFrac = -1;
    while (p < e && IsDigit(*p)) {
        if (*p != '0' && firstNonZeroInt < 0)
            firstNonZeroInt = intDigits;
        ++intDigits;
        ++p;
    }
    long fracDigits = 0;
    if (p < e && *p == '.') {
        ++p;
        while (p < e && IsDigit(*p)) {
            if (*p != '0' && firstNonZeroFrac < 0)
                firstNonZeroFrac = fracPos;
            ++fracPos;
            ++fracDigits;
            ++p;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "", "+" and "."
    // fail.
    if (intDigits + fracDigits == 0)
        return false;
    long exponent = 0;
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p < e && (*p == '+' || *p == '-')) {
            negative = *p == '-';
            ++p;
        }
        if (p == e || !IsDigit(*p))
            return false;
        while (p < e && IsDigit(*p)) {
            // Once the exponent reaches 1000000, further digits are consumed but ignored, which
            // keeps it below 10000000 and prevents overflow of long.
            if (exponent < 1000000)
                exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        if (negative)
            exponent = -exponent;
    }
    if (p != e)
        return false;
    // Leading zeros do not count: "0012.5" has 4 integer digits with the first non-zero at index
    // 2, giving 2; "0.005" has its first non-zero fraction digit at index 2, giving -2. A zero
    // mantissa leaves 0.
    long mag = 0;
    if (firstNonZeroInt >= 0)
        mag = intDigits - firstNonZeroInt;
    else if (firstNonZeroFrac >= 0)
        mag = -firstNonZeroFrac;
    *magnitude = mag + exponent;
    return true;
}

// Converts [b, e) as a whole; false when it is not a number or beyond the
// range of float64 (a value too small for it reads as a signed zero).
bool TextToFloat(const char *b, const char *e, double *out)
{
    long magnitude = 0;
    // The shape test comes first because from_chars would also accept texts such as "inf" and
    // "nan".
    if (!FloatShape(b, e, &magnitude))
        return false;
    bool negative = b < e && *b == '-';
    // from_chars takes a leading minus but not a plus, so the plus is skipped here.
    const char *start = (b < e && *b == '+') ? b + 1 : b;
    double value = 0;
    auto res = std::from_chars(start, e, value, std::chars_format::general);
    // This error code covers both overflow and underflow, and the magnitude separates them:
    // "1e400" gives 401 and is refused, "1e-400" gives -399 and becomes zero.
    if (res.ec == std::errc::result_out_of_range) {
        if (magnitude > 0)
            return false;
        value = negative ? -0.0 : 0.0;
    } else if (res.ec != std::errc() || res.ptr != e) {
        return false;
    }
    *out = value;
    return true;
}

// Blanks around the number are ignored, but the exception quotes the text as it was passed in.
double StrToFloat(const std::string &text)
{
    std::string t = Trim(text);
    double value = 0;
    if (!TextToFloat(t.data(), t.data() + t.size(), &value))
        ThrowInvalidFloat(text);
    return value;
}

// Reads an optional sign, then an optional hex prefix, then digits to the end of the trimmed text.
// On failure *out is left untouched, so callers rely on the return value.
static bool TextToInt(const std::string &text, int32_t *out)
{
    std::string t = Trim(text);
    const char *p = t.data(), *e = t.data() + t.size();
    bool negative = false;
    if (p < e && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int base = 10;
    if (p < e && *p == '$') {
        base = 16;
        ++p;
    } else if (e - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (p == e)
        return false;
    // Parsing into an unsigned type makes from_chars refuse a second sign, as in "+-5". The 64-bit
    // width lets the 32-bit limits be tested afterwards.
    uint64_t value = 0;
    auto res = std::from_chars(p, e, value, base);
    if (res.ec != std::errc() || res.ptr != e)
        return false;
    if (base == 16) {
        // Hex texts give the 32-bit pattern, as colours are written.
        if (value > 0xFFFFFFFFull)
            return false;
        // "$FFFFFFFF" therefore reads as -1. A minus is applied in unsigned arithmetic, because
        // negating the pattern 80000000 as int32_t would overflow.
        int32_t v = static_cast<int32_t>(static_cast<uint32_t>(value));
        *out = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
        return true;
    }
    if (negative) {
        // The negative range reaches one further than the positive, so 2147483648 is accepted only
        // with a minus.
        if (value > 2147483648ull)
            return false;
        *out = static_cast<int32_t>(-static_cast<int64_t>(value));
    } else {
        if (value > 2147483647ull)
            return false;
        *out = static_cast<int32_t>(value);
    }
    return true;
}

int32_t StrToInt(const std::string &text)
{
    int32_t value = 0;
    if (!TextToInt(text, &value))
        ThrowInvalidInteger(text);
    return value;
}

// The fallback covers every failure alike: empty text, stray characters and values out of range.
int32_t StrToIntDef(const std::string &text, int32_t fallback)
{
    int32_t value = 0;
    return TextToInt(text, &value) ? value : fallback;
}

// -------------------------------------------------------------------- paths

static NativePathFn g_nativePath = nullptr;

// Passing null restores the default, in which paths are used unchanged.
void SetNativePathHook(NativePathFn hook) { g_nativePath = hook; }

std::string NativePath(const std::string &path)
{
    return g_nativePath ? g_nativePath(path) : path;
}

// Returns null when the file cannot be opened; the caller closes the stream.
std::FILE *OpenNative(const std::string &path, const char *mode)
{
    return std::fopen(NativePath(path).c_str(), mode);
}

static size_t LastSeparator(const std::string &path)
{
    // The colon counts as a separator so that "C:name" splits after the drive.
    return path.find_last_of("\\/:");
}

std::string ExtractFilePath(const std::string &path)
{
    size_t p = LastSeparator(path);
    // The separator stays with the path part, so ExtractFilePath plus ExtractFileName gives the
    // input again.
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string ExtractFileName(const std::string &path)
{
    size_t p = LastSeparator(path);
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ChangeFileExt(const std::string &path, const std::string &ext)
{
    size_t sep = LastSeparator(path);
    size_t dot = path.find_last_of('.');
    // A dot before the last separator belongs to a directory: "a.b/c" has no extension, and ext is
    // appended. ext must bring its own dot.
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return path + ext;
    return path.substr(0, dot) + ext;
}

// -------------------------------------------------------------------- texts

static bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string TrimLeft(const std::string &s)
{
    // Control characters count as blanks too, while bytes from 128 up, as in multi-byte
    // characters, are kept.
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

std::string TrimRight(const std::string &s)
{
    size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return s.substr(0, n);
}

std::string Trim(const std::string &s) { return TrimRight(TrimLeft(s)); }

// Folds ASCII letters only, independent of the locale; other bytes must match exactly.
static char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameText(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool StartsText(const std::string &prefix, const std::string &s)
{
    // This test also keeps s[i] within bounds in the loop. An empty prefix matches any text.
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(prefix[i]) != Lower(s[i]))
            return false;
    return true;
}

}  // namespace mirel
