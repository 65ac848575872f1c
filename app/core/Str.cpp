/*
 * Matches names by skipping leading low bytes, then walking both texts in step.
 */
#include "core/Str.h"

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
        // '[' and '{' also match: 0x5B ^ 0x7B is 0x20.
        if (*a != *b && ((*a ^ *b) != 0x20))
            return 1;
    }
}
