// Num: float conventions and number text of velplot3.
//
// The missing value is NaN (the program's own NaN has the bit pattern
// 0x7FFFFFFF); infinities and NaN are written "Inf", "-Inf", "NaN" and read
// as "inf", "-inf" and "nan" in any case. Every number that becomes text
// goes through format_float, every text that becomes a number through
// parse_float_token.
#pragma once
#include <cstddef>
#include <cstdint>

uint32_t float_bits(float v);
bool float_is_nan(uint32_t bits);       // exponent all ones, mantissa non-zero
bool float_is_inf(uint32_t bits);       // exponent all ones, mantissa zero
float float_pos_inf();
float float_neg_inf();
float float_nan();                      // the 0x7FFFFFFF pattern

// True when fmt is exactly one printf conversion of the form
// %[-+ 0#]*[0-9]*(.[0-9]+)?[eEfFgG] with nothing before or after it.
bool format_is_float_conversion(const char *fmt);

// Prints v with the printf format fmt into out (at most out_size bytes,
// always terminated). A finite value is printed as a double; Inf, -Inf and
// NaN are printed as those words right-aligned to the format's field width
// (a negative width left-aligns). A format that is not one float conversion
// is replaced by "%6.1f". Returns out.
char *format_float(char *out, size_t out_size, const char *fmt, float v);
char *format_number(char *out, size_t out_size, const char *fmt, float v);

// Reads a number from text. Accepts optional leading spaces, "nan" (only
// with allow_nan), "inf"/"-inf" (any case, nothing after examined), or
// [sign] digits [. digits] [(d|D|e|E) [sign] digits]. With stop_at_blank the
// number may be followed by a blank, tab, CR or LF and anything after it;
// without, only blanks, tabs, CR and LF may follow. Returns 1 with *out set,
// 0 on failure (*out untouched). Exponents beyond about +-400 saturate to
// zero or infinity.
int parse_float_token(float *out, const char *text, int allow_nan, int stop_at_blank);
int parse_float(float *out, const char *text, int allow_nan);
// parse_float with NaN allowed; 0 when the text is not a number.
float parse_float_or_zero(const char *text);

// -1 when b < a*(1-t), 1 when b > a*(1+t), else 0, with t the tolerance
// negated for a negative a.
int float_compare_tol(float a, float b, float tolerance);

// The calendar time in seconds since 1970 multiplied by 60: a clock in
// sixtieths of a second for elapsed times and random seeds.
uint32_t TIME_Ticks(void);

// The one conversion of a float that may be NaN, infinite or out of range
// to int: truncates toward zero, saturates at INT_MIN/INT_MAX, NaN gives 0.
int float_to_int_sat(float v);
