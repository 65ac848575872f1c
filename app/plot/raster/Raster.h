// Raster: the pixels of the raster image and the interpolated image.
//
// Both fills sample the dataset once per pixel row and pixel column: pixel
// row h stands at y = first y extent + h x dy (the top edge of the pixel
// row), and a cursor walks the row scale once, giving each pixel row the
// scale index k below it and the weight of row k, (s[k+1] - y) / (s[k+1] -
// s[k]); columns likewise. The raster image takes the nearest cell (row k
// when its weight is above 0.5, else k + 1: an exact tie takes the second
// cell); the interpolated image blends the four cells bilinearly with the
// weights clamped to 0..1. Values become colour indexes through the
// window's colour scaling; the buffer holds rows bottom-up (stride (w + 3)
// & ~3), so the first dataset row is at the top of the picture whatever
// the scale direction.
#pragma once
#include <cstdint>

struct Plan;

// The sampling of one side: for each of pixels positions the scale index
// k (0 .. count - 2, 0 for a single value) and the weight of cell k. A
// single value, or equal neighbouring values, gives weight 1 (the cell
// itself). index and weight hold pixels entries.
void Raster_SampleAxis(const float *scale, int count, float first_extent, float last_extent, int pixels,
                       int *index, float *weight);
// The nearest-cell fill of a width x height buffer (rows bottom-up, stride
// (width + 3) & ~3) through plan's colour scaling from the dataset.
// Returns 1, 0 when the work arrays cannot be allocated (message 65295).
int Raster_FillNearest(const Plan *plan, uint8_t *pixels, int width, int height);
// The bilinear fill of the same buffer; a missing value among the four
// cells gives the missing-value colour.
int Raster_FillInterpolated(const Plan *plan, uint8_t *pixels, int width, int height);

// Brings the window's pixel buffer up to date ("Computing raster image"):
// a window flagged for a new bitmap is re-placed and re-sized (clamped,
// not stored) and its buffer reallocated, then flagged for recompute and
// new scroll ranges; a window not flagged for recompute keeps its buffer.
// 1 when the buffer is valid, 0 on failure (the reason was shown).
int Image_Fill(Plan *plan);
// The same for the interpolated image ("Computing interpolated image").
int Interp_Fill(Plan *plan);
