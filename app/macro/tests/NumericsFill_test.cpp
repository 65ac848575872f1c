// Kriging and the fills: the system against numpy.linalg.solve, the linear
// fill against scipy's interp1d, the fill rules on small hand-made rows,
// and the fillmissing built-in's statuses and variance dataset.
#include "core/base/AppExit.h"
#include "core/symbols/Sym.h"
#include "macro/lang/MacroHost.h"
#include "macro/host/MacroMemHost.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroStatus.h"
#include "macro/numerics/Fill.h"
#include "macro/numerics/Krig.h"
#include "macro/numerics/KrigThreads.h"
#include "macro/numerics/Matrix.h"
#include "macro/tests/KrigTestGrid.h"
#include "macro/numerics/NumWorkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const float M = 0.0f; // the missing value of the tests (fill_value 0, equal to)
const float kNaN = std::nanf("");

class FillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, Sym_Init("Z:\\prog"));
        MemHost_Install();
        Numerics_Register();
        ASSERT_EQ(0, run("fill_value = 0\nfill_equal = 1\npriv_fill_krigstats = false"));
    }
    void TearDown() override
    {
        MemHost_Clear();
        Macro_SetHost(nullptr);
        App_RunExitHandlers();
    }
    static int run(const std::string &text) { return Macro_ExecBuffer(text.data(), text.size()); }
    static std::vector<float> values(const char *name)
    {
        const MemDataset *d = MemHost_FindDataset(name);
        if (!d)
            return {};
        return std::vector<float>(d->data, d->data + static_cast<size_t>(d->cols) * d->rows);
    }
    static MemDataset *put(const char *name, int cols, int rows, const std::vector<float> &v)
    {
        MemDataset *d = MemHost_AddDataset(name, cols, rows);
        std::memcpy(d->data, v.data(), v.size() * sizeof(float));
        return d;
    }
};

std::string temp_path(const char *tag)
{
    return std::string(::testing::TempDir()) + "vp_krigref_" + std::to_string(getpid()) + "_" + tag;
}

void write_f32(const std::string &path, const std::vector<float> &v)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(v.size(), std::fwrite(v.data(), sizeof(float), v.size(), f));
    std::fclose(f);
}

std::vector<double> read_f64(const std::string &path)
{
    std::vector<double> r;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        double d;
        while (std::fread(&d, sizeof d, 1, f) == 1)
            r.push_back(d);
        std::fclose(f);
    }
    std::remove(path.c_str());
    return r;
}

std::vector<double> python(const std::string &args)
{
    const std::string out = temp_path("out");
    const std::string cmd = "/usr/bin/python3 " VP_TEST_DATA "/krig_ref.py " + args + " " + out;
    EXPECT_EQ(0, std::system(cmd.c_str())) << cmd;
    return read_f64(out);
}

