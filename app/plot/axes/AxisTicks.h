// AxisTicks: nice numbers for axis labels, and their printf formats.
//
// The nice-number search steps labels by a mantissa of NiceMantissaTable
// times a power of ten, walking seven decades below the range's own from
// the largest step down. Every format written here is one float conversion
// of at most 19 characters (the AxisSettings format field holds 20 bytes).
#pragma once
#include <cstdint>

struct Plan;

struct NiceMantissa {
    double mantissa;
    int32_t extra_decimals;   // decimals a label needs beyond the power of ten
    int32_t preferred;        // one of the steps axis labels use
};
enum { NICE_MANTISSA_ROWS = 15, AXIS_FORMAT_MAX = 20 };
extern const NiceMantissa NiceMantissaTable[NICE_MANTISSA_ROWS];

// The nice-number search over a .. b aiming at n intervals (at least 1).
// Inside mode (inside set): the largest step whose n intervals fit in the
// range; first and last are the first and last multiple of it inside the
// range, count the intervals between them. Enclosing mode: first and last
// are multiples of the step enclosing the range; the smallest step giving
// the same interval count as the largest step that gives at least n. With
// preferred_only only the rows marked preferred are used. When a > b the
// outputs are descending (first the larger end, step negative). A range of
// 0 gives lo .. lo + 1 by 1; a range seven or more decades below the
// magnitude one interval of 10^(E-6). NaN or infinite a or b: nothing is
// written. With format (AXIS_FORMAT_MAX bytes) the label format is written
// too.
void AXIS_NiceTicks(float a, float b, int n, int preferred_only, int inside, float *first, float *last,
                    float *step, int *count, char *format);
// With nice: AXIS_NiceTicks in inside mode, preferred only, n = *count;
// first and last become the first and last label, count the intervals
// (saturated to the i16 range). Without: AXIS_PlainStep.
void AXIS_TickStep(float *first, float *last, float *step, int16_t *count, char *format, int nice);
// AXIS_NiceTicks in enclosing mode, preferred only, n = *count: min and max
// are widened outward to multiples of the step.
void AXIS_NiceRange(float *min, float *max, float *step, int16_t *count, char *format);
// count raised to 1; step = |max - min| / count; with format, a format for
// labels of that step.
void AXIS_PlainStep(float min, float max, float *step, int16_t *count, char *format);
// The label format for a step of mantissa row row times 10^exponent with
// labels from first to last: fixed-point when digits and decimals together
// stay within 7, else exponent form. Nothing for a null format or a row
// outside the table.
void AXIS_TickFormat(int row, float first, float last, int exponent, char *format);
// 1 -> 3, 2 -> 4, 3 -> 1, 4 -> 2; any other placement unchanged.
int AXIS_OppositeSide(int placement);
// The window's line width truncated when at least 1, else 0 (the thinnest
// pen); NaN and huge widths are 0 and 64.
int Plan_LineWidthPx(const Plan *plan);
// A pen width of an axis field: truncated when at least 1, else 0; at most 64.
int AXIS_PenWidth(float width);
