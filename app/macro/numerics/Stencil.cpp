/*
 * Computes derivatives, Laplacians, 3 x 3 correlations and a stream function on row-major float
 * matrices. The Stencil_ entry points check shapes and scales, turn the scales into weights and
 * hand plain arrays to the Array_ loops, which check nothing themselves. Those loops compute inner
 * elements in double, round to float and then fill the outer lines by copying. Source and
 * destination must be separate arrays, since neighbours are still read after an element has been
 * written. The stream function instead integrates outward from the centre element and does its own
 * checks.
 */
#include "macro/numerics/Stencil.h"

#include <cstring>
#include <vector>

#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"

namespace {

// The border rule of the Laplacians and the kernel: the first and last
// columns of the inner rows copy their inner neighbours, then the first and
// last rows copy theirs (corners included).
void copy_border(float *dst, int cols, int rows)
{
    for (int r = 1; r + 1 < rows; ++r) {
        float *row = dst + static_cast<int64_t>(r) * cols;
        row[0] = row[1];
        row[cols - 1] = row[cols - 2];
    }
    const size_t bytes = static_cast<size_t>(cols) * sizeof(float);
    // Row 1 already has its edge columns filled, so the corner dst[0] ends up with the value of
    // element (1, 1). Copying the rows first would leave the corners with whatever dst held
    // before.
    std::memcpy(dst, dst + cols, bytes);
    std::memcpy(dst + static_cast<int64_t>(rows - 1) * cols, dst + static_cast<int64_t>(rows - 2) * cols, bytes);
}

// A result larger than the source passes, as the workers write with the source's shape from the
// start of the result's data. On false the callers return without setting a status.
bool has_data(const MacroNode *a, const MacroNode *result)
{
    return a && a->data && result && result->data && MacroNode_Count(result) >= MacroNode_Count(a);
}

} // namespace

void Array_FirstDerivWeights(const float *s, double *a, double *b, int n)
{
    // The stencil loops skip the end points, so these zeros just keep the arrays defined. n must
    // be at least 1 here.
    a[0] = b[0] = a[n - 1] = b[n - 1] = 0.0;
    for (int i = 1; i + 1 < n; ++i) {
        const double hm = static_cast<double>(s[i]) - s[i - 1];
        const double hp = static_cast<double>(s[i + 1]) - s[i];
        // For s = 0, 1, 3 the middle point has t = 0.5, A = 0.5 / 3 = 1/6 and B = 4. With f = s
        // squared (0, 1, 9) the stencil gives (8 + 1 * 4) / 6 = 2, the exact slope at 1.
        const double t = hm / hp;
        a[i] = t / (static_cast<double>(s[i + 1]) - s[i - 1]);
        b[i] = 1.0 / (t * t);
    }
}

void Array_SecondDerivWeights(const float *s, double *a, double *b, int n)
{
    a[0] = b[0] = a[n - 1] = b[n - 1] = 0.0;
    for (int i = 1; i + 1 < n; ++i) {
        const double hm = static_cast<double>(s[i]) - s[i - 1];
        const double hp = static_cast<double>(s[i + 1]) - s[i];
        // For s = 0, 1, 3 the middle point has A = 2 / (3 * 2) = 1/3 and B = -2. With f = 0, 1, 9
        // the stencil gives (8 - 2) / 3 = 2, the second derivative of s squared.
        a[i] = 2.0 / ((static_cast<double>(s[i + 1]) - s[i - 1]) * hp);
        b[i] = -hp / hm;
    }
}

void Array_StencilAlongX(const float *src, float *dst, int cols, int rows, const double *a,
                         const double *b)
{
    for (int r = 0; r < rows; ++r) {
        const float *f = src + static_cast<int64_t>(r) * cols;
        float *d = dst + static_cast<int64_t>(r) * cols;
        for (int c = 1; c + 1 < cols; ++c) {
            const double fm = f[c - 1], f0 = f[c], fp = f[c + 1];
            d[c] = static_cast<float>(((fp - f0) + (f0 - fm) * b[c]) * a[c]);
        }
        // This needs at least 3 columns: with fewer, no inner element has been computed to copy
        // from. Stencil_Derivative refuses such input beforehand.
        d[0] = d[1];
        d[cols - 1] = d[cols - 2];
    }
}

