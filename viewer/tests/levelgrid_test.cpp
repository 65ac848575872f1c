// The level grid and the interpolation: gap fills against a line-by-line
// reference, TInterpolate against a natural spline solved by elimination in
// long double, the polar lookup, the grid's bounds and the aligned blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "AlignedMem.h"
#include "EzDIB.h"
#include "Interpolate.h"
#include "MirelText.h"
#include "common.h"

using namespace mirel;

namespace {

// A grid from rows of levels (U for unset, M for missing).
constexpr uint16_t U = kLevelUnset, M = kLevelMissing;

void Load(TEzDIB &g, const std::vector<std::vector<uint16_t>> &rows)
{
    g.SetSize(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), 0xFF);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] != U)
                g.SetLevel(static_cast<int32_t>(x), static_cast<int32_t>(y), rows[y][x]);
}

std::vector<uint16_t> Column(const TEzDIB &g, int32_t x)
{
    std::vector<uint16_t> c;
    for (int32_t y = 0; y < g.height(); ++y)
        c.push_back(g.GetLevel(x, y));
    return c;
}

// The linear fill of one line, read off its definition: an unset cell
// between the line's first cell (whatever it holds) or a set cell and the
// next set cell takes the linear level, truncated, or missing when an end is
// not a value; after the last set cell it stays unset.
void ReferenceLine(std::vector<int64_t> &line)
{
    std::vector<int64_t> out = line;
    for (size_t k = 1; k < line.size(); ++k) {
        if (line[k] != U)
            continue;
        size_t q = k;
        while (q > 0 && (q == k || line[q] == U))
            --q;
        size_t j = k;
        while (j < line.size() && line[j] == U)
            ++j;
        if (j == line.size())
            continue;
        int64_t p = line[q], c = line[j];
        out[k] = (p > kLevelTop || c > kLevelTop)
                     ? M
                     : p + (c - p) * int64_t(k - q) / int64_t(j - q);
    }
    line = out;
}

// The natural cubic spline through (x, y), evaluated at t (the end segments
// extend outside), from the second derivatives solved by Gaussian
// elimination of the full system in long double.
long double ReferenceSpline(const std::vector<double> &x, const std::vector<double> &y, double t)
{
    size_t n = x.size();
    std::vector<std::vector<long double>> a(n, std::vector<long double>(n + 1, 0));
    a[0][0] = a[n - 1][n - 1] = 1;
    for (size_t i = 1; i + 1 < n; ++i) {
        long double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
        a[i][i - 1] = h0;
        a[i][i] = 2 * (h0 + h1);
        a[i][i + 1] = h1;
        a[i][n] = 6 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
    }
    for (size_t c = 0; c < n; ++c) {
        size_t piv = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c]))
                piv = r;
        std::swap(a[c], a[piv]);
        for (size_t r = 0; r < n; ++r) {
            if (r == c || a[r][c] == 0)
                continue;
            long double f = a[r][c] / a[c][c];
            for (size_t k = c; k <= n; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    std::vector<long double> m(n);
    for (size_t i = 0; i < n; ++i)
        m[i] = a[i][n] / a[i][i];
    size_t k = 0;
    while (k + 2 < n && t > x[k + 1])
        ++k;
    long double h = x[k + 1] - x[k], d = t - x[k];
    long double b = (y[k + 1] - y[k]) / h - h * (2 * m[k] + m[k + 1]) / 6;
    return y[k] + b * d + m[k] / 2 * d * d + (m[k + 1] - m[k]) / (6 * h) * d * d * d;
}

}  // namespace

// ------------------------------------------------------------ linear fill

TEST(FillGapsLinear, ColumnCases)
{
    struct Case {
        std::vector<uint16_t> column;
        std::vector<uint16_t> expect;
    };
    const Case cases[] = {
        {{U, U, 100, U, U, U, 300, U}, {U, M, 100, 150, 200, 250, 300, U}},  // unset start: missing up to it
        {{50, U, 100, U, U, U, 300}, {50, 75, 100, 150, 200, 250, 300}},
        {{300, U, U, 100}, {300, 234, 167, 100}},                         // falling: truncated
        {{10, U, U, M, U, 20}, {10, M, M, M, M, 20}},                     // never bridges a missing cell
        {{0, U, 65533}, {0, 32766, 65533}},
        {{7, U, U}, {7, U, U}},                                           // after the last set cell
    };
    for (const Case &c : cases) {
        std::vector<std::vector<uint16_t>> rows;
        for (uint16_t v : c.column)
            rows.push_back({v});
        TEzDIB g;
        Load(g, rows);
        g.FillGapsLinear();
        EXPECT_EQ(Column(g, 0), c.expect);
    }
}