std::string fmt(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// Kriging with every sample in the one window equals the ordinary-kriging
// system solved by numpy, for every model and with anisotropic ranges.
TEST(Krig, OneWindowEqualsNumpySolve)
{
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> u(0, 1);
    const int N = 40, nx = 17, ny = 13;
    std::vector<float> v(N), x(N), y(N), triples;
    for (int i = 0; i < N; ++i) {
        x[i] = 10 * u(gen);
        y[i] = 6 * u(gen);
        v[i] = std::sin(x[i]) + y[i] * u(gen);
        triples.insert(triples.end(), {v[i], x[i], y[i]});
    }
    // One sample sits exactly on a cell: its value and a zero variance there.
    x[0] = triples[1] = 2.5f;
    y[0] = triples[2] = 3.0f;
    std::vector<float> xs(nx), ys(ny);
    for (int i = 0; i < nx; ++i)
        xs[i] = 0.625f * i;
    for (int j = 0; j < ny; ++j)
        ys[j] = 0.5f * j;
    const std::string sp = temp_path("s"), xp = temp_path("x"), yp = temp_path("y");
    write_f32(sp, triples);
    write_f32(xp, xs);
    write_f32(yp, ys);
    struct Case {
        int model;
        double c0, c, rx, ry;
    } cases[] = {{0, 0.0, 1.0, 12.0, 5.0}, {1, 0.2, 1.5, 8.0, 3.0}, {2, 0.1, 1.0, 14.0, 9.0}, {3, 0.05, 2.0, 9.0, 7.0}};
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.model);
        KrigParams p = {};
        p.model = cs.model;
        p.sample_count = N;
        p.system_size = N + 1;
        p.desired = 50; // >= N: one block
        p.nugget = cs.c0;
        p.sill = cs.c;
        p.col_range = cs.rx;
        p.row_range = cs.ry;
        std::vector<float> est(nx * ny), var(nx * ny);
        KrigGrid g = Krig_TestGrid(xs, ys, est.data(), var.data());
        ASSERT_EQ(KRIG_DONE, krige_grid(&g, &p, v.data(), x.data(), y.data(), nullptr));
        const std::vector<double> want = python("krige " + sp + " " + xp + " " + yp + " " + std::to_string(cs.model) +
                                                " " + fmt(cs.c0) + " " + fmt(cs.c) + " " + fmt(cs.rx) + " " + fmt(cs.ry));
        ASSERT_EQ(want.size(), 2u * nx * ny);
        for (int i = 0; i < nx * ny; ++i) {
            ASSERT_NEAR(want[2 * i], est[i], 1e-4) << i;
            ASSERT_NEAR(want[2 * i + 1], var[i], 1e-4) << i;
        }
        const int at = 6 * nx + 4; // x 2.5, y 3
        EXPECT_NEAR(v[0], est[at], 1e-5);
        EXPECT_NEAR(0.0, var[at], 1e-5);
        EXPECT_EQ(N, Krig_LastStats().largest);
    }
    std::remove(sp.c_str());
    std::remove(xp.c_str());
    std::remove(yp.c_str());
}

// The block plan of 400 samples, 50 wanted, on 100 x 80 cells: steps 13 and
// 10; clustered samples leave far blocks to widen their windows, never to fail.
TEST(Krig, BlockPlanAndClusteredSamples)
{
    std::mt19937 gen(9);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<float> xs(100), ys(80);
    for (int i = 0; i < 100; ++i)
        xs[i] = static_cast<float>(i);
    for (int j = 0; j < 80; ++j)
        ys[j] = static_cast<float>(j);
    for (bool clustered : {false, true}) {
        SCOPED_TRACE(clustered);
        std::vector<float> v(400), x(400), y(400);
        for (int i = 0; i < 400; ++i) {
            x[i] = clustered ? 5 * u(gen) : 100 * u(gen);
            y[i] = clustered ? 5 * u(gen) : 80 * u(gen);
            v[i] = x[i] + 2 * y[i];
        }
        KrigParams p = {};
        p.model = 1;
        p.sample_count = 400;
        p.desired = 50;
        p.sill = 1;
        p.col_range = 150;
        p.row_range = 150;
        std::vector<float> est(100 * 80);
        KrigGrid g = Krig_TestGrid(xs, ys, est.data());
        ASSERT_EQ(KRIG_DONE, krige_grid(&g, &p, v.data(), x.data(), y.data(), nullptr));
        const KrigStats s = Krig_LastStats();
        EXPECT_EQ(13, s.block_x);
        EXPECT_EQ(10, s.block_y);
        EXPECT_GE(s.smallest, 1);
        for (float e : est)
            ASSERT_TRUE(std::isfinite(e));
    }
}

