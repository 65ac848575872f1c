// Fmt: number-format specs and the list of known formats.
//
// A spec is what the user writes: a letter, a width, a point and decimals
// ("F8.2", "E12.4"), or "I" and a width ("I5", shown as a whole number).
// Its printf form is %<width>.<decimals><letter> ("%8.2f"); I<w> is %<w>.0f.
// Every format that leaves this module is exactly one float conversion
// (format_is_float_conversion), so a format from a file or a macro can never
// reach printf as anything else.
//
// The known-format list (a NameList of specs, head first) is built at
// start-up and grows with every format the user applies; dialogs fill their
// format combo boxes from it.
#pragma once
#include <cstddef>

#include "core/base/NameList.h"

enum {
    FMT_TEXT_MAX = 32,   // bytes enough for any spec or printf format made here
};

// Converts spec to its printf form in out (out_size bytes). Leading blanks
// are skipped; "I"/"i" and a width give letter f with 0 decimals; otherwise
// the spec must read as a letter e, f or g (either case), a width, a point
// and decimals. Width is clamped to 1..100, decimals to 0..15, the letter
// written in lower case. An unreadable or null spec takes the fallback: a
// printf format (one float conversion that fits out) is copied, a spec is converted with
// "%6.1f" as its own fallback, anything else gives "%6.1f". Returns out.
char *FMT_SpecToPrintf(const char *spec, char *out, size_t out_size, const char *fallback);

// Converts a printf format "%" width "." decimals letter (e, f or g, either
// case; leading blanks skipped) to the spec "%c%d.%d" of the upper-cased
// letter, width and decimals ("%6.1f" -> "F6.1"). Otherwise (or for a null
// format): a fallback that is itself a printf format is converted with
// "F6.1" as its fallback; another fallback is copied. Returns out.
char *FMT_PrintfToSpec(const char *format, char *out, size_t out_size, const char *fallback);

// The number right after the first character of a printf format (8 for
// "%8.2f"); 0 when there is none or it is not positive.
int FMT_PrintfWidth(const char *format);

// Start-up initialiser: builds the known-format list (reading from position
// 0: F5.0, F5.1, F6.0, F6.1, F7.2, F8.3, F10.5, E8.1, E10.3, E11.3, E11.4,
// E12.4) and registers an exit handler that frees it. Returns 1, 0 when out
// of memory.
int FMT_InitList(void);
// Frees the known-format list (the exit handler).
void FMT_FreeList(void);
// The position of spec in the known-format list (case-sensitive) when
// present; otherwise spec is pushed at the head, the add-format hook is told
// and 0 is returned; -1 for a null spec or out of memory.
int FMT_Remember(const char *spec);
// The head of the known-format list (null before FMT_InitList).
const NameList *FMT_KnownFormats(void);

// Called by FMT_Remember when a spec joins the list: the contour-label strip
// sends itself UM_StripAddFormat from here once it exists. Null removes it.
void FMT_SetAddFormatHook(void (*hook)(const char *spec));
