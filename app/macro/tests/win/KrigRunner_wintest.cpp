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
#include "macro/tests/KrigTestGrid.h"

namespace {

TEST(KrigRunner, Win32WorkersKeepTheResults)
{
    const int nx = 60, ny = 40, n = 1500;
    const KrigScatter c =
        Krig_TestScatter(7, nx, ny, n, [](float x, float y, std::mt19937 &, auto &) { return std::sin(x / 7) + y / 20; });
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
            KrigGrid g = Krig_TestGrid(c.xs, c.ys, out[run].data(), out[run].data() + nx * ny);
            EXPECT_EQ(KRIG_DONE, krige_grid(&g, &p, c.v.data(), c.x.data(), c.y.data(), nullptr));
        }
        EXPECT_EQ(0, std::memcmp(out[0].data(), out[1].data(), sizeof(float) * out[0].size()));
    }
    Krig_SetRunner(nullptr, 1);
}

} // namespace