TEST(FillGapsLinear, MatchesTheLineReference)
{
    std::mt19937 rng(3);
    for (int trial = 0; trial < 40; ++trial) {
        const int w = 3 + trial % 17, h = 2 + trial % 13;
        std::vector<std::vector<uint16_t>> rows(h, std::vector<uint16_t>(w, U));
        std::uniform_int_distribution<int> pick(0, 9), level(0, kLevelTop);
        for (auto &r : rows)
            for (auto &v : r) {
                int p = pick(rng);
                v = p < 6 ? U : p == 6 ? M : static_cast<uint16_t>(level(rng));
            }
        // One column left empty: the column pass skips it.
        for (auto &r : rows)
            r[w / 2] = U;
        TEzDIB g;
        Load(g, rows);
        g.FillGapsLinear();

        std::vector<std::vector<int64_t>> ref(h, std::vector<int64_t>(w));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ref[y][x] = rows[y][x];
        for (int x = 0; x < w; ++x) {
            if (x == w / 2)
                continue;
            std::vector<int64_t> col(h);
            for (int y = 0; y < h; ++y)
                col[y] = ref[y][x];
            ReferenceLine(col);
            for (int y = 0; y < h; ++y)
                ref[y][x] = col[y];
        }
        for (int y = 0; y < h; ++y)
            ReferenceLine(ref[y]);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(g.GetLevel(x, y), ref[y][x]) << "trial " << trial << " at " << x << "," << y;
    }
}

// ------------------------------------------------------------ interpolation

TEST(Interpolate, ThreePointValues)
{
    const double x[] = {0, 1, 2}, y[] = {0, 1, 0};
    struct Case {
        TMethod method;
        double expect;
    };
    for (Case c : {Case{TMethod::CSpline, 0.6875}, Case{TMethod::Linear, 0.5},
                   Case{TMethod::Square, 0.75}}) {
        TInterpolate ip;
        ip.SetMethod(c.method);
        ip.Prepare(3, x, y);
        ASSERT_TRUE(ip.Ready());
        EXPECT_NEAR(ip.Evaluate(0.5), c.expect, 1e-12);
        EXPECT_NEAR(ip.Evaluate(1.0), 1.0, 1e-12);
    }
}

TEST(Interpolate, SegmentsOutsideAndRegularSpacing)
{
    const double x[] = {0, 1, 2, 3}, y[] = {0, 1, 3, 6};  // slopes 1, 2, 3
    TInterpolate ip;
    ip.Prepare(4, x, y);
    EXPECT_NEAR(ip.Evaluate(-5), -5, 1e-9);   // segment 1 extended
    EXPECT_NEAR(ip.Evaluate(10), 27, 1e-9);   // segment 3 extended
    EXPECT_NEAR(ip.Evaluate(2.5), 4.5, 1e-9);
    TInterpolate reg;
    reg.Interval = TInterval::Regular;
    reg.SetMethod(TMethod::CSpline);
    ip.SetMethod(TMethod::CSpline);
    ip.Prepare(4, x, y);
    reg.Prepare(4, x, y);
    // (At a knot the two searches may pick neighbouring segments; the
    // float32 coefficients then differ in the last bits.)
    for (double t = -1; t <= 4; t += 0.125)
        EXPECT_NEAR(reg.Evaluate(t), ip.Evaluate(t), 1e-6) << t;
    // Falling abscissas describe the same curve.
    const double xd[] = {3, 2, 1, 0}, yd[] = {6, 3, 1, 0};
    TInterpolate down;
    down.SetMethod(TMethod::CSpline);
    down.Prepare(4, xd, yd);
    for (double t = 0; t <= 3; t += 0.25)
        EXPECT_NEAR(down.Evaluate(t), ip.Evaluate(t), 1e-5) << t;
}

