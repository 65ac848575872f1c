// Grids and sample sets the kriging tests share (the native and the wine
// cases alike).
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "macro/numerics/Krig.h"

// One level over the scales xs and ys; variances may be null.
inline KrigGrid Krig_TestGrid(const std::vector<float> &xs, const std::vector<float> &ys, float *values,
                              float *variances = nullptr)
{
    KrigGrid g = {};
    g.nx = static_cast<int>(xs.size());
    g.ny = static_cast<int>(ys.size());
    g.nz = 1;
    g.xscale = xs.data();
    g.yscale = ys.data();
    g.values = values;
    g.variances = variances;
    return g;
}

// n samples scattered uniformly over an nx x ny grid of unit scales, the
// value of each from value(x, y, gen, u).
struct KrigScatter {
    std::vector<float> v, x, y, xs, ys;
};
template <typename Value>
KrigScatter Krig_TestScatter(unsigned seed, int nx, int ny, int n, Value value)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(0, 1);
    KrigScatter s;
    s.v.resize(n), s.x.resize(n), s.y.resize(n), s.xs.resize(nx), s.ys.resize(ny);
    for (int i = 0; i < n; ++i) {
        s.x[i] = nx * u(gen);
        s.y[i] = ny * u(gen);
        s.v[i] = value(s.x[i], s.y[i], gen, u);
    }
    for (int i = 0; i < nx; ++i)
        s.xs[i] = static_cast<float>(i);
    for (int j = 0; j < ny; ++j)
        s.ys[j] = static_cast<float>(j);
    return s;
}
