/*
 * Solves dense linear systems by factoring once and substituting per right-hand side.
 * MAT_LUDecompose overwrites the matrix with both factors and records its row interchanges;
 * MAT_LUSolve needs exactly that pair and replays the interchanges on b. MAT_Invert drives the two
 * over the identity columns, and MAT_Dot carries the inner sums of the substitution and of
 * MAT_MulVec.
 */
#include "macro/numerics/Matrix.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Two doubles at a time (the baseline vector width of every x86-64).
typedef double Pair __attribute__((vector_size(16)));

// row[k] -= l x pivot[k] for k from k0 below n (distinct rows).
inline void row_update(double *__restrict row, const double *__restrict pivot, double l, int k0, int n)
{
    int k = k0;
    const Pair ll = {l, l};
    for (; k + 4 <= n; k += 4) {
        Pair r0, r1, p0, p1;
        // Copying through memcpy allows addresses that are not 16-byte aligned, which an odd n or
        // an odd k0 can produce.
        std::memcpy(&r0, row + k, sizeof r0);
        std::memcpy(&r1, row + k + 2, sizeof r1);
        std::memcpy(&p0, pivot + k, sizeof p0);
        std::memcpy(&p1, pivot + k + 2, sizeof p1);
        r0 -= ll * p0;
        r1 -= ll * p1;
        std::memcpy(row + k, &r0, sizeof r0);
        std::memcpy(row + k + 2, &r1, sizeof r1);
    }
    for (; k < n; ++k)
        row[k] -= l * pivot[k];
}

} // namespace

int MAT_LUDecompose(double *a, int n, int *index, double *parity)
{
    if (!a || !index || !parity || n < 1)
        return -1;
    double *scale = static_cast<double *>(std::malloc(sizeof(double) * static_cast<size_t>(n)));
    if (!scale)
        return -1;
    *parity = 1.0;
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        const double *row = a + static_cast<size_t>(i) * n;
        for (int j = 0; j < n; ++j) {
            const double m = std::fabs(row[j]);
            big = m > big ? m : big;
        }
        // A row of zeros would make the scale infinite. At this point a is still unchanged.
        if (big < 1e-40) {
            std::free(scale);
            return -1;
        }
        // Scaling makes pivots comparable between rows: for (1, 1000) and (1, 1) the scales are
        // 0.001 and 1, so the second row becomes the pivot of column 0 although the raw entries
        // tie.
        scale[i] = 1.0 / big;
    }
    // Column by column: the pivot row of column j is the one whose entry
    // times its row scale is largest (the later row on a tie); the rows
    // below then lose their multiple of the pivot row. These are Crout's L
    // and U, each entry reduced by the same products, formed by row updates
    // (contiguous, independent operations) instead of column dot products.
    for (int j = 0; j < n; ++j) {
        double big = 0.0;
        int imax = j;
        for (int i = j; i < n; ++i) {
            const double d = scale[i] * std::fabs(a[static_cast<size_t>(i) * n + j]);
            if (d >= big) {
                big = d;
                imax = i;
            }
        }
        if (imax != j) {
            double *p = a + static_cast<size_t>(imax) * n, *q = a + static_cast<size_t>(j) * n;
            for (int k = 0; k < n; ++k) {
                const double t = p[k];
                p[k] = q[k];
                q[k] = t;
            }
            *parity = -*parity;
            // Only the displaced row's scale has to move, since row j is finished and its scale is
            // not read again.
            scale[imax] = scale[j];
        }
        // This is the interchange made at step j, not a final permutation, so the entries must be
        // applied in order.
        index[j] = imax;
        double *aj = a + static_cast<size_t>(j) * n;
        // The matrix {1, 1; 1, 1} leaves 0 here for j = 1; the substitute keeps the reciprocal
        // finite and the function still returns 0.
        if (aj[j] == 0.0)
            aj[j] = 1e-40;
        const double inv = 1.0 / aj[j];
        for (int i = j + 1; i < n; ++i) {
            double *ai = a + static_cast<size_t>(i) * n;
            const double l = ai[j] * inv;
            // The multiplier takes the place of the eliminated entry. L's diagonal of ones is
            // implied, so the forward pass of MAT_LUSolve does not divide.
            ai[j] = l;
            if (l != 0.0)
                row_update(ai, aj, l, j + 1, n);
        }
    }
    std::free(scale);
    return 0;
}

void MAT_LUSolve(const double *a, int n, const int *index, double *b)
{
    int first = -1;
    for (int i = 0; i < n; ++i) {
        const int ip = index[i];
        double sum = b[ip];
        b[ip] = b[i];
        const double *ai = a + static_cast<size_t>(i) * n;
        if (first >= 0)
            sum -= MAT_Dot(ai + first, b + first, i - first);
        else if (sum != 0.0)
            first = i;
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        const double *ai = a + static_cast<size_t>(i) * n;
        b[i] = (b[i] - MAT_Dot(ai + i + 1, b + i + 1, n - i - 1)) / ai[i];
    }
}

double *MAT_Invert(double *result, const double *matrix, int n)
{
    if (!result || !matrix || n < 1)
        return nullptr;
    const size_t nn = static_cast<size_t>(n) * n;
    double *work = static_cast<double *>(std::malloc(sizeof(double) * nn));
    int *index = static_cast<int *>(std::malloc(sizeof(int) * static_cast<size_t>(n)));
    double *col = static_cast<double *>(std::malloc(sizeof(double) * static_cast<size_t>(n)));
    double *out = nullptr;
    double parity;
    if (work && index && col) {
        // The input is read only here, before result is written, so result may be the same array
        // as matrix.
        std::memcpy(work, matrix, sizeof(double) * nn);
        if (MAT_LUDecompose(work, n, index, &parity) == 0) {
            for (int j = 0; j < n; ++j) {
                std::memset(col, 0, sizeof(double) * static_cast<size_t>(n));
                col[j] = 1.0;
                MAT_LUSolve(work, n, index, col);
                for (int i = 0; i < n; ++i)
                    result[static_cast<size_t>(i) * n + j] = col[i];
            }
            out = result;
        }
    }
    std::free(work);
    std::free(index);
    std::free(col);
    return out;
}

double MAT_Dot(const double *a, const double *b, int n)
{
    // Four partial sums: independent additions keep the pipeline busy.
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    // Regrouping these sums can change the last bits of the result.
    return (s0 + s1) + (s2 + s3);
}

void MAT_MulVec(double *out, const double *matrix, const double *vector, int rows, int n)
{
    if (!out || !matrix || !vector)
        return;
    // out must not overlap vector, which is read again for every row.
    for (int r = 0; r < rows; ++r)
        out[r] = MAT_Dot(matrix + static_cast<size_t>(r) * n, vector, n);
}