TEST(Interpolate, SplineAndSquareMatchTheirReferences)
{
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> step(0.2, 5), val(0, 1000);
    for (int trial = 0; trial < 10; ++trial) {
        int n = 3 + trial * 7;
        std::vector<double> x(n), y(n);
        double at = 0;
        for (int i = 0; i < n; ++i) {
            at += step(rng);
            x[i] = at;
            y[i] = val(rng);
        }
        TInterpolate cs;
        cs.SetMethod(TMethod::CSpline);
        cs.Prepare(n, x.data(), y.data());
        ASSERT_TRUE(cs.Ready());
        TInterpolate sq;
        sq.SetMethod(TMethod::Square);
        sq.Prepare(n, x.data(), y.data());
        for (int s = 0; s <= 200; ++s) {
            double t = x[0] - 1 + (x[n - 1] - x[0] + 2) * s / 200;
            long double ref = ReferenceSpline(x, y, t);
            EXPECT_LE(std::fabs(cs.Evaluate(t) - ref), 1e-6 * 1000 * (1 + std::fabs(t - x[0])))
                << "n=" << n << " t=" << t;
            // The parabola through the point below t's segment and its two
            // neighbours (k + 1 clamped to 2..n - 1, 1-based).
            int k = 1;
            while (k < n - 1 && t > x[k])
                ++k;
            int c = std::min(std::max(k + 1, 2), n - 1) - 1;  // 0-based centre
            long double l0 = x[c - 1], l1 = x[c], l2 = x[c + 1];
            long double par = y[c - 1] * (t - l1) * (t - l2) / ((l0 - l1) * (l0 - l2)) +
                              y[c] * (t - l0) * (t - l2) / ((l1 - l0) * (l1 - l2)) +
                              y[c + 1] * (t - l0) * (t - l1) / ((l2 - l0) * (l2 - l1));
            EXPECT_LE(std::fabs(sq.Evaluate(t) - par), 1e-6 * (1 + std::fabs(par))) << t;
        }
    }
}

TEST(Interpolate, FloatingPointFailures)
{
    int calls = 0;
    TInterpolate ip;
    ip.SetMethod(TMethod::CSpline);
    ip.OnFPError = [&] { ++calls; };
    const double x[] = {0, 1, 1, 2}, y[] = {0, 1, 2, 3};
    ip.Prepare(4, x, y);
    EXPECT_FALSE(ip.Ready());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ip.LastError().empty());
    EXPECT_EQ(ip.Evaluate(0.5), 0);

    // Tables built, but no span between the first and last abscissa.
    TInterpolate lin;
    const double xs[] = {0, 1, 0}, ys[] = {1, 2, 3};
    try {
        lin.Prepare(3, xs, ys);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), text::kZeroDivide);
    }
    EXPECT_FALSE(lin.Ready());

    // The spline needs three points; changing the method frees the tables.
    ip.Prepare(2, x, y);
    EXPECT_FALSE(ip.Ready());
    const double good[] = {0, 1, 2};
    ip.Prepare(3, good, y);
    EXPECT_TRUE(ip.Ready());
    ip.SetMethod(TMethod::Linear);
    EXPECT_FALSE(ip.Ready());
}

// ------------------------------------------------------------ spline fill

TEST(FillGapsSpline, ColumnsFollowTheSplineAndRowsNeedThreeKnots)
{
    // Three identical columns, so every row holds three cells after the
    // column pass.
    std::vector<uint16_t> col = {1000, U, U, 4000, U, U, U, 2500, U, U, 30000};
    std::vector<std::vector<uint16_t>> rows;
    for (uint16_t v : col)
        rows.push_back({v, v, v});
    TEzDIB g;
    Load(g, rows);
    TInterpolate sp;
    sp.SetMethod(TMethod::CSpline);
    g.FillGapsSpline(sp);
    std::vector<double> kx = {0, 3, 7, 10}, ky = {1000, 4000, 2500, 30000};
    for (int32_t y = 0; y < g.height(); ++y) {
        long double ref = ReferenceSpline(kx, ky, y);
        int64_t expect = std::clamp<int64_t>(std::llround(static_cast<double>(ref)), 0, kLevelTop);
        EXPECT_NEAR(g.GetLevel(1, y), expect, 1) << y;  // rounding of a value near .5 may differ
    }

    // A missing cell is no knot, and the gaps next to it become missing.
    std::vector<std::vector<uint16_t>> wide;
    for (uint16_t v : col)
        wide.push_back({v, v, v, v});
    wide[5][0] = M;
    TEzDIB m;
    Load(m, wide);
    m.FillGapsSpline(sp);
    EXPECT_EQ(m.GetLevel(0, 4), M);
    EXPECT_EQ(m.GetLevel(0, 6), M);
    EXPECT_NE(m.GetLevel(0, 1), M);
    EXPECT_EQ(m.GetLevel(1, 5), g.GetLevel(1, 5));

    // A row left with fewer than three knots fails the fill.
    TEzDIB few;
    Load(few, {{1, U, 2}, {U, U, U}, {3, U, 4}});
    try {
        few.FillGapsSpline(sp);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), text::kFewKnots);
    }
}

