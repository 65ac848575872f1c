// Smooth: repeated 3 x 3 means of a matrix (the smooth built-in and the
// Smooth Data command). Each pass gives out(r, c) = (1/9) sum of
// in(clamp(r + dr), clamp(c + dc)) over dr, dc in -1 .. 1 with the indexes
// clamped to the matrix, so an edge cell counts its own row or column twice;
// sums are in float. NaN is not treated apart: a pass spreads it to every
// cell whose neighbourhood holds it.
#pragma once

#include <cstdint>

struct MacroNode;

// Smooths src (rows x columns) into dst with `passes` passes (above 255:
// 255) under a cancellable progress scope "Smoothing data...". *min and
// *max get the range of the last pass (a NaN result replaces the maximum
// and the next value replaces it). Returns 1 done; 0 for a null argument,
// short memory (reported as message 65295 only when `report` is set) or a
// user cancel.
int do_data_smoothing(const float *src, float *dst, int rows, int columns, int passes, int report,
                      float *min, float *max);

// The smooth(array, passes) worker: passes <= 0 become 1, above 255 become
// 255; the result has the source's shape. Returns do_data_smoothing's answer
// (0 leaves status -101 on a cancel, -102 on short memory).
int MAC_Smooth(const MacroNode *source, MacroNode *result, float passes);
