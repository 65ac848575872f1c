// Matrix: the small dense-matrix routines behind the kriging system. All
// matrices are row-major doubles, n x n unless told.
#pragma once

// LU decomposition in place (Crout's L and U with implicit row scaling and
// partial pivoting; on equal scaled pivots the later row wins; a zero pivot becomes
// 1e-40). index[n] receives the pivot rows, *parity +1 or -1. Returns 0, or
// -1 when a row's largest magnitude is below 1e-40 or storage fails.
int MAT_LUDecompose(double *a, int n, int *index, double *parity);

// Solves a x = b for b in place with a and index from MAT_LUDecompose
// (forward substitution skips the leading zeros of b).
void MAT_LUSolve(const double *a, int n, const int *index, double *b);

// result := matrix^-1 through one decomposition of a work copy and one
// solution per identity column; matrix is left untouched. Returns result,
// or null when the decomposition fails or storage cannot be had.
double *MAT_Invert(double *result, const double *matrix, int n);

// Sum of a[i] x b[i] for i < n.
double MAT_Dot(const double *a, const double *b, int n);

// out[rows] := matrix (rows x n) x vector[n]; nothing when a pointer is null.
void MAT_MulVec(double *out, const double *matrix, const double *vector, int rows, int n);
