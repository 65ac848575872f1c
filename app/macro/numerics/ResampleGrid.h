// ResampleGrid: the Resample Data command's computation: a matrix resampled
// onto new row and column scales (evenly spaced in value, or in logarithm)
// in two separable passes, first along the columns into an intermediate of
// source rows x new columns, then along the rows.
#pragma once

struct ResampleGridResult {
    int status;       // RSG_OK, RSG_BAD_LOG or RSG_NO_MEMORY
    float min, max;   // range of the new values (both the first value to start)
};

enum { RSG_OK = 0, RSG_BAD_LOG = -1, RSG_NO_MEMORY = -2 };

// Resamples src (rows x cols, row-major, with its row and column scales)
// into dst (new_rows x new_cols) and the new scales new_rowscale[new_rows]
// and new_colscale[new_cols]. `type` is resample_type (lowered per
// direction by its old point count); log_rows / log_cols make that scale
// evenly spaced in logarithm (both of its old ends must be above 0). A new
// size of 1 takes the first old scale value (no step to divide by). `tick`, when given, is
// called after every line (a busy tick).
ResampleGridResult RSG_Resample(const float *src, int rows, int cols, const float *rowscale, const float *colscale,
                                int new_rows, int new_cols, int type, int log_rows, int log_cols, float *dst,
                                float *new_rowscale, float *new_colscale, void (*tick)(void));
