// MacroStatus: texts of the interpreter's status codes.
#include "macro/MacroStatus.h"

#include <cstdio>

const char *Macro_StatusText(int status)
{
    switch (status) {
#define MACRO_STATUS_CASE(name, code, text) \
    case code:                              \
        return text;
        // Each list entry expands to one case, so two entries sharing a code would not compile.
        MACRO_STATUS_LIST(MACRO_STATUS_CASE)
#undef MACRO_STATUS_CASE
    default:
        return nullptr;
    }
}

void Macro_ErrorText(int status, char *buf)
{
    // A null buf is ignored; any other must hold MACRO_ERROR_TEXT_SIZE bytes, to which longer
    // texts are cut.
    if (!buf)
        return;
    const char *text = Macro_StatusText(status);
    if (text)
        std::snprintf(buf, MACRO_ERROR_TEXT_SIZE, "%s", text);
    else
        std::snprintf(buf, MACRO_ERROR_TEXT_SIZE, "Unknown error: %d", status);
}
