#include "macro/numerics/Matrix.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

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
        for (int j = 0; j < n; ++j)
            big = std::fmax(big, std::fabs(row[j]));
        if (big < 1e-40) {
            std::free(scale);
            return -1;
        }
        scale[i] = 1.0 / big;
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            double *ai = a + static_cast<size_t>(i) * n;
            double sum = ai[j];
            for (int k = 0; k < i; ++k)
                sum -= ai[k] * a[static_cast<size_t>(k) * n + j];
            ai[j] = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i < n; ++i) {
            double *ai = a + static_cast<size_t>(i) * n;
            double sum = ai[j];
            for (int k = 0; k < j; ++k)
                sum -= ai[k] * a[static_cast<size_t>(k) * n + j];
            ai[j] = sum;
            const double d = scale[i] * std::fabs(sum);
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
            scale[imax] = scale[j];
        }
        index[j] = imax;
        double *ajj = a + static_cast<size_t>(j) * n + j;
        if (*ajj == 0.0)
            *ajj = 1e-40;
        if (j != n - 1) {
            const double inv = 1.0 / *ajj;
            for (int i = j + 1; i < n; ++i)
                a[static_cast<size_t>(i) * n + j] *= inv;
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
            for (int j = first; j < i; ++j)
                sum -= ai[j] * b[j];
        else if (sum != 0.0)
            first = i;
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        const double *ai = a + static_cast<size_t>(i) * n;
        double sum = b[i];
        for (int j = i + 1; j < n; ++j)
            sum -= ai[j] * b[j];
        b[i] = sum / ai[i];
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
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += a[i] * b[i];
    return s;
}

void MAT_MulVec(double *out, const double *matrix, const double *vector, int rows, int n)
{
    if (!out || !matrix || !vector)
        return;
    for (int r = 0; r < rows; ++r)
        out[r] = MAT_Dot(matrix + static_cast<size_t>(r) * n, vector, n);
}
