// Txt: the small text scanners of the import readers: line ends, lines,
// fields, numbers.
//
// They work on the normalised whole-file text (every line end one LF, a
// final LF, then a NUL) and never read past its NUL. Numbers are separated
// by TAB, LF, FF, CR, space and comma; a token ends at the next separator
// or the NUL.
#pragma once
#include <cstddef>

// Normalises text in place: CR LF, CR, FF and LF each become one LF, an LF
// is appended when the text does not end in one (also to an empty text),
// then a NUL. The buffer must hold the text's bytes plus 2. Returns text;
// *length (when given) receives the new length without the NUL. Reading
// stops at the first NUL of the text.
char *TXT_NormalizeLineEnds(char *text, int *length);
// A new normalised text (malloc'ed; the caller frees it) from n bytes of
// memory; *length receives its length without the NUL. Null when out of
// memory or n is 2^31 - 3 or more.
char *TXT_FromBytes(const void *bytes, size_t n, int *length);

// Moves to the first CR or LF (stays at the NUL), then past every CR and
// LF that follows: runs of empty lines count as one line end.
const char *TXT_NextLine(const char *cursor);
// Characters before the first NUL, LF, FF or CR.
int TXT_LineLength(const char *line);
// How often TXT_NextLine can be applied before the NUL.
int TXT_CountLines(const char *text);
// Copies at most n characters of the line at *cursor into out (n + 1
// bytes) and moves the cursor past its line end. The length copied, or -1
// for a null or empty cursor.
int TXT_CopyLine(char *out, const char **cursor, int n);

// True when c delimits a field under the DelimiterKind (LF always).
bool TXT_IsDelimiter(int c, int kind);
// Fields of the line (up to NUL or LF): strict counts every delimiter,
// otherwise runs of delimiters and leading ones count as one or none and a
// trailing run is not a field. An empty line has 1 field.
int TXT_CountFields(const char *line, int kind, int strict);

// Scans one number token at *cursor: 1 a number (*out its value when
// convert is set, else 0; Inf and NaN always), 0 a token that is not a
// number (*out NaN), -1 at the end of the text (*out NaN). The cursor is
// left on the character that ends the token.
int TXT_ScanFloat(const char **cursor, float *out, int convert);
// Checks and converts the token at p (a character that is no separator
// and no NUL) by the rules of TXT_ScanFloat: 1 a number, 0 not a number;
// *end receives the token's end. A plain decimal ([sign] digits [. digits]
// [exponent letter [sign] digits]) is converted correctly rounded to double
// and then rounded to float.
int TXT_ScanToken(const char *p, const char **end, float *out, int convert);
// The line's first number token (after blanks, TABs and commas) is a
// number; false for an empty line.
bool TXT_FirstTokenIsNumber(const char *line);
// Tokens of the line (up to NUL or LF) split at blank, TAB, CR and VT.
int TXT_BlankTokens(const char *line);
// The value of a fixed field by the program's float parser
// (parse_float_or_zero: leading blanks, NaN and Inf words, 0 for a text
// that is not one number), a plain decimal correctly rounded as
// TXT_ScanToken converts it.
float TXT_ParseField(const char *text);
// Number tokens on the line, 0 as soon as one token is not a number.
int TXT_NumbersOnLine(const char *line);
// Number tokens of the whole text until the first that is not a number.
int TXT_CountNumbers(const char *text);

// Scans one integer: 1 with *out (0 unless convert; saturated at the int
// range) and the cursor behind it; 0 at a character that starts no
// integer (cursor on it); -1 at the end.
int TXT_ScanInt(const char **cursor, int *out, int convert);
// Integers scanned in turn until a scan fails.
int TXT_CountInts(const char *text);
// 1 when n is one of the integers of text.
int TXT_IntInList(const char *text, int n);

// A decimal number of the simple form (digits, point, exponent letter
// d, D, e or E, minus signs); NaN for any other character.
float TXT_ParseDecimal(const char *text);
// Double quotes in text divided by 2, 0 when their count is odd.
int TXT_CountQuoted(const char *text);
