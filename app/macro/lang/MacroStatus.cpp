// MacroStatus: texts of the interpreter's status codes.
#include "macro/lang/MacroStatus.h"

#include <cstdio>

// Expands MACRO_STATUS_LIST into one case per code, so a code listed twice would not compile.
// MS_OK is not in the list, so 0 gives null just like an unlisted code.
const char *Macro_StatusText(int status)
{
    switch (status) {
#define MACRO_STATUS_CASE(name, code, text) \
    case code:                              \
        return text;
        MACRO_STATUS_LIST(MACRO_STATUS_CASE)
#undef MACRO_STATUS_CASE
    default:
        return nullptr;
    }
}

// Takes any int: 0 and 5 have no listed text, so they come out as "Unknown error: 0" and "Unknown
// error: 5".
void Macro_ErrorText(int status, char *buf)
{
    if (!buf)
        return;
    const char *text = Macro_StatusText(status);
    if (text)
        std::snprintf(buf, MACRO_ERROR_TEXT_SIZE, "%s", text);
    else
        std::snprintf(buf, MACRO_ERROR_TEXT_SIZE, "Unknown error: %d", status);
}

void Macro_FormatSyntaxError(char *out, size_t size, const char *line, size_t length,
                             size_t position)
{
    if (!out || size == 0)
        return;
    // The length is capped before the cast to int, so 350 characters become 200. As the precision
    // of %.*s it also lets the line come without a terminating NUL.
    const int n = static_cast<int>(length < size_t(MACRO_QUOTED_LINE_MAX) ? length : size_t(MACRO_QUOTED_LINE_MAX));
    std::snprintf(out, size, "Syntax error in line:\n\"%.*s\"\n%d characters from beginning of line.",
                  n, line ? line : "", static_cast<int>(position));
}

void Macro_FormatRuntimeError(char *out, size_t size, int status, const char *line, size_t length)
{
    if (!out || size == 0)
        return;
    char text[MACRO_ERROR_TEXT_SIZE];
    Macro_ErrorText(status, text);
    const int n = static_cast<int>(length < size_t(MACRO_QUOTED_LINE_MAX) ? length : size_t(MACRO_QUOTED_LINE_MAX));
    std::snprintf(out, size, "%s\n%.*s", text, n, line ? line : "");
}
