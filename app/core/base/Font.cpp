/*
 * Converts between one-line font specs and LOGFONTA records, adds up text widths from a measured
 * table, and looks up substitute face names. Parsing cuts a private copy of the spec at its commas
 * and fills the record field by field over defaults; formatting goes the other way. The two round
 * in opposite directions so that common point sizes survive the trip.
 */
#include "core/base/Font.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/Str.h"
#include "core/feedback/MSG.h"

static bool begins_no_case(const char *text, const char *word)
{
    // Only a prefix is compared, so "Boldface" counts as "Bold". A text that ends early differs at
    // its zero byte, which stops the loop in time.
    for (; *word; ++text, ++word) {
        char c = *text;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        char w = *word;
        if (w >= 'A' && w <= 'Z')
            w = static_cast<char>(w + 32);
        if (c != w)
            return false;
    }
    return true;
}

void FONT_ParseSpec(const char *spec, LOGFONTA *lf, int dpi)
{
    if (!lf)
        return;
    // The defaults come first, so every early return below leaves a filled record.
    std::memset(lf, 0, sizeof *lf);
    lf->lfWeight = 400;
    lf->lfCharSet = 1;   // DEFAULT_CHARSET
    if (!spec)
        return;
    size_t len = std::strlen(spec);
    char *copy = static_cast<char *>(std::malloc(len + 1));
    if (!copy) {
        MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, static_cast<unsigned>(len + 1));
        return;
    }
    std::memcpy(copy, spec, len + 1);
    char *fields[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    char *p = copy;
    // Commas become terminators in the copy. Missing fields stay null, and text after a fifth
    // comma is ignored.
    for (int i = 0; i < 5 && p; ++i) {
        fields[i] = p;
        p = std::strchr(p, ',');
        if (p)
            *p++ = 0;
    }
    std::snprintf(lf->lfFaceName, sizeof lf->lfFaceName, "%s", fields[0]);
    // Blanks are not trimmed: " Bold" and "NoBold" both give 400.
    if (fields[1])
        lf->lfWeight = begins_no_case(fields[1], "Bold") ? 700 : 400;
    if (fields[2]) {
        // Computed in 64 bits because dpi times points can exceed an int. 10 points at 96 dpi give
        // 960 / -72 = -13.
        int64_t height = static_cast<int64_t>(dpi) * std::atoi(fields[2]) / -72;
        if (height > INT32_MAX) height = INT32_MAX;
        if (height < -INT32_MAX) height = -INT32_MAX;
        lf->lfHeight = static_cast<LONG>(height);
    }
    if (fields[3])
        lf->lfItalic = begins_no_case(fields[3], "Italic") ? 1 : 0;
    if (fields[4])
        lf->lfUnderline = begins_no_case(fields[4], "Underline") ? 1 : 0;
    std::free(copy);
}

char *FONT_FormatSpecAt(const LOGFONTA *lf, char *out, size_t out_size, int screen_dpi)
{
    if (!out || out_size == 0)
        return out;
    if (!lf) {
        out[0] = 0;
        return out;
    }
    int64_t h = lf->lfHeight < 0 ? -static_cast<int64_t>(lf->lfHeight) : lf->lfHeight;
    // Rounds up to undo the truncation made in parsing: height 13 at 96 dpi gives (936 + 95) / 96
    // = 10, where plain division would give 9.
    int64_t points = screen_dpi > 0 ? (h * 72 + screen_dpi - 1) / screen_dpi : 0;
    char face[LF_FACESIZE];
    std::memcpy(face, lf->lfFaceName, sizeof face);
    // The name may fill the whole array without a zero byte, so the copy is terminated before it
    // is printed.
    face[sizeof face - 1] = 0;
    std::snprintf(out, out_size, "%s,%s%lld,%s%s", face, lf->lfWeight == 700 ? "Bold," : "NoBold,",
                  static_cast<long long>(points), lf->lfItalic ? "Italic," : "NoItalic,",
                  lf->lfUnderline ? "Underline" : "NoUnderline");
    return out;
}

int FONT_TextWidth(const FontInfo *info, const char *text)
{
    if (!info || !text)
        return 0;
    int sum = 0;
    // Read as unsigned, since codes above 127 could otherwise become negative indexes into widths.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p)
        sum += info->widths[*p];
    return sum;
}

const char *FONT_MetricTwin(const char *face)
{
    static const char *const twins[][2] = {
        {"Courier New", "Liberation Mono"},
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
    };
    if (!face)
        return nullptr;
    for (const auto &t : twins)
        if (Str_CompareNoCase(face, t[0]) == 0)
            return t[1];
    return nullptr;
}
