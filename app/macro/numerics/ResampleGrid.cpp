/*
 * Resamples the matrix in two passes through a temporary buffer, so the kernels only ever see
 * one-dimensional lines. The new scales come first because both passes interpolate onto them. Rows
 * of src go to mid at stride 1, then columns of mid go to dst at stride new_cols. The range is
 * taken from the finished dst.
 */
#include "macro/numerics/ResampleGrid.h"

#include <cstdint>
#include <cstdlib>

#include "macro/numerics/Resample.h"

namespace {

// One line of n old points (y at ystride) onto the m new scale values (out
// at ostride) by the kernel for type.
void line(int type, const float *x, const float *y, int64_t ystride, int n, float *newx, float *out,
          int64_t ostride, int m)
{
    switch (RSM_Lowered(type, n)) {
    case RSM_TYPE_QUADRATIC: RSM_Quadratic(x, y, ystride, n, newx, out, ostride, m); break;
    case RSM_TYPE_CUBIC: RSM_Cubic(x, y, ystride, n, newx, out, ostride, m); break;
    default: RSM_Linear(x, y, ystride, n, newx, out, ostride, m); break;
    }
}

} // namespace

ResampleGridResult RSG_Resample(const float *src, int rows, int cols, const float *rowscale, const float *colscale,
                                int new_rows, int new_cols, int type, int log_rows, int log_cols, float *dst,
                                float *new_rowscale, float *new_colscale, void (*tick)(void))
{
    ResampleGridResult r = {RSG_OK, 0.0f, 0.0f};
    // A refused scale returns before dst is touched or memory is taken, though new_rowscale may
    // already be written when the column scale is the one refused.
    if (RSM_NewScale(rowscale, rows, new_rowscale, new_rows, log_rows, 0) != 0 ||
        RSM_NewScale(colscale, cols, new_colscale, new_cols, log_cols, 0) != 0) {
        r.status = RSG_BAD_LOG;
        return r;
    }
    float *mid = static_cast<float *>(std::malloc(sizeof(float) * static_cast<size_t>(rows) * new_cols));
    if (!mid) {
        r.status = RSG_NO_MEMORY;
        return r;
    }
    for (int i = 0; i < rows; ++i) {
        line(type, colscale, src + static_cast<int64_t>(i) * cols, 1, cols, new_colscale,
             mid + static_cast<int64_t>(i) * new_cols, 1, new_cols);
        if (tick)
            tick();
    }
    for (int j = 0; j < new_cols; ++j) {
        // Both mid and dst are new_cols wide, hence one stride: with new_cols 4, column 1 reads
        // mid[1], mid[5], mid[9].
        line(type, rowscale, mid + j, new_cols, rows, new_rowscale, dst + j, new_cols, new_rows);
        if (tick)
            tick();
    }
    std::free(mid);
    const int64_t n = static_cast<int64_t>(new_rows) * new_cols;
    r.min = r.max = dst[0];
    for (int64_t i = 1; i < n; ++i) {
        const float v = dst[i];
        if (v > r.max)
            r.max = v;
        if (!(r.min <= v))
            r.min = v;
    }
    return r;
}
