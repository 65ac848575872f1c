/*
 * Escapes text one character at a time: a"b\c becomes a\"b\\c, and CR LF becomes two blanks.
 */
#include "macro/text/MacroQuote.h"

void Macro_QuoteString(char *out, const char *text)
{
    if (!out || !text)
        return;
    for (; *text; ++text) {
        char c = *text;
        if (c == '"' || c == '\\')
            *out++ = '\\';
        else if (c == '\n' || c == '\r')
            c = ' ';
        *out++ = c;
    }
    *out = 0;
}
