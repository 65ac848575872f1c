// Kriging's runner on Win32 threads under wine: the block rows spread over
// its workers give the same bits as one job at a time, with one-cell
// blocks, larger ones and one window split among the workers.
#include "vp_gtest.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <windows.h>

#include "macro/numerics/Krig.h"
#include "macro/numerics/win/FillWin.h"

namespace {

TEST(KrigRunner, Win32WorkersKeepTheResults)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(0, 1);
    const int nx = 60, ny = 40, n = 1500;
    std::vector<float> v(n), x(n), y(n), xs(nx), ys(ny);
    for (int i = 0; i < n; ++i) {
        x[i] = nx * u(gen);
        y[i] = ny * u(gen);
        v[i] = std::sin(x[i] / 7) + y[i] / 20;
    }
    for (int i = 0; i < nx; ++i)
        xs[i] = static_cast<float>(i);
    for (int j = 0; j < ny; ++j)
        ys[j] = static_cast<float>(j);
    for (int desired : {20, 300, 200}) {
        SCOPED_TRACE(desired);
        const int samples = desired == 200 ? 200 : n; // 200 of them in one window
        std::vector<float> out[2];
        for (int run = 0; run < 2; ++run) {
            if (run)
                Krig_InstallWin32Runner();
            else
                Krig_SetRunner(nullptr, 1);
            KrigParams p = {};
            p.model = 1;
            p.sample_count = samples;
            p.desired = desired;
            p.nugget = 0.1;
            p.sill = 1;
            p.col_range = p.row_range = 20;
            out[run].assign(2 * nx * ny, -1.0f);
            KrigGrid g = {};
            g.nx = nx;
            g.ny = ny;
            g.nz = 1;
            g.xscale = xs.data();
            g.yscale = ys.data();
            g.values = out[run].data();
            g.variances = out[run].data() + nx * ny;
            EXPECT_EQ(KRIG_DONE, krige_grid(&g, &p, v.data(), x.data(), y.data(), nullptr));
        }
        EXPECT_EQ(0, std::memcmp(out[0].data(), out[1].data(), sizeof(float) * out[0].size()));
    }
    Krig_SetRunner(nullptr, 1);
}

} // namespace
