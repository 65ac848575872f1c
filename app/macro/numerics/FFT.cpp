#include "macro/numerics/FFT.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "macro/numerics/ArrayMath.h"

namespace {

const double TWO_PI = 6.28318530717958647692;

// The twiddle factors of every butterfly group of one stage of an n-point
// transform, by the recurrence: stage `half` (1, 2, 4, ...) has `half`
// factors w_m, m = 0 .. half - 1.
void stage_twiddles(int half, int direction, double *wr_out, double *wi_out)
{
    const double theta = direction * (TWO_PI / (2.0 * half));
    const double wtemp0 = std::sin(0.5 * theta);
    const double wpr = -2.0 * wtemp0 * wtemp0;
    const double wpi = std::sin(theta);
    double wr = 1.0, wi = 0.0;
    for (int m = 0; m < half; ++m) {
        wr_out[m] = wr;
        wi_out[m] = wi;
        const double wtemp = wr;
        wr = wtemp * wpr - wi * wpi + wr;
        wi = wi * wpr + wtemp * wpi + wi;
    }
}

// One butterfly: the pair (a, b) of complex values with twiddle w. The
// product is formed in double, each result rounded to float when stored.
inline void butterfly(float *a, float *b, double wr, double wi)
{
    const double tr = wr * b[0] - wi * b[1];
    const double ti = wr * b[1] + wi * b[0];
    b[0] = static_cast<float>(a[0] - tr);
    b[1] = static_cast<float>(a[1] - ti);
    a[0] = static_cast<float>(a[0] + tr);
    a[1] = static_cast<float>(a[1] + ti);
}

int bit_reverse(int i, int bits)
{
    int r = 0;
    for (int b = 0; b < bits; ++b, i >>= 1)
        r = (r << 1) | (i & 1);
    return r;
}

int log2_of(int n)
{
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// The 1 / count of an inverse transform, applied to every value.
void scale_values(float *values, int64_t count, double factor)
{
    for (int64_t i = 0; i < count; ++i)
        values[i] = static_cast<float>(values[i] * factor);
}

// Transforms `lines` sequences at once along a direction where element k of
// line l sits at row k of a lines-wide block: values[k * pitch + 2 * l].
// Every butterfly of a stage touches whole rows of the block, so the inner
// loop runs over contiguous memory across the lines.
// Built for AVX2 as well where the processor has it: the same IEEE double
// operations lane by lane (no fused multiply-add), so the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void transform_block(float *values, int n, int lines, int64_t pitch, int direction,
                     std::vector<double> &wr, std::vector<double> &wi)
{
    const int bits = log2_of(n);
    const size_t row_bytes = static_cast<size_t>(lines) * 2 * sizeof(float);
    std::vector<float> tmp(static_cast<size_t>(lines) * 2);
    for (int k = 0; k < n; ++k) {
        const int j = bit_reverse(k, bits);
        if (j > k) {
            float *a = values + k * pitch, *b = values + j * pitch;
            std::memcpy(tmp.data(), a, row_bytes);
            std::memcpy(a, b, row_bytes);
            std::memcpy(b, tmp.data(), row_bytes);
        }
    }
    for (int half = 1; half < n; half *= 2) {
        stage_twiddles(half, direction, wr.data(), wi.data());
        for (int m = 0; m < half; ++m) {
            const double c = wr[m], s = wi[m];
            for (int i = m; i < n; i += 2 * half) {
                float *__restrict a = values + i * pitch;
                float *__restrict b = values + (i + half) * pitch;
                for (int l = 0; l < 2 * lines; l += 2) {
                    const double tr = c * b[l] - s * b[l + 1];
                    const double ti = c * b[l + 1] + s * b[l];
                    const float ar = a[l], ai = a[l + 1];
                    b[l] = static_cast<float>(ar - tr);
                    b[l + 1] = static_cast<float>(ai - ti);
                    a[l] = static_cast<float>(ar + tr);
                    a[l + 1] = static_cast<float>(ai + ti);
                }
            }
        }
    }
}

// Transposes a rows x cols block of complex values (src pitch spitch
// complex values) into dst (pitch dpitch).
void transpose_complex(const float *src, int64_t spitch, float *dst, int64_t dpitch, int rows, int cols)
{
    const int T = 32;
    for (int r0 = 0; r0 < rows; r0 += T)
        for (int c0 = 0; c0 < cols; c0 += T)
            for (int r = r0; r < r0 + T && r < rows; ++r)
                for (int c = c0; c < c0 + T && c < cols; ++c) {
                    dst[2 * (c * dpitch + r)] = src[2 * (r * spitch + c)];
                    dst[2 * (c * dpitch + r) + 1] = src[2 * (r * spitch + c) + 1];
                }
}

// The 1-D transforms of every row (n complex values each) of a rows-row
// array: groups of rows are transposed into a block whose butterflies run
// across the rows, then transposed back.
int transform_rows(float *values, int n, int rows, int direction)
{
    const int group = 16;
    std::vector<float> block;
    std::vector<double> wr, wi;
    try {
        block.resize(static_cast<size_t>(n) * group * 2);
        wr.resize(static_cast<size_t>(n));
        wi.resize(static_cast<size_t>(n));
    } catch (...) {
        return MS_NO_MEMORY;
    }
    for (int r0 = 0; r0 < rows; r0 += group) {
        const int g = rows - r0 < group ? rows - r0 : group;
        float *rowp = values + static_cast<int64_t>(r0) * n * 2;
        transpose_complex(rowp, n, block.data(), g, g, n);
        transform_block(block.data(), n, g, static_cast<int64_t>(g) * 2, direction, wr, wi);
        transpose_complex(block.data(), g, rowp, n, n, g);
    }
    return 0;
}

// The 1-D transforms of every complex column of a rows x n array.
int transform_columns(float *values, int n, int rows, int direction)
{
    std::vector<double> wr, wi;
    try {
        wr.resize(static_cast<size_t>(rows));
        wi.resize(static_cast<size_t>(rows));
    } catch (...) {
        return MS_NO_MEMORY;
    }
    // Column strips narrow enough that a strip's rows stay in cache.
    const int strip = 64;
    if (n <= strip) {
        transform_block(values, rows, n, static_cast<int64_t>(n) * 2, direction, wr, wi);
        return 0;
    }
    for (int c0 = 0; c0 < n; c0 += strip) {
        const int w = n - c0 < strip ? n - c0 : strip;
        transform_block(values + 2 * c0, rows, w, static_cast<int64_t>(n) * 2, direction, wr, wi);
    }
    return 0;
}

void swap_column_halves(float *values, int fcols, int rows)
{
    const int half = fcols / 2;
    for (int r = 0; r < rows; ++r) {
        float *row = values + static_cast<int64_t>(r) * fcols;
        for (int c = 0; c < half; ++c) {
            const float t = row[c];
            row[c] = row[c + half];
            row[c + half] = t;
        }
    }
}

void swap_row_halves(float *values, int fcols, int rows)
{
    const int half = rows / 2;
    for (int r = 0; r < half; ++r) {
        float *a = values + static_cast<int64_t>(r) * fcols;
        float *b = values + static_cast<int64_t>(r + half) * fcols;
        for (int c = 0; c < fcols; ++c) {
            const float t = a[c];
            a[c] = b[c];
            b[c] = t;
        }
    }
}

void column_frequency(float *x, int fcols)
{
    if (!x || fcols < 2)
        return;
    const int n = fcols / 2;
    double step = fcols >= 4 ? static_cast<double>(x[2]) - x[0] : 0.0;
    if (step == 0.0)
        step = 1.0;
    for (int k = 0; k < n; ++k)
        x[2 * k] = x[2 * k + 1] = static_cast<float>((k - n / 2) / (n * step));
}

void row_frequency(float *y, int rows)
{
    if (!y || rows < 1)
        return;
    double step = rows >= 2 ? static_cast<double>(y[1]) - y[0] : 0.0;
    if (step == 0.0)
        step = 1.0;
    for (int r = 0; r < rows; ++r)
        y[r] = static_cast<float>((r - rows / 2) / (rows * step));
}

void column_spatial(float *x, int fcols)
{
    if (!x || fcols < 2)
        return;
    const int n = fcols / 2;
    const double d = fcols >= 4 ? static_cast<double>(x[2]) - x[0] : 0.0;
    const float spacing = d == 0.0 ? 0.1f : static_cast<float>(1.0 / (d * n));
    float v = 0.0f;
    for (int k = 0; k < n; ++k) {
        x[2 * k] = x[2 * k + 1] = v;
        v += spacing;
    }
}

void row_spatial(float *y, int rows)
{
    if (!y || rows < 1)
        return;
    const double d = rows >= 2 ? static_cast<double>(y[1]) - y[0] : 0.0;
    const float spacing = d == 0.0 ? 0.1f : static_cast<float>(1.0 / (d * rows));
    y[0] = 0.0f;
    for (int r = 1; r < rows; ++r)
        y[r] = y[r - 1] + spacing;
}

// Copies z's values into the result, which the dispatcher shaped like z.
bool take_values(const MacroNode *z, MacroNode *result)
{
    if (!z || !z->data || !result || !result->data || MacroNode_Count(result) < MacroNode_Count(z))
        return false;
    std::memcpy(result->data, z->data, static_cast<size_t>(MacroNode_Count(z)) * sizeof(float));
    return true;
}

} // namespace

