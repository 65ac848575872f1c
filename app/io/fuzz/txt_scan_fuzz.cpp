// The text scanners and the dimensions in a file name. Every number token
// is also scanned by the former scanner: the result and the token's end
// must agree, and a value may differ only for a plain decimal token, whose
// value must then be the C library's correctly rounded strtod of it. The
// input written as a file and scanned in small blocks must give the scan
// of its normalised text.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../tests/TxtReference.h"
#include "FuzzText.h"
#include "io/text/TextScan.h"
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

static bool same_scan(const TextScan &a, const TextScan &b)
{
    if (a.plain_pnm || b.plain_pnm)
        return a.plain_pnm == b.plain_pnm;
    bool same = a.skip == b.skip && a.length == b.length && a.rest == b.rest && a.count == b.count &&
                a.numbers == b.numbers && a.stored == b.stored && a.first_numbers == b.first_numbers &&
                a.first_blank_tokens == b.first_blank_tokens && a.lines == b.lines && a.same == b.same &&
                a.scaled_rows == b.scaled_rows && !a.header == !b.header &&
                (!a.header || std::strcmp(a.header, b.header) == 0);
    for (int64_t i = 0; same && i < a.stored; ++i)
        same = bits(a.values[i]) == bits(b.values[i]);
    return same;
}

static void check_blocks(const uint8_t *data, size_t size, const char *text, int len)
{
    const char *tmp = std::getenv("TMPDIR");
    static std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/txt_scan_fuzz." + std::to_string(getpid());
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written)
        return;
    int flags = size ? data[0] % 4 : 0, skip = size > 1 ? data[1] % 3 : 0;
    size_t block = 1 + (size > 2 ? data[2] % 13 : 0);
    TextScan whole, part;
    if (TXS_ScanText(text, len, flags, skip, &whole) != 0)
        return;
    if (TXS_ScanFileBlocks(path.c_str(), flags, skip, block, &part) == 0) {
        if (!same_scan(whole, part))
            std::abort();
        TXS_Free(&part);
    }
    TXS_Free(&whole);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int len = 0;
    char *text = TXT_FromBytes(data, size, &len);
    if (!text)
        return 0;
    check_against_former(text);
    check_blocks(data, size, text, len);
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
