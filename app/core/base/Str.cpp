/*
 * Compares names loosely and edits short texts. The trimming and newline helpers work in the
 * caller's buffer, as their result is never longer than the input, while STR_ToCrLf can lengthen a
 * text and so allocates a new one.
 */
#include "core/base/Str.h"

#include <cstdlib>
#include <cstring>

#include "core/feedback/MSG.h"

static const char *skip_lead(const char *s)
{
    while (*s && static_cast<signed char>(*s) <= 32)
        ++s;
    return s;
}

int Str_CompareNoCase(const char *a, const char *b)
{
    if (!a || !b)
        return (a == b) ? 0 : 1;
    a = skip_lead(a);
    b = skip_lead(b);
    for (;; ++a, ++b) {
        if (*a == 0 || *b == 0)      // equal only when both end together
            return (*a == *b) ? 0 : 1;
        // The test covers bytes other than letters: 'A' (0x41) matches 'a' (0x61), and '[' (0x5B)
        // likewise matches '{' (0x7B).
        if (*a != *b && ((*a ^ *b) != 0x20))
            return 1;
    }
}

const char *STR_Find(const char *text, const char *pattern)
{
    if (!text || !pattern)
        return nullptr;
    return std::strstr(text, pattern);
}

char *STR_TrimLeft(char *text)
{
    if (!text)
        return text;
    size_t skip = 0;
    while (text[skip] == ' ')
        ++skip;
    if (skip)
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    return text;
}

char *STR_NewlinesToBlanks(char *text)
{
    for (char *p = text; p && *p; ++p)
        if (*p == '\n')
            *p = ' ';
    return text;
}

// Works in two passes that must apply the same tests: the first counts the added characters, the
// second writes them. For "a\r\nb\n" there are 2 LF and 1 CR, len is 5 and extra 1, so 7 bytes
// hold the 6 characters and the terminator.
char *STR_ToCrLf(const char *text)
{
    if (!text)
        return nullptr;
    size_t lf = 0, cr = 0, len = 0, extra = 0;
    for (const char *p = text; *p; ++p, ++len) {
        if (*p == '\n') {
            ++lf;
            if (p == text || p[-1] != '\r')
                ++extra;              // a lone LF gains a CR
        } else if (*p == '\r') {
            ++cr;
            if (p[1] != '\n')
                ++extra;              // a lone CR gains an LF
        }
    }
    if (lf == cr)
        return nullptr;
    char *out = static_cast<char *>(std::malloc(len + extra + 1));
    if (!out) {
        MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, static_cast<unsigned>(len + extra + 1));
        return nullptr;
    }
    char *q = out;
    for (const char *p = text; *p; ++p) {
        if (*p == '\n') {
            if (p == text || p[-1] != '\r')
                *q++ = '\r';
            *q++ = '\n';
        } else if (*p == '\r') {
            *q++ = '\r';
            if (p[1] != '\n')
                *q++ = '\n';
        } else {
            *q++ = *p;
        }
    }
    *q = 0;
    return out;
}