TEST(FillGapsSpline, LinesWiderThanAThousandKnots)
{
    TEzDIB g;
    g.SetSize(2000, 3, 0xFF);
    for (int32_t x = 0; x < 2000; ++x)
        for (int32_t y : {0, 1, 2})
            if (x % 2 == 0 || x == 1999)
                g.SetLevel(x, y, static_cast<uint16_t>(x * 10));
    TInterpolate sp;
    sp.SetMethod(TMethod::CSpline);
    g.FillGapsSpline(sp);
    EXPECT_NEAR(g.GetLevel(1001, 0), 10010, 1);
    EXPECT_NEAR(g.GetLevel(1001, 1), 10010, 1);
}

// ------------------------------------------------------------ the grid

TEST(LevelGrid, BoundsAndPolarLookup)
{
    TEzDIB g;
    EXPECT_FALSE(g.HasCells());
    EXPECT_EQ(g.GetLevel(0, 0), U);
    EXPECT_EQ(g.GetPolarLevel(0, 0), U);
    g.SetSize(80, 40, 0xFF);
    EXPECT_EQ(g.GetLevel(5, 5), U);
    EXPECT_FALSE(g.usedColumn(5));
    g.SetLevel(5, 5, 123);
    EXPECT_TRUE(g.usedColumn(5));
    EXPECT_EQ(g.GetLevel(80, 0), U);
    EXPECT_EQ(g.GetLevel(-1, 0), U);
    for (auto p : {std::pair<int, int>{80, 0}, {0, 40}, {-1, 3}}) {
        try {
            g.SetLevel(p.first, p.second, 1);
            FAIL() << "no exception";
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), text::kSetDibPixels);
        }
    }
    g.SetLevel(0, 39, 11);   // centre: last row
    g.SetLevel(0, 19, 22);   // radius 10 at angle 0
    g.SetLevel(20, 19, 33);  // radius 10 at pi/2: (79 * pi/2 / 2pi) rounds to 20
    EXPECT_EQ(g.GetPolarLevel(0, 0), 11);
    EXPECT_DOUBLE_EQ(g.lastRho, 0);
    EXPECT_DOUBLE_EQ(g.lastTheta, 0);
    EXPECT_EQ(g.GetPolarLevel(-10, 0), 22);
    EXPECT_EQ(g.GetPolarLevel(0, -10), 33);
    EXPECT_DOUBLE_EQ(g.lastRho, 20);
    EXPECT_NEAR(g.lastTheta, M_PI / 2, 1e-12);
    EXPECT_EQ(g.GetPolarLevel(0, 21), U);  // beyond the rim

    try {
        g.SetSize(65536, 1, 0xFF);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), text::kImageTooLarge);
    }
    EXPECT_EQ(g.width(), 80);  // unchanged
    g.Clear();
    EXPECT_FALSE(g.HasCells());
    EXPECT_EQ(g.GetLevel(0, 39), U);
}

TEST(AlignedMem, BoundariesAndRegistry)
{
    size_t before = AlignedMemCount();
    void *a = AllocAligned(13), *b = AllocAligned32(100);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 32, 0u);
    EXPECT_EQ(AlignedMemCount(), before + 2);
    FreeAligned(a);
    FreeAligned(nullptr);
    EXPECT_EQ(AlignedMemCount(), before + 1);
    {
        TInterpolate ip;
        ip.SetMethod(TMethod::CSpline);
        const double x[] = {0, 1, 2}, y[] = {0, 1, 0};
        ip.Prepare(3, x, y);
        EXPECT_EQ(AlignedMemCount(), before + 3);  // its table and work area
    }
    EXPECT_EQ(AlignedMemCount(), before + 1);
    EXPECT_EQ(AlignedMemFinish(), before + 1);  // frees what is left
    EXPECT_EQ(AlignedMemCount(), 0u);
}