void FFT_Reference1D(float *values, int n, int64_t stride, int direction)
{
    const int bits = log2_of(n);
    for (int k = 0; k < n; ++k) {
        const int j = bit_reverse(k, bits);
        if (j > k)
            for (int p = 0; p < 2; ++p) {
                const float t = values[2 * k * stride + p];
                values[2 * k * stride + p] = values[2 * j * stride + p];
                values[2 * j * stride + p] = t;
            }
    }
    for (int half = 1; half < n; half *= 2) {
        const double theta = direction * (TWO_PI / (2.0 * half));
        const double wtemp0 = std::sin(0.5 * theta);
        const double wpr = -2.0 * wtemp0 * wtemp0;
        const double wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        for (int m = 0; m < half; ++m) {
            for (int i = m; i < n; i += 2 * half)
                butterfly(values + 2 * i * stride, values + 2 * (i + half) * stride, wr, wi);
            const double wtemp = wr;
            wr = wtemp * wpr - wi * wpi + wr;
            wi = wi * wpr + wtemp * wpi + wi;
        }
    }
    if (direction < 0)
        for (int k = 0; k < n; ++k) {
            values[2 * k * stride] = static_cast<float>(values[2 * k * stride] * (1.0 / n));
            values[2 * k * stride + 1] = static_cast<float>(values[2 * k * stride + 1] * (1.0 / n));
        }
}

