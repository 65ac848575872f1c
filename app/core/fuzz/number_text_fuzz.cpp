// Fuzz target: every text-to-number and text-to-format reader of the core
// (float tokens, format specs and printf formats, font specs, window names).
// The formats that come out must be single float conversions, and every
// output must stay inside its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/Fmt.h"
#include "core/base/Font.h"
#include "core/base/Num.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    const char *t = text.c_str();   // stops at the first zero byte, as C texts do
    float v = 0;
    for (int allow = 0; allow < 2; ++allow)
        for (int stop = 0; stop < 2; ++stop)
            parse_float_token(&v, t, allow, stop);
    char out[FMT_TEXT_MAX];
    FMT_SpecToPrintf(t, out, sizeof out, t);
    if (!format_is_float_conversion(out))
        std::abort();
    char number[128];
    format_float(number, sizeof number, out, v);
    format_float(number, sizeof number, t, v);
    FMT_PrintfToSpec(t, out, sizeof out, t);
    FMT_PrintfWidth(t);
    LOGFONTA lf;
    FONT_ParseSpec(t, &lf, 96);
    if (std::memchr(lf.lfFaceName, 0, sizeof lf.lfFaceName) == nullptr)
        std::abort();
    char spec[FONT_SPEC_MAX];
    FONT_FormatSpecAt(&lf, spec, sizeof spec, 96);
    return 0;
}
