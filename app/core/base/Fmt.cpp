/*
 * Translates number formats between the user's spec and printf notation, and keeps the list of
 * specs in use. A readable format is reduced to letter, width and decimals and printed anew from
 * these, so text trailing behind it is dropped. The list head is shared by the functions in the
 * second half: FMT_InitList fills it, FMT_Remember adds in front, and FMT_FreeList empties it.
 */
#include "core/base/Fmt.h"

#include <cstdio>
#include <cstring>

#include "core/base/AppExit.h"
#include "core/base/Num.h"

// Head of the list, owned here. A push returns the new head, which must be stored back.
static NameList *g_known = nullptr;
static void (*g_add_format_hook)(const char *spec) = nullptr;

static const char *kDefaultPrintf = "%6.1f";
static const char *kDefaultSpec = "F6.1";

static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
static bool is_digit(char c) { return c >= '0' && c <= '9'; }
static char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
static char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
static bool is_float_letter(char c) { c = to_lower(c); return c == 'e' || c == 'f' || c == 'g'; }

// Reads a decimal number as scanf's %d does (blanks, sign, at least one
// digit), saturating far beyond any width; advances p. false when no digit.
static bool read_int(const char *&p, int &value)
{
    // Works on a copy, so a failed read leaves both p and value as they were.
    const char *q = p;
    while (is_space(*q))
        ++q;
    bool neg = false;
    if (*q == '+' || *q == '-') { neg = (*q == '-'); ++q; }
    if (!is_digit(*q))
        return false;
    long v = 0;
    while (is_digit(*q)) {
        // Further digits are consumed but not added, so "12345678.2" reads as 1234567 with the
        // point still found, and v cannot overflow.
        if (v < 1000000) v = v * 10 + (*q - '0');
        ++q;
    }
    value = static_cast<int>(neg ? -v : v);
    p = q;
    return true;
}

static int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

static void copy_text(char *out, size_t out_size, const char *text)
{
    std::snprintf(out, out_size, "%s", text);
}

// Reads a spec; true with letter (lower case), width and decimals clamped.
static bool read_spec(const char *spec, char &letter, int &width, int &decimals)
{
    // On false the outputs may be partly filled, so callers use them only after true.
    if (!spec)
        return false;
    const char *p = spec;
    while (*p == ' ')
        ++p;
    if (*p == 'I' || *p == 'i') {
        ++p;
        if (!read_int(p, width))
            return false;
        // A whole number is shown as a float without decimals: "I5" becomes "%5.0f".
        letter = 'f';
        decimals = 0;
    } else {
        if (!is_float_letter(*p))
            return false;
        letter = to_lower(*p++);
        // read_int skips blanks and takes a sign, so "F 8.2" is readable too.
        if (!read_int(p, width) || *p != '.')
            return false;
        ++p;
        if (!read_int(p, decimals))
            return false;
    }
    // Out-of-range numbers are corrected rather than refused: "F0.20" ends as "%1.15f".
    width = clamp(width, 1, 100);
    decimals = clamp(decimals, 0, 15);
    return true;
}

char *FMT_SpecToPrintf(const char *spec, char *out, size_t out_size, const char *fallback)
{
    if (!out || out_size == 0)
        return out;
    char letter;
    int width, decimals;
    if (read_spec(spec, letter, width, decimals)) {
        std::snprintf(out, out_size, "%%%d.%d%c", width, decimals, letter);
        return out;
    }
    if (fallback && *fallback == '%') {
        // The length is tested as well, because a format cut to fit could lose its conversion
        // letter.
        bool usable = format_is_float_conversion(fallback) && std::strlen(fallback) < out_size;
        copy_text(out, out_size, usable ? fallback : kDefaultPrintf);
        return out;
    }
    if (fallback && read_spec(fallback, letter, width, decimals)) {
        std::snprintf(out, out_size, "%%%d.%d%c", width, decimals, letter);
        return out;
    }
    copy_text(out, out_size, kDefaultPrintf);
    return out;
}

// Reads "%" width "." decimals letter after leading blanks.
static bool read_printf(const char *format, char &letter, int &width, int &decimals)
{
    if (!format)
        return false;
    const char *p = format;
    while (*p == ' ')
        ++p;
    if (*p++ != '%')
        return false;
    if (!read_int(p, width) || *p != '.')
        return false;
    ++p;
    // The letter must follow the decimals directly, so "%8.2lf" is not readable here.
    if (!read_int(p, decimals) || !is_float_letter(*p))
        return false;
    letter = to_upper(*p);
    width = clamp(width, 1, 100);
    decimals = clamp(decimals, 0, 15);
    return true;
}

char *FMT_PrintfToSpec(const char *format, char *out, size_t out_size, const char *fallback)
{
    if (!out || out_size == 0)
        return out;
    char letter;
    int width, decimals;
    if (read_printf(format, letter, width, decimals)) {
        std::snprintf(out, out_size, "%c%d.%d", letter, width, decimals);
        return out;
    }
    // The percent sign decides how the fallback is treated: with it, the text is converted or
    // replaced by the default; without it, the text is copied unread and cut to out_size if need
    // be.
    if (fallback && *fallback == '%') {
        if (read_printf(fallback, letter, width, decimals))
            std::snprintf(out, out_size, "%c%d.%d", letter, width, decimals);
        else
            copy_text(out, out_size, kDefaultSpec);
        return out;
    }
    copy_text(out, out_size, fallback ? fallback : kDefaultSpec);
    return out;
}

int FMT_PrintfWidth(const char *format)
{
    if (!format || !*format)
        return 0;
    // The first character is skipped whatever it is, so "F8.2" gives 8 as "%8.2f" does; "%-8.2f"
    // reads as -8 and gives 0.
    const char *p = format + 1;
    int width = 0;
    if (!read_int(p, width) || width <= 0)
        return 0;
    return width;
}

void FMT_FreeList(void)
{
    NameList_FreeAll(g_known);
    // Cleared so that FMT_KnownFormats does not hand out freed nodes.
    g_known = nullptr;
}

int FMT_InitList(void)
{
    // Listed back to front: each push goes to the head, so the last entry ends up at position 0.
    static const char *const builtins[] = {
        "E12.4", "E11.4", "E11.3", "E10.3", "E8.1", "F10.5",
        "F8.3", "F7.2", "F6.1", "F6.0", "F5.1", "F5.0",
    };
    // Drops an earlier list first, so a repeated start does not leave its nodes behind or double
    // the entries.
    FMT_FreeList();
    for (const char *spec : builtins) {
        NameList *node = NameList_Push(spec, g_known);
        if (!node)
            return 0;
        g_known = node;
    }
    App_AddExitHandler(FMT_FreeList);
    return 1;
}

// A result of 0 means either already at the head or just added. Each addition moves the others
// back by one, so a position obtained earlier, say 5 for "F8.3", is then 6.
int FMT_Remember(const char *spec)
{
    if (!spec)
        return -1;
    int at = NameList_IndexOf(spec, g_known);
    if (at >= 0)
        return at;
    NameList *node = NameList_Push(spec, g_known);
    if (!node)
        return -1;
    g_known = node;
    // Told only after the head is stored, so a hook that reads the list finds the new spec in it.
    // A spec already known does not reach the hook.
    if (g_add_format_hook)
        g_add_format_hook(spec);
    return 0;
}

const NameList *FMT_KnownFormats(void) { return g_known; }

void FMT_SetAddFormatHook(void (*hook)(const char *spec)) { g_add_format_hook = hook; }
