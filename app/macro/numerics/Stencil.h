// Stencil: the neighbourhood workers of the macro language on an array and
// its scales: first and second derivatives along x or y on uneven scales
// (ddx, ddy, d2dx, d2dy), the 5-point and 9-point Laplacians (lap, lap5,
// lap9), a 3 x 3 correlation kernel (kernel) and the stream function of a
// velocity field (streamfunction).
//
// Derivatives are the three-point formulas on uneven spacing, written as
// weights per scale point: with h- = s[i] - s[i-1] and h+ = s[i+1] - s[i],
// result = ((f+ - f) + (f - f-) B[i]) A[i], where for the first derivative
// A = t / (s[i+1] - s[i-1]), B = 1 / t^2 with t = h- / h+, and for the
// second A = 2 / ((s[i+1] - s[i-1]) h+), B = -h+ / h-. The weights are in
// double; equal neighbouring scale values give infinities or NaN, as they
// always have. The outer lines are not computed: they copy their inner
// neighbours.
#pragma once

#include <cstdint>

struct MacroNode;

// Weights A and B (n each) of the first or second derivative along a scale
// of n values; the end points get 0.
void Array_FirstDerivWeights(const float *scale, double *a, double *b, int n);
void Array_SecondDerivWeights(const float *scale, double *a, double *b, int n);
// Applies the weights along x (per column) or y (per row) and copies the
// outer columns or rows from their neighbours.
void Array_StencilAlongX(const float *src, float *dst, int cols, int rows, const double *a,
                         const double *b);
void Array_StencilAlongY(const float *src, float *dst, int cols, int rows, const double *a,
                         const double *b);
// wx (L + R) + wy (U + D) - 2 (wx + wy) C at the inner elements; border
// copied (edge columns of inner rows from columns 1 and cols - 2, then rows
// 0 and rows - 1 from rows 1 and rows - 2).
void Array_Laplacian5(const float *src, float *dst, int cols, int64_t count, double wx, double wy);
// w (diagonals + 2 edges - 12 C) at the inner elements; border as above.
void Array_Laplacian9(const float *src, float *dst, int cols, int64_t count, double w);
// sum k[(dr+1)*3 + (dc+1)] a(r+dr, c+dc) at the inner elements (not
// mirrored: the kernel's first row weighs the row above); border as above.
void Array_Kernel3x3(const float *src, float *dst, int cols, int64_t count, const double k[9]);
// psi with d(psi)/dy = u and d(psi)/dx = -v, 0 at the centre element, as the
// mean of two path integrals (along the centre row then every column, and
// along the centre column then every row). Returns 0, or -1 after setting
// the result's status (-103 without data or scales, -102 out of memory).
int Array_StreamFunction(const MacroNode *u, const MacroNode *v, MacroNode *result);

// The built-ins' workers on a D result shaped like a (statuses on the
// result: -100 too few points, -102 out of memory).
void Stencil_Derivative(const MacroNode *a, MacroNode *result, bool along_x, bool second);
void Stencil_Laplacian(const MacroNode *a, MacroNode *result, bool nine_point);
void Stencil_Kernel(const MacroNode *a, const MacroNode *kernel, MacroNode *result);
