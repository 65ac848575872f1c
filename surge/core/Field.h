// Field: fixed-field number output of formatted records, and the free-format
// console line.
//
// Field_F writes Fw.d: the number rounded to d decimals, right-aligned in w
// characters; the leading "0" before the point is dropped when that is the
// only way to fit. Field_E writes Ew.d: sign (only if negative), "0.", d
// significant digits, "E", exponent sign and two exponent digits, right-aligned
// in w characters (1.5 as E12.3 is "   0.150E+01"). A value that does not fit
// fills the field with asterisks. Rounding is to nearest on the exact binary
// value (ties to even); a negative value that rounds to zero keeps its sign.
// NaN prints as "NaN" and infinities as "Infinity"/"Inf" with their sign.
#pragma once

#include <cstddef>
#include <string>

// Writes exactly w characters to out (no terminator) and returns w.
// Needs 1 <= w <= 120 and 0 <= d <= 30 (d >= 1 for Field_E); outside that the
// field is filled with asterisks.
int Field_F(char* out, float v, int w, int d);
int Field_E(char* out, float v, int w, int d);

// The fields of v[0..n-1], each w characters: v[k]'s at out + k * step (as
// Field_F and Field_E write them, one value after the other).
void Field_FColumn(char* out, std::ptrdiff_t step, const float* v, int n, int w, int d);
void Field_EColumn(char* out, std::ptrdiff_t step, const float* v, int n, int w, int d);

// Appends the field to a string.
void Field_AppendF(std::string* s, float v, int w, int d);
void Field_AppendE(std::string* s, float v, int w, int d);

// Free-format console line: starts with one blank, items separated by one
// blank; texts verbatim, integers right-aligned in 10 characters, reals with
// 7 significant digits in 14 characters. Ends without a line terminator.
struct FreeLine {
    std::string text = " ";
    bool first = true;
    FreeLine& str(const char* t);
    FreeLine& num(int v);
    FreeLine& num(float v);
};
