// ArrayStats: the whole-array statistics of the macro language (max, min,
// sum, mean, sdev, colsdev and rowsdev) and the value histogram behind
// frequency.
//
// The running-value rules of max and min are the language's own and are
// kept as they always were, NaN quirks included: max starts from the last
// element and takes each earlier element that is greater, so NaN elements
// are passed over unless the last element is NaN (max of 1, 3, NaN is NaN);
// min starts from the last element and takes each earlier element unless it
// is greater than or equal to the running value, so a NaN is taken and the
// next element then replaces it whatever its size (min of 5, NaN, 7, 9 is 7).
#pragma once

#include <cstdint>

struct MacroNode;

// A null array or no elements gives 0 for each of these.
float Array_Max(const MacroNode *a);
float Array_Min(const MacroNode *a);
// Sum in double, returned as float; mean = sum / count.
float Array_Sum(const MacroNode *a);
float Array_Mean(const MacroNode *a);
// Sample standard deviation sqrt((sum x^2 - (sum x)^2 / n) / (n - 1)), sums
// in double (one element gives NaN).
float Array_Sdev(const MacroNode *a);
// Sample standard deviation of the steps of a scale of n values about their
// mean step. Returns 0 with *status -100 when n <= 2.
float Array_StepSdev(const float *scale, int n, int *status);
// The histogram of a's values in `bins` bins (the built-in's argument,
// truncated toward zero; below 1 gives -103): result becomes bins x 1
// counts with the bin centres as its column scale and a row scale of 0.
void Array_Frequency(const MacroNode *a, MacroNode *result, float bins);
