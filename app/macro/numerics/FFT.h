// FFT: the complex FFTs of the macro language (fft, fftcols, fftrows) on
// interleaved complex arrays (columns 2k and 2k + 1 hold the real and the
// imaginary part of complex column k), with the half exchanges that put the
// zero frequency in the middle and the scale rewriting between spatial and
// frequency scales.
//
// The transform: forward X[k] = sum_j x[j] e^(+2 pi i j k / N) (positive
// exponent, no factor), inverse x[j] = (1 / N) sum_k X[k] e^(-2 pi i j k / N);
// in two dimensions along the rows, then along the columns, with 1 / (N M) on
// the inverse. It is the in-place radix-2 method: a bit-reversal permutation,
// then butterflies whose twiddle factors advance by the trigonometric
// recurrence from sin(theta / 2) and sin(theta) in double precision, each
// butterfly's two results stored as floats. The fast routines below give the
// same bits as FFT_Reference1D applied line by line (the tests hold them to
// it): the twiddles of a stage are computed once by the same recurrence, and
// the butterflies of many lines run side by side.
#pragma once

#include <cstdint>

struct MacroNode;

// Directions.
enum { FFT_FORWARD = 1, FFT_INVERSE = -1 };

// The plain line-by-line transform of n complex values (n a power of two)
// spaced `stride` complex values apart, in place; the inverse includes its
// 1 / n. The reference of the fast routines.
void FFT_Reference1D(float *values, int n, int64_t stride, int direction);

// In-place 2-D transform of the rows x n complex values (n complex columns,
// rows and n powers of two). Returns 0, or -102 when its work storage
// cannot be had.
int FFT_MultiDim(float *values, int n, int rows, int direction);

// The built-ins' workers: z is the interleaved complex argument, s the
// direction argument; the result (already z's shape and scales) is written
// and its scales rewritten. A size the transform cannot take gives -113.
void FFT_Full(const MacroNode *z, float s, MacroNode *result);     // fft
void FFT_Columns(const MacroNode *z, float s, MacroNode *result);  // fftcols
void FFT_Rows(const MacroNode *z, float s, MacroNode *result);     // fftrows

// Exchanges the left and right halves of every row of a fcols x rows float
// array, then the top and bottom halves of the rows.
void FFT_SwapHalves(float *values, int fcols, int rows);

// Scale rewriting (fcols float columns, so fcols / 2 complex columns). A
// null scale is left alone.
void FFT_FrequencyScales(float *colscale, float *rowscale, int fcols, int rows);
void FFT_SpatialScales(float *colscale, float *rowscale, int fcols, int rows);
