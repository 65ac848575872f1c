// The text scanners and the dimensions in a file name. Every number token
// is also scanned by the former scanner: the result and the token's end
// must agree, and a value may differ only for a plain decimal token, whose
// value must then be the C library's correctly rounded strtod of it.
#include <cstdlib>
#include <cstring>

#include "../tests/TxtReference.h"
#include "FuzzText.h"
#include "io/text/Txt.h"

static uint32_t bits(float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The correctly rounded value of a token of digits, signs, points and
// exponent letters (d and D read as e), shorter than 256 characters.
static bool strtod_value(const char *from, const char *to, float *out)
{
    size_t n = static_cast<size_t>(to - from);
    if (n == 0 || n > 255)
        return false;
    char copy[256];
    for (size_t i = 0; i < n; ++i) {
        char c = from[i];
        if (!std::strchr("0123456789+-.eEdD", c))
            return false;
        copy[i] = (c == 'd' || c == 'D') ? 'e' : c;
    }
    copy[n] = 0;
    char *end;
    *out = static_cast<float>(std::strtod(copy, &end));
    return *end == 0;
}

static void check_against_former(const char *text)
{
    const char *p = text, *q = text;
    for (;;) {
        float v, w;
        int r = TXT_ScanFloat(&p, &v, 1), s = REF_ScanFloat(&q, &w, 1);
        if (r != s || p != q)
            std::abort();
        if (r == -1)
            return;
        if (bits(v) != bits(w)) {
            const char *start = p;
            while (start > text && !std::strchr("\t\n\f\r ,", start[-1]))
                --start;
            float x;
            if (r != 1 || !strtod_value(start, p, &x) || bits(x) != bits(v))
                std::abort();
        }
        if (*p)
            ++p, ++q;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int len = 0;
    char *text = TXT_FromBytes(data, size, &len);
    if (!text)
        return 0;
    check_against_former(text);
    const char *p = text;
    int n;
    for (;;) {
        int r = TXT_ScanInt(&p, &n, 1);
        if (r == -1) break;
        if (r == 0) ++p;
    }
    for (const char *line = text; *line; line = TXT_NextLine(line)) {
        TXT_NumbersOnLine(line);
        for (int kind = 0; kind < 8; ++kind)
            TXT_CountFields(line, kind, kind & 1);
    }
    TXT_CountLines(text);
    TXT_CountInts(text);
    TXT_IntInList(text, 3);
    TXT_ParseDecimal(text);
    TXT_CountQuoted(text);
    ImportRequest r;
    std::memset(&r, 0, sizeof r);
    std::strncpy(r.path, text, sizeof r.path - 1);
    IMP_DimsFromName(&r);
    std::free(text);
    return 0;
}