void Array_StencilAlongY(const float *src, float *dst, int cols, int rows, const double *a,
                         const double *b)
{
    for (int r = 1; r + 1 < rows; ++r) {
        const float *fm = src + static_cast<int64_t>(r - 1) * cols;
        const float *f0 = src + static_cast<int64_t>(r) * cols;
        const float *fp = src + static_cast<int64_t>(r + 1) * cols;
        float *d = dst + static_cast<int64_t>(r) * cols;
        // Here the weights belong to the row, so a whole row shares a[r] and b[r] and the matrix
        // is walked in memory order.
        for (int c = 0; c < cols; ++c) {
            const double m = fm[c], z = f0[c], p = fp[c];
            d[c] = static_cast<float>(((p - z) + (z - m) * b[r]) * a[r]);
        }
    }
    const size_t bytes = static_cast<size_t>(cols) * sizeof(float);
    std::memcpy(dst, dst + cols, bytes);
    std::memcpy(dst + static_cast<int64_t>(rows - 1) * cols, dst + static_cast<int64_t>(rows - 2) * cols, bytes);
}

void Array_Laplacian5(const float *src, float *dst, int cols, int64_t count, double wx, double wy)
{
    // The row count is derived, so cols must not be 0 and count should be a whole number of rows;
    // a remainder is dropped.
    const int rows = static_cast<int>(count / cols);
    for (int r = 1; r + 1 < rows; ++r)
        for (int c = 1; c + 1 < cols; ++c) {
            const int64_t i = static_cast<int64_t>(r) * cols + c;
            dst[i] = static_cast<float>(wx * (static_cast<double>(src[i - 1]) + src[i + 1]) +
                                        wy * (static_cast<double>(src[i - cols]) + src[i + cols]) -
                                        2.0 * (wx + wy) * src[i]);
        }
    copy_border(dst, cols, rows);
}

void Array_Laplacian9(const float *src, float *dst, int cols, int64_t count, double w)
{
    const int rows = static_cast<int>(count / cols);
    for (int r = 1; r + 1 < rows; ++r)
        for (int c = 1; c + 1 < cols; ++c) {
            const int64_t i = static_cast<int64_t>(r) * cols + c;
            const double diag = static_cast<double>(src[i - cols - 1]) + src[i - cols + 1] +
                                src[i + cols - 1] + src[i + cols + 1];
            const double edge = static_cast<double>(src[i - 1]) + src[i + 1] + src[i - cols] + src[i + cols];
            // The weights sum to zero (4 + 2 * 4 - 12), so a constant matrix gives 0. For x
            // squared plus y squared at spacing 1, w is 0.25 and the centre gets 0.25 * (8 + 2 * 4
            // - 0) = 4.
            dst[i] = static_cast<float>(w * (diag + 2.0 * edge - 12.0 * src[i]));
        }
    copy_border(dst, cols, rows);
}

void Array_Kernel3x3(const float *src, float *dst, int cols, int64_t count, const double k[9])
{
    const int rows = static_cast<int>(count / cols);
    for (int r = 1; r + 1 < rows; ++r)
        for (int c = 1; c + 1 < cols; ++c) {
            double sum = 0.0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    sum += k[(dr + 1) * 3 + (dc + 1)] * src[static_cast<int64_t>(r + dr) * cols + c + dc];
            dst[static_cast<int64_t>(r) * cols + c] = static_cast<float>(sum);
        }
    copy_border(dst, cols, rows);
}