int FFT_MultiDim(float *values, int n, int rows, int direction)
{
    // The inverse's factors come where the line-by-line reference applies
    // them: 1 / n after each row's transform, 1 / rows after each column's.
    const int64_t count = static_cast<int64_t>(n) * rows * 2;
    int status = transform_rows(values, n, rows, direction);
    if (status == 0 && direction < 0)
        scale_values(values, count, 1.0 / n);
    if (status == 0)
        status = transform_columns(values, n, rows, direction);
    if (status == 0 && direction < 0)
        scale_values(values, count, 1.0 / rows);
    return status;
}

void FFT_SwapHalves(float *values, int fcols, int rows)
{
    if (!values)
        return;
    swap_column_halves(values, fcols, rows);
    swap_row_halves(values, fcols, rows);
}

void FFT_FrequencyScales(float *colscale, float *rowscale, int fcols, int rows)
{
    column_frequency(colscale, fcols);
    row_frequency(rowscale, rows);
}

void FFT_SpatialScales(float *colscale, float *rowscale, int fcols, int rows)
{
    column_spatial(colscale, fcols);
    row_spatial(rowscale, rows);
}

void FFT_Full(const MacroNode *z, float s, MacroNode *result)
{
    if (!z || z->cols % 2 != 0 || !Math_IsPowerOfTwo(z->cols / 2) || !Math_IsPowerOfTwo(z->rows)) {
        result->status = MS_FFT_SIZE;
        return;
    }
    if (!take_values(z, result))
        return;
    const int n = z->cols / 2, rows = z->rows;
    // The direction is not truncated here: -0.5 runs the inverse.
    if (s >= 0) {
        result->status = FFT_MultiDim(result->data, n, rows, FFT_FORWARD);
        FFT_SwapHalves(result->data, z->cols, rows);
        FFT_FrequencyScales(result->colscale, result->rowscale, z->cols, rows);
    } else {
        FFT_SpatialScales(result->colscale, result->rowscale, z->cols, rows);
        FFT_SwapHalves(result->data, z->cols, rows);
        result->status = FFT_MultiDim(result->data, n, rows, FFT_INVERSE);
    }
}

void FFT_Columns(const MacroNode *z, float s, MacroNode *result)
{
    if (!z || z->cols % 2 != 0 || z->cols < 2 || !Math_IsPowerOfTwo(z->rows)) {
        result->status = MS_FFT_SIZE;
        return;
    }
    if (!take_values(z, result))
        return;
    const int n = z->cols / 2, rows = z->rows;
    int status;
    if (Array_ArgToInt(s) >= 0) {
        status = transform_columns(result->data, n, rows, FFT_FORWARD);
        swap_row_halves(result->data, z->cols, rows);
        row_frequency(result->rowscale, rows);
    } else {
        swap_row_halves(result->data, z->cols, rows);
        row_spatial(result->rowscale, rows);
        status = transform_columns(result->data, n, rows, FFT_INVERSE);
        if (status == 0)
            scale_values(result->data, static_cast<int64_t>(z->cols) * rows, 1.0 / rows);
    }
    result->status = status;
}

void FFT_Rows(const MacroNode *z, float s, MacroNode *result)
{
    if (!z || z->cols % 2 != 0 || !Math_IsPowerOfTwo(z->cols / 2)) {
        result->status = MS_FFT_SIZE;
        return;
    }
    if (!take_values(z, result))
        return;
    const int n = z->cols / 2, rows = z->rows;
    int status;
    if (Array_ArgToInt(s) >= 0) {
        status = transform_rows(result->data, n, rows, FFT_FORWARD);
        swap_column_halves(result->data, z->cols, rows);
        column_frequency(result->colscale, z->cols);
    } else {
        swap_column_halves(result->data, z->cols, rows);
        column_spatial(result->colscale, z->cols);
        status = transform_rows(result->data, n, rows, FFT_INVERSE);
        if (status == 0)
            scale_values(result->data, static_cast<int64_t>(z->cols) * rows, 1.0 / n);
    }
    result->status = status;
}
