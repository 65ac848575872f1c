/*
 * Formats single macro lines and appends them to the shared text buffer, each ended by a line
 * feed. Values go through MG_FloatText or the quoting step first, so one call yields one line.
 */
#include "macro/gen/MacroGenLines.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "macro/gen/MacroGen.h"
#include "macro/text/MacroQuote.h"
#include "macro/text/MacroText.h"

static void append(const std::string &s) { MacroText_Append(s.c_str()); }

char *MG_FloatText(char *out, float value)
{
    // Starts at the six digits of plain %g; nine are enough for a float. 16777216 fails to read
    // back at six and seven digits and stops at eight. Infinities and NaN leave at once, as NaN
    // never compares equal.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(out, 32, "%.*g", digits, static_cast<double>(value));
        if (!std::isfinite(value) || std::strtof(out, nullptr) == value)
            break;
    }
    return out;
}

void MG_Int(const char *name, int value) { append(std::string(name) + " = " + std::to_string(value) + "\n"); }

void MG_Float(const char *name, float value)
{
    char buf[32];
    append(std::string(name) + " = " + MG_FloatText(buf, value) + "\n");
}

void MG_Text(const char *name, const char *text)
{
    if (!text)
        text = "";
    // Escaping can double each character: three quotes need six bytes and a terminator, 2 * 3 + 1
    // = 7.
    std::string quoted(2 * std::strlen(text) + 1, '\0');
    Macro_QuoteString(&quoted[0], text);
    append(std::string(name) + " = \"" + quoted.c_str() + "\"\n");
}

void MG_Bool(const char *name, int value) { append(std::string(name) + (value ? " = true\n" : " = false\n")); }

void MG_Line(const char *line) { append(std::string(line) + "\n"); }

void MG_Comment(const char *prefix, const char *text)
{
    std::string s = std::string(prefix) + (text ? text : "");
    for (char &c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    append(s + "\n");
}

void MG_Header(const char *first, const char *name)
{
    append(std::string(first) + " " MACROGEN_PRODUCT "\n");
    MG_Comment("* Name of macro: ", name);
    MG_Bool("user_interactive", 0);
}