int Array_StreamFunction(const MacroNode *u, const MacroNode *v, MacroNode *result)
{
    // u and v are indexed with the result's shape and scales, so each must hold at least that many
    // elements in the same layout.
    if (!u || !v || !u->data || !v->data || !result || !result->data || !result->colscale ||
        !result->rowscale) {
        if (result)
            result->status = MS_BAD_PARAMETERS;
        return -1;
    }
    const int cols = result->cols, rows = result->rows;
    const float *x = result->colscale, *y = result->rowscale;
    const int64_t n = static_cast<int64_t>(cols) * rows;
    std::vector<float> second;
    try {
        second.assign(static_cast<size_t>(n), 0.0f);
    } catch (...) {
        result->status = MS_NO_MEMORY;
        return -1;
    }
    float *p1 = result->data, *p2 = second.data();
    // The zeros seed both integrals at the centre element. Because p1 is the result's own data,
    // the result must not share storage with u or v.
    std::memset(p1, 0, static_cast<size_t>(n) * sizeof(float));
    // An even size takes the lower middle: 5 columns give index 2, 4 columns give index 1.
    const int ic = (cols - 1) / 2, jc = (rows - 1) / 2;
    auto at = [cols](int r, int c) { return static_cast<int64_t>(r) * cols + c; };
    auto along_row = [&](float *p, int r) {  // outward from column ic with the x rule
        // Each step uses the velocity at the element it starts from, and the signed scale
        // difference serves both directions: with v = 2 and spacing 1, psi is -2 one column right
        // of the centre and +2 one column left.
        for (int c = ic; c > 0; --c)
            p[at(r, c - 1)] = static_cast<float>(p[at(r, c)] - (static_cast<double>(x[c - 1]) - x[c]) * v->data[at(r, c)]);
        for (int c = ic; c + 1 < cols; ++c)
            p[at(r, c + 1)] = static_cast<float>(p[at(r, c)] - (static_cast<double>(x[c + 1]) - x[c]) * v->data[at(r, c)]);
    };
    auto along_col = [&](float *p, int c) {  // outward from row jc with the y rule
        for (int r = jc; r > 0; --r)
            p[at(r - 1, c)] = static_cast<float>(p[at(r, c)] + (static_cast<double>(y[r - 1]) - y[r]) * u->data[at(r, c)]);
        for (int r = jc; r + 1 < rows; ++r)
            p[at(r + 1, c)] = static_cast<float>(p[at(r, c)] + (static_cast<double>(y[r + 1]) - y[r]) * u->data[at(r, c)]);
    };
    // The centre line has to be integrated first, as its elements are the starting values for the
    // crossing lines that follow: row jc for p1, column ic for p2.
    along_row(p1, jc);
    along_col(p2, ic);
    for (int c = 0; c < cols; ++c)
        along_col(p1, c);
    for (int r = 0; r < rows; ++r)
        along_row(p2, r);
    for (int64_t i = 0; i < n; ++i)
        p1[i] = static_cast<float>((static_cast<double>(p1[i]) + p2[i]) / 2.0);
    return 0;
}

void Stencil_Derivative(const MacroNode *a, MacroNode *result, bool along_x, bool second)
{
    if (!has_data(a, result))
        return;
    const int n = along_x ? a->cols : a->rows;
    const float *scale = along_x ? a->colscale : a->rowscale;
    // Three points are the least that give one inner element. Just the scale of the chosen
    // direction is needed; the other may be null.
    if (n < 3 || !scale) {
        result->status = MS_CANNOT_COMPLETE;
        return;
    }
    std::vector<double> wa, wb;
    try {
        wa.resize(static_cast<size_t>(n));
        wb.resize(static_cast<size_t>(n));
    } catch (...) {
        result->status = MS_NO_MEMORY;
        return;
    }
    if (second)
        Array_SecondDerivWeights(scale, wa.data(), wb.data(), n);
    else
        Array_FirstDerivWeights(scale, wa.data(), wb.data(), n);
    if (along_x)
        Array_StencilAlongX(a->data, result->data, a->cols, a->rows, wa.data(), wb.data());
    else
        Array_StencilAlongY(a->data, result->data, a->cols, a->rows, wa.data(), wb.data());
}

void Stencil_Laplacian(const MacroNode *a, MacroNode *result, bool nine_point)
{
    if (!has_data(a, result))
        return;
    if (a->cols < 3 || a->rows < 3 || !a->colscale || !a->rowscale) {
        result->status = MS_CANNOT_COMPLETE;
        return;
    }
    // This is the reciprocal of the mean column spacing, so uneven scales are treated as even: 5
    // columns from 0 to 2 give 4 / 2 = 2 and wx = 4. The sign of a descending scale vanishes in
    // the square.
    const double sx = (a->cols - 1) / (static_cast<double>(a->colscale[a->cols - 1]) - a->colscale[0]);
    const double sy = (a->rows - 1) / (static_cast<double>(a->rowscale[a->rows - 1]) - a->rowscale[0]);
    const double wx = sx * sx, wy = sy * sy;
    const int64_t count = static_cast<int64_t>(a->cols) * a->rows;
    if (nine_point)
        Array_Laplacian9(a->data, result->data, a->cols, count, (wx + wy) / 8.0);
    else
        Array_Laplacian5(a->data, result->data, a->cols, count, wx, wy);
}

void Stencil_Kernel(const MacroNode *a, const MacroNode *kernel, MacroNode *result)
{
    if (!has_data(a, result))
        return;
    if (!kernel || !kernel->data || kernel->cols != 3 || kernel->rows != 3 || a->cols < 3 || a->rows < 3) {
        result->status = MS_CANNOT_COMPLETE;
        return;
    }
    double k[9];
    for (int i = 0; i < 9; ++i)
        k[i] = kernel->data[i];
    Array_Kernel3x3(a->data, result->data, a->cols, static_cast<int64_t>(a->cols) * a->rows, k);
}
