// Fuzz target of the numeric fields' text reading and of the spreadsheet's
// cell texts: the first byte picks the style bits, the second a display
// format, the rest is what the user typed (or, for the cell text, a format
// that came from a file). Every read must give one of the statuses and
// results, a corrected value inside the range, and terminated texts.
#include "core/sheet/Text.h"
#include "core/controls/Wex.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

static void check_terminated(const char *s, size_t size)
{
    if (!std::memchr(s, 0, size))
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    static const char *const kFormats[] = {"%f", "%5.1f", "%12.4e", "%-8.2g", "%d", "%5d", "%s%n", "%1000.500f"};
    unsigned style = data[0] & 0x3F;
    const char *format = kFormats[data[1] % (sizeof kFormats / sizeof kFormats[0])];
    std::string text(reinterpret_cast<const char *>(data + 2), size - 2);
    text = text.substr(0, text.find('\0'));

    FloatField f;
    FLT_InitField(&f, style);
    f.min = -100.0f;
    f.max = 100.0f;
    FLT_SetFormat(&f, format);
    FLT_SetValue(&f, 1.5f, 0);
    f.edited = 1;
    FieldReadActions a;
    int status = -1;
    float v = 0;
    int r = FLT_Read(&f, text.c_str(), &status, &v, &a);
    if (r < -1 || r > 1 || (status != 0 && status != 1 && status != 2 && status != 3 && status != 5))
        std::abort();
    if (status == EFS_OK && r == 1 && !std::isnan(v) && (v < f.min || v > f.max))
        std::abort();
    check_terminated(a.error_text, sizeof a.error_text);
    check_terminated(f.text, sizeof f.text);
    FLT_Step(&f, v, data[0] & 0x40);

    IntField i;
    INT_InitField(&i, style);
    i.min = -1000;
    i.max = 1000;
    INT_SetFormat(&i, format);
    INT_SetValue(&i, 7);
    i.edited = 1;
    int32_t iv = 0;
    r = INT_Read(&i, text.c_str(), &status, &iv, &a);
    if (r < -1 || r > 1 || (status == EFS_OK && r == 1 && (iv < i.min || iv > i.max)))
        std::abort();
    check_terminated(a.error_text, sizeof a.error_text);
    INT_Step(&i, iv, data[0] & 0x80);

    // A cell text in any format a dataset could have been given.
    char cell[64];
    Text_CellText(cell, sizeof cell, text.c_str(), 123.456f);
    check_terminated(cell, sizeof cell);
    return 0;
}
