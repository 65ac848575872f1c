// Resample: new, evenly spaced scales and the 1-D interpolation kernels
// behind resamplerows, resamplecols and the Resample Data command.
//
// A kernel maps one line of a matrix (n old points (x[k], y[k]) at a given
// stride, x strictly increasing or decreasing) onto m new scale values:
// linear, quadratic (the exact parabola through three consecutive points)
// or cubic (the exact cubic through four, solved in a normalised coordinate
// in double without pivoting). For each new value the kernel walks forward
// from the window of the previous one; a value beyond the last old point
// uses the last window. The kernel is lowered when there are too few old
// points: cubic below 4 becomes quadratic, any below 3 linear.
#pragma once

#include <cstdint>

struct MacroNode;

// Interpolation types (resample_type).
enum { RSM_TYPE_LINEAR = 0, RSM_TYPE_QUADRATIC = 1, RSM_TYPE_CUBIC = 2 };

// The type used for `type` with n old points.
int RSM_Lowered(int type, int n);

// New evenly spaced scale of m values from the ends of old[0 .. n - 1]:
// in value, or with `logarithmic` in logarithm (both ends must be above 0).
// m == 1 gives the midpoint (in value, even with the flag) when `midpoint`
// is set. Returns 0, or -1 when the logarithm cannot be taken.
int RSM_NewScale(const float *old, int n, float *out, int m, int logarithmic, int midpoint);

// The kernels: y values at ystride, results written at ostride. RSM_Linear
// with one old point writes that value everywhere and rewrites newx as
// x[0], x[0] + 1, ....
void RSM_Linear(const float *x, const float *y, int64_t ystride, int n, float *newx, float *out,
                int64_t ostride, int m);
void RSM_LinearInRow(const float *x, const float *y, int n, const float *newx, float *out, int m);
void RSM_LinearInColumn(const float *x, const float *y, int64_t stride, int n, const float *newx,
                        float *out, int64_t ostride, int m);
void RSM_Quadratic(const float *x, const float *y, int64_t ystride, int n, const float *newx,
                   float *out, int64_t ostride, int m);
void RSM_Cubic(const float *x, const float *y, int64_t ystride, int n, const float *newx,
               float *out, int64_t ostride, int m);
// Solves a 3 x 3 system a x = b by Gaussian elimination without pivoting
// (a is changed). Returns 0, or -1 on a zero pivot.
int RSM_Solve3(double a[3][3], double b[3], double x[3]);

// The resamplerows / resamplecols workers: the result gets n rows (or
// columns) and the source's other extent. Returns 1 with the result filled;
// 1 with status -120 when the scale along the direction is not strictly
// monotonic; -1 when values or scales are missing or the logarithmic scale
// cannot be made (the built-in then shows -103).
int MAC_ResampleRows(const MacroNode *source, MacroNode *result, float n);
int MAC_ResampleCols(const MacroNode *source, MacroNode *result, float n);

// True when scale[0 .. n - 1] is strictly increasing or strictly
// decreasing (one value counts as monotonic).
bool RSM_ScaleMonotonic(const float *scale, int n);
