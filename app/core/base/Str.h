// Str: the one name comparison of velplot3, and small text helpers.
//
// Symbols, datasets and windows are all looked up by name with
// Str_CompareNoCase; other text helpers live beside it.
#pragma once

// Compares two names: leading bytes that read as signed 8-bit values of 32
// or less (blanks, control characters, bytes from 128 up) are skipped on
// both sides, then characters are compared pairwise, a pair being equal when
// identical or differing only in bit 0x20 (so letters compare without case).
// Returns 0 when the names are equal (both end together), 1 otherwise; a
// trailing blank makes two names differ; a null text equals only another
// null text.
int Str_CompareNoCase(const char *a, const char *b);

// Pointer to the first occurrence of pattern in text (an empty pattern is
// found at the start), null when absent or for null arguments.
const char *STR_Find(const char *text, const char *pattern);
// Removes leading blanks of text in place; returns text.
char *STR_TrimLeft(char *text);
// Turns every LF of text into a blank, in place; returns text.
char *STR_NewlinesToBlanks(char *text);
// A new copy (malloc'ed, the caller frees it) in which every lone LF and
// every lone CR becomes CR LF; a CR LF pair stays one pair. Null when the
// text holds as many LF as CR characters (taken as already converted;
// nothing is allocated), for a null text, and when out of memory (after
// the "Cannot malloc" message).
char *STR_ToCrLf(const char *text);