// Workers give the same bits as one job at a time, with one-cell blocks,
// larger ones and one window (whose row the workers split) alike.
TEST(Krig, WorkersKeepTheResults)
{
    const int nx = 80, ny = 60, n = 3000;
    const KrigScatter c = Krig_TestScatter(5, nx, ny, n, [](float x, float y, std::mt19937 &gen, auto &u) {
        return std::sin(x / 9) + y / 30 + 0.1f * u(gen);
    });
    int samples = n;
    auto krige = [&](int desired) {
        KrigParams p = {};
        p.model = 1;
        p.sample_count = samples;
        p.desired = desired;
        p.nugget = 0.1;
        p.sill = 1;
        p.col_range = p.row_range = 25;
        std::vector<float> out(2 * nx * ny);
        KrigGrid g = Krig_TestGrid(c.xs, c.ys, out.data(), out.data() + nx * ny);
        EXPECT_EQ(KRIG_DONE, krige_grid(&g, &p, c.v.data(), c.x.data(), c.y.data(), nullptr));
        return out;
    };
    for (int desired : {20, 400, 300}) {
        SCOPED_TRACE(desired);
        samples = desired == 300 ? 300 : n;
        const std::vector<float> one = krige(desired);
        if (desired == 20) {
            EXPECT_EQ(1, Krig_LastStats().block_x);
            EXPECT_EQ(1, Krig_LastStats().block_y);
        }
        KrigThreads_Install(3);
        const std::vector<float> three = krige(desired);
        KrigThreads_Install(1);
        EXPECT_EQ(0, std::memcmp(one.data(), three.data(), sizeof(float) * one.size()));
    }
}

