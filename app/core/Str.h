// Str: the one name comparison of velplot3.
//
// Symbols, datasets and windows are all looked up by name with
// Str_CompareNoCase; other text helpers live beside it.
#pragma once

// Compares two names: leading bytes that read as signed 8-bit values of 32
// or less (blanks, control characters, bytes from 128 up) are skipped on
// both sides, then characters are compared pairwise, a pair being equal when
// identical or differing only in bit 0x20 (so letters compare without case).
// Returns 0 when the names are equal, 1 otherwise; a null text equals only
// another null text.
int Str_CompareNoCase(const char *a, const char *b);
