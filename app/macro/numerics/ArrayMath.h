// ArrayMath: the element-wise workers behind the array built-ins of the
// macro language: maps and binary operators, masks and replacements, moves
// (shifts, rotations, duplications, flips, transpose, transfer, interleave),
// row and column sums, values taken from the scales, and the array makers
// (new arrays, scales, complex arrays).
//
// Arrays are MacroNode values of the array kind: cols x rows values stored
// row by row (element (r, c) at r * cols + c), a column scale of cols values
// and a row scale of rows values. For built-ins of result type D the
// dispatcher has already shaped the result like the first array argument
// (fresh data, copies of its scales); the workers here write every element.
// Arithmetic runs in double on float inputs and is rounded to float when
// stored; NaN is not skipped, it propagates (the masks state what a NaN
// gives). A refusal is a MacroStatus left on the result, whose data is then
// left unset.
#pragma once

#include <cstdint>

struct MacroNode;

// destination[i] = fn(source[i]) for i < count. Returns count, or 0 when a
// pointer is null.
int64_t Array_Map(const float *source, float *destination, int64_t count, double (*fn)(double));
// destination[i] = fn(source[i] * factor).
int64_t Array_MapScaled(const float *source, float *destination, int64_t count,
                        double (*fn)(double), double factor);
// Truncation toward zero; NaN stays NaN.
double Math_Truncate(double x);
// True for 2, 4, 8, ...; false for 1, 0 and negatives.
bool Math_IsPowerOfTwo(int n);
// destination[c * rows + r] = source[r * cols + c]; the buffers must not
// overlap.
void Array_Transpose(const float *source, float *destination, int cols, int rows);

// Element-wise operators of two arrays of one shape (the built-in's code
// picks the operator: plus, minus, times, divide, atan2, pow, mod).
enum ArrayOp { AOP_PLUS, AOP_MINUS, AOP_TIMES, AOP_DIVIDE, AOP_ATAN2, AOP_POW, AOP_MOD };
void Array_Binary(const MacroNode *a, const MacroNode *b, MacroNode *result, ArrayOp op);

// Masks against v in float. With a NaN element (or v): GT, GE and NE give
// 0; LT, LE and EQ give 1.
void Array_MaskGT(const MacroNode *a, MacroNode *result, float v);
void Array_MaskGE(const MacroNode *a, MacroNode *result, float v);
void Array_MaskLT(const MacroNode *a, MacroNode *result, float v);
void Array_MaskLE(const MacroNode *a, MacroNode *result, float v);
void Array_MaskNE(const MacroNode *a, MacroNode *result, float v);
void Array_MaskEQ(const MacroNode *a, MacroNode *result, float v);
// v where the element is NaN, else the element.
void Array_ZapNaN(const MacroNode *a, MacroNode *result, float v);
// v where the element is exactly 0 (either sign), else the element.
void Array_Recode(const MacroNode *a, MacroNode *result, float v);

// Moves by one place; the vacated edge line repeats its own values.
void Array_ShiftLeft(const MacroNode *a, MacroNode *result);
void Array_ShiftRight(const MacroNode *a, MacroNode *result);
void Array_ShiftUp(const MacroNode *a, MacroNode *result);
void Array_ShiftDown(const MacroNode *a, MacroNode *result);
// Row r of the result = row (r - n) mod rows. A negative n has rows added
// once; then 1 <= n <= rows - 1 is required, else status -117. n is the
// built-in's argument (truncated toward zero through the checked helper).
void Array_RotateRows(const MacroNode *a, MacroNode *result, float n);
void Array_RotateCols(const MacroNode *a, MacroNode *result, float n);
// Every column (columns == true) or row a copy of line k; k outside the
// array gives -117.
void Array_Duplicate(const MacroNode *a, MacroNode *result, float k, bool columns);
// Rows (or columns) in reverse order, the scale reversed with them.
void Array_Flip(const MacroNode *a, MacroNode *result, bool columns);
// Copies a into result (already a's shape) with b's values over the common
// top-left region.
void Array_TransferInto(const MacroNode *a, const MacroNode *b, MacroNode *result);
// Element from a where r + c is even, else from b.
void Array_Interleave(const MacroNode *a, const MacroNode *b, MacroNode *result);
// Every element of a row (columns == false) or column the line's float sum,
// or its average when `average` is set.
void Array_RowSums(const MacroNode *a, MacroNode *result, bool average);
void Array_ColumnSums(const MacroNode *a, MacroNode *result, bool average);
// Element (r, c) = row scale value r (rows == true) or column scale value c;
// the index where the array has no such scale.
void Array_ScaleValues(const MacroNode *a, MacroNode *result, bool rows);

// Makes `node` an owned array of cols x rows x layers unset values with
// index scales (a layer scale only for 2 layers or more) and no source.
// Returns 0; a dimension below 1 gives -100, an allocation failure -102;
// on failure the node becomes a number carrying the status.
int MacroNode_AllocArray(MacroNode *node, int cols, int rows, int layers);
// MacroNode_AllocArray, then every element = value.
int MacroNode_FillNew(MacroNode *node, int cols, int rows, int layers, float value);
// MacroNode_AllocArray, then uniform values 0 .. 1 (integers 0 .. 32767 over
// 32767), reseeded when the calendar second changes. -100 when the
// allocation fails.
int MacroNode_RandomNew(MacroNode *node, int cols, int rows, int layers);
// Copies the source's values into result (already its shape) and makes the
// row scale (which == 0) or column scale (which == 1) first + i * step with
// step = (last - first) / (n - 1) in float.
void MacroNode_SetScales(MacroNode *result, const MacroNode *source, float first, float last,
                         int which);
// result (allocated rows x cols) = the source transposed, scales exchanged.
void MacroNode_Transpose(const MacroNode *source, MacroNode *result);
// Allocates result with 2 * cols columns, each column scale value twice.
int MacroNode_AllocComplex(const MacroNode *source, MacroNode *result);
// Allocates result with cols / 2 columns from an interleaved source (its
// even column scale values); an odd column count gives -103.
int MacroNode_AllocFromComplex(const MacroNode *source, MacroNode *result);

// Interleaved complex arrays: columns 2k and 2k + 1 hold the real and the
// imaginary part of complex column k.
void Array_ComplexFromParts(const MacroNode *re, const MacroNode *im, MacroNode *result);
void Array_ComplexFromPolar(const MacroNode *amp, const MacroNode *phase, MacroNode *result);
void Array_RealPart(const MacroNode *z, MacroNode *result);
void Array_ImagPart(const MacroNode *z, MacroNode *result);
void Array_Amplitude(const MacroNode *z, MacroNode *result);
void Array_Phase(const MacroNode *z, MacroNode *result);

// A float argument of a built-in as an int: truncated toward zero,
// saturated, NaN as 0. Every conversion of a macro argument to a count or
// an index goes through here.
int Array_ArgToInt(float v);