// A sample within the duplicate tolerance of one collected before it is
// left out of the system (the estimates are those without it); one just
// beyond it, or near on one axis only, is kept.
TEST(Krig, DuplicateSamplesAreLeftOut)
{
    const std::vector<float> bx = {10, 30, 50, 20, 40}, by = {10, 20, 15, 40, 35}, bv = {1, 3, 2, 5, 4};
    std::vector<float> xs(12), ys(10);
    for (int i = 0; i < 12; ++i)
        xs[i] = 5.0f * i;
    for (int j = 0; j < 10; ++j)
        ys[j] = 5.0f * j;
    auto krige = [&](std::vector<float> x, std::vector<float> y, std::vector<float> v) {
        KrigParams p = {};
        p.model = 1;
        p.sample_count = static_cast<int>(v.size());
        p.desired = 50;
        p.nugget = 0.1;
        p.sill = 1;
        p.col_range = p.row_range = 80;
        std::vector<float> est(12 * 10), var(est.size());
        KrigGrid g = Krig_TestGrid(xs, ys, est.data(), var.data());
        EXPECT_EQ(KRIG_DONE, krige_grid(&g, &p, v.data(), x.data(), y.data(), nullptr));
        est.insert(est.end(), var.begin(), var.end());
        return est;
    };
    const std::vector<float> base = krige(bx, by, bv);
    struct Case {
        float dx, dy;
        bool left_out;
    };
    // The tolerance is min(window extent x 1e-6, 0.001) relative, 20.00004 is
    // 2e-6 from 20, 20.1 is 0.5 % off.
    for (const Case &c : {Case{0.00002f, 0.00002f, true}, Case{0.1f, 0.0f, false}, Case{0.0f, 0.1f, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
        std::vector<float> x = bx, y = by, v = bv;
        x.push_back(bx[3] + c.dx);
        y.push_back(by[3] + c.dy);
        v.push_back(9);
        const std::vector<float> got = krige(x, y, v);
        if (c.left_out)
            EXPECT_EQ(base, got);
        else
            EXPECT_NE(base, got);
    }
}

TEST(Krig, LuRoutines)
{
    const double a[9] = {4, 1, 2, 1, 3, 0, 2, 0, 5};
    double inv[9];
    ASSERT_NE(nullptr, MAT_Invert(inv, a, 3));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += a[i * 3 + k] * inv[k * 3 + j];
            EXPECT_NEAR(i == j ? 1.0 : 0.0, s, 1e-12);
        }
    double b[3] = {1, 2, 3}, out[3];
    MAT_MulVec(out, a, b, 3, 3);
    EXPECT_DOUBLE_EQ(4 + 2 + 6, out[0]);
    EXPECT_DOUBLE_EQ(14.0, MAT_Dot(b, b, 3));
    const double zero_row[4] = {1, 2, 0, 0};
    EXPECT_EQ(nullptr, MAT_Invert(inv, zero_row, 2));
}

// One defined cell in a row of 13 (linear model, ranges 10, c0 0, c 1): the
// estimate is the sample everywhere, the variance 2 (c0 + c - C(h)): 0 at
// the sample, 0.8 at 4 units and 2 at 12. The one-row grid leaves y out of
// the system as out of the right-hand side.
TEST_F(FillTest, OneSampleVariance)
{
    std::vector<float> row(13, M);
    row[0] = 7;
    MemDataset *d = put("one", 13, 1, row);
    d->rowscale[0] = 50; // far from 0: a y part would change every distance
    ASSERT_EQ(0, run("fill_method = 5\nfill_function = 1\nfill_krigvarmatrix = true\nfill_krigcolrange = 10\n"
                     "fill_krigrowrange = 10\nfill_krigsill = 1\nfill_krignugget = 0\nb = fillmissing(one)"));
    for (float e : values("b"))
        EXPECT_NEAR(7.0f, e, 1e-5);
    const std::vector<float> var = values("_var");
    ASSERT_EQ(13u, var.size());
    EXPECT_NEAR(0.0f, var[0], 1e-6);
    EXPECT_NEAR(0.8f, var[4], 1e-6);
    EXPECT_NEAR(2.0f, var[12], 1e-6);
}

// The fills on small rows: each case a row, its settings and the result.
TEST_F(FillTest, FillCases)
{
    struct Case {
        const char *settings;
        std::vector<float> in, want;
    } cases[] = {
        {"fill_method = 1\nfill_range = 1", {5, M, M, M, 9}, {5, 5, 9, 9, 9}},
        {"fill_method = 3\nfill_linear = 2", {1, M, M, 4, M}, {1, 2, 3, 4, 5}},
        {"fill_method = 3\nfill_linear = 2", {M, 3, M, M, M}, {3, 3, 3, 3, 3}},
        {"fill_method = 3\nfill_linear = 2\nfill_value = 100", {99.99f, 1, 100.01f, 3, 99.98f}, {0, 1, 2, 3, 99.98f}},
        {"fill_method = 1\nfill_range = 2", {kNaN, M, 4, M, M}, {kNaN, kNaN, 4, 4, 4}},
        {"fill_method = 4\nfill_range = 1\nfill_preserve = true", {kNaN, M, 2, 2, M}, {kNaN, kNaN, 2, 2, 2}},
        {"fill_method = 2", {M, M, M, M, 6}, {6, 6, 6, 6, 6}},
        // The remaining-cell mean of 1 and -1 is the missing value: the
        // passes end with the cell still missing.
        {"fill_method = 4\nfill_range = 1\nfill_preserve = true", {1, M, M, M, -1}, {1, 1, 0, -1, -1}},
        {"fill_method = 3\nfill_linear = 2\nfill_value = 0", {0.00001f, -0.0f, 2, M, 4}, {0.00001f, 1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        put("a", 5, 1, c.in);
        ASSERT_EQ(0, run(std::string(c.settings) + "\nb = fillmissing(a)"));
        const std::vector<float> got = values("b");
        ASSERT_EQ(5u, got.size());
        for (int i = 0; i < 5; ++i) {
            if (std::isnan(c.want[i]))
                EXPECT_TRUE(std::isnan(got[i])) << i;
            else
                EXPECT_NEAR(c.want[i], got[i], 1e-4) << i;
        }
        MemHost_Clear();
        ASSERT_EQ(0, run("fill_value = 0"));
    }
}

// The linear row fill equals scipy's interp1d through the defined points,
// extrapolated, on an uneven increasing and a decreasing scale.
TEST_F(FillTest, LinearRowFillEqualsInterp1d)
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> u(0.2f, 1.5f), val(-5, 5), pick(0, 1);
    for (bool decreasing : {false, true}) {
        const int n = 40;
        std::vector<float> xs(n), v(n), nan_marked(n);
        float x = 0;
        for (int i = 0; i < n; ++i) {
            xs[i] = decreasing ? -x : x;
            x += u(gen);
            const bool missing = i == 0 || i == n - 1 || pick(gen) < 0.5f;
            v[i] = missing ? M : val(gen);
            nan_marked[i] = missing ? kNaN : v[i];
        }
        MemDataset *d = put("a", n, 1, v);
        std::memcpy(d->colscale, xs.data(), sizeof(float) * n);
        ASSERT_EQ(0, run("fill_method = 3\nfill_linear = 2\nb = fillmissing(a)"));
        const std::string xp = temp_path("lx"), vp = temp_path("lv");
        write_f32(xp, xs);
        write_f32(vp, nan_marked);
        const std::vector<double> want = python("interp1d " + xp + " " + vp);
        std::remove(xp.c_str());
        std::remove(vp.c_str());
        const std::vector<float> got = values("b");
        ASSERT_EQ(want.size(), got.size());
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(want[i], got[i], 1e-4) << i;
        MemHost_Clear();
    }
}

// Statuses and rules: all-missing kernel smoothing ends (-103), a 1 x 1
// dataset fills, complete data is smoothed once, a cancelled kriging is
// -101, and the built-in's settings do not depend on an earlier menu fill.
TEST_F(FillTest, BuiltinRules)
{
    put("none", 4, 3, std::vector<float>(12, M));
    EXPECT_EQ(MS_BAD_PARAMETERS, run("fill_method = 2\nb = fillmissing(none)"));
    put("single", 1, 1, {3});
    for (int method = 1; method <= 5; ++method) {
        SCOPED_TRACE(method);
        ASSERT_EQ(0, run("fill_method = " + std::to_string(method) + "\ns" + std::to_string(method) +
                         " = fillmissing(single)"));
        EXPECT_NEAR(3.0f, values(("s" + std::to_string(method)).c_str())[0], 1e-5);
    }
    std::vector<float> full(20);
    for (int i = 0; i < 20; ++i)
        full[i] = static_cast<float>(i % 7 + 1);
    put("full", 5, 4, full);
    ASSERT_EQ(0, run("fill_method = 2\nk = fillmissing(full)\nsm = smooth(full, 1)"));
    EXPECT_EQ(values("sm"), values("k"));

    std::vector<float> holes(30 * 20);
    for (size_t i = 0; i < holes.size(); ++i)
        holes[i] = i % 3 ? static_cast<float>(i % 11) + 1 : M;
    put("holes", 30, 20, holes);
    ASSERT_EQ(0, run("fill_method = 5\nfill_krigsamples = 10\nfill_krigvarmatrix = false\n"
                     "fill_krigcolrange = 4\nfill_krigrowrange = 3\nfill_krigsill = 2\nfill_krignugget = 0.5\n"
                     "k1 = fillmissing(holes)"));
    Fill_RememberDataset("elsewhere");
    ASSERT_EQ(0, run("k2 = fillmissing(holes)"));
    EXPECT_EQ(values("k1"), values("k2"));
    MemHost_CancelAfter(100); // past the block plan, inside the block loop
    EXPECT_EQ(MS_USER_INTERRUPT, run("k3 = fillmissing(holes)"));
}

TEST(FillRange, MissingIntervals)
{
    struct Case {
        int test;
        float v, lo, hi;
    } cases[] = {
        {0, 100, 99.99f, 100.01f}, {0, -100, -100.01f, -99.99f}, {0, 0, 0, 0},
        {1, 10, 10.001f, HUGE_VALF}, {1, -10, -9.999f, HUGE_VALF}, {1, 0, 0.0001f, HUGE_VALF},
        {2, 10, -HUGE_VALF, 9.999f}, {2, 0, -HUGE_VALF, -0.0001f},
    };
    for (const Case &c : cases) {
        FillParameters p = {};
        p.missing_test = c.test;
        p.missing_value = c.v;
        Fill_MissingRange(&p);
        EXPECT_FLOAT_EQ(c.lo, p.missing_low) << c.test << " " << c.v;
        EXPECT_FLOAT_EQ(c.hi, p.missing_high) << c.test << " " << c.v;
        EXPECT_FALSE(Fill_IsMissing(&p, kNaN));
    }
}

} // namespace
