// The triangular mesh: the small cases, random point sets checked for a
// valid triangulation of the convex hull, and the triangle fill on planar
// data (mesh_reference_test compares the triangles with the mesh as first
// built).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "MirelText.h"
#include "MeshSearch.h"
#include "TriMeshMake.h"

using namespace mirel;

namespace {

struct Points {
    std::vector<float> x, y;
    int32_t n() const { return static_cast<int32_t>(x.size()); }
    void Add(float px, float py)
    {
        x.push_back(px);
        y.push_back(py);
    }
};

std::vector<Triangle> Mesh(const Points &p)
{
    return detail::BuildTriangleMesh(p.x.data(), p.y.data(), p.n(), nullptr);
}

// Twice the signed area, exact for the small integer and float coordinates
// of these tests.
double Cross(const Points &p, int32_t a, int32_t b, int32_t c)
{
    return (double(p.x[b]) - p.x[a]) * (double(p.y[c]) - p.y[a]) -
           (double(p.x[c]) - p.x[a]) * (double(p.y[b]) - p.y[a]);
}

bool HasEdge(const std::vector<Triangle> &tris, int32_t a, int32_t b)
{
    for (const Triangle &t : tris)
        for (int v = 0; v < 3; ++v)
            if ((t.v[v] == a && t.v[(v + 1) % 3] == b) || (t.v[v] == b && t.v[(v + 1) % 3] == a))
                return true;
    return false;
}

// Twice the area of the convex hull, and its vertices counter-clockwise
// (the first repeated at the end).
double HullArea2(const Points &p, std::vector<int32_t> *vertices)
{
    std::vector<int32_t> idx(p.n());
    for (int32_t i = 0; i < p.n(); ++i)
        idx[i] = i;
    std::sort(idx.begin(), idx.end(), [&](int32_t a, int32_t b) {
        return p.x[a] < p.x[b] || (p.x[a] == p.x[b] && p.y[a] < p.y[b]);
    });
    std::vector<int32_t> h(2 * idx.size());
    size_t k = 0;
    for (size_t i = 0; i < idx.size(); ++i) {
        while (k >= 2 && Cross(p, h[k - 2], h[k - 1], idx[i]) <= 0)
            --k;
        h[k++] = idx[i];
    }
    for (size_t i = idx.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(p, h[k - 2], h[k - 1], idx[i]) <= 0)
            --k;
        h[k++] = idx[i];
    }
    double area2 = 0;
    for (size_t i = 0; i + 1 < k; ++i)
        area2 += double(p.x[h[i]]) * p.y[h[i + 1]] - double(p.x[h[i + 1]]) * p.y[h[i]];
    vertices->assign(h.begin(), h.begin() + static_cast<std::ptrdiff_t>(k));
    return area2;
}

bool ProperCross(const Points &p, int32_t a, int32_t b, int32_t c, int32_t d)
{
    if (a == c || a == d || b == c || b == d)
        return false;
    double d1 = Cross(p, a, b, c), d2 = Cross(p, a, b, d);
    double d3 = Cross(p, c, d, a), d4 = Cross(p, c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// A valid triangulation of the hull of points in general position: every
// triangle counter-clockwise with positive area, every point a vertex, no
// two edges crossing, no vertex inside another triangle, the areas adding up
// to no more than the hull's (no overlap), and every pixel centre of the hull
// inside a triangle (the hull is covered; an edge passing within 0.02 pixel
// of a point is blocked by design, which may leave a sliver thinner than
// that, so only pixels 0.05 inside the hull are asked for).
void ExpectValidTriangulation(const Points &p, const std::vector<Triangle> &tris)
{
    ASSERT_FALSE(tris.empty());
    std::vector<char> seen(p.n(), 0);
    double sum = 0;
    std::set<std::pair<int32_t, int32_t>> edges;
    for (const Triangle &t : tris) {
        double c = Cross(p, t.v[0], t.v[1], t.v[2]);
        ASSERT_GT(c, 0) << "triangle " << t.v[0] << " " << t.v[1] << " " << t.v[2];
        sum += c;
        for (int v = 0; v < 3; ++v) {
            seen[t.v[v]] = 1;
            int32_t a = t.v[v], b = t.v[(v + 1) % 3];
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    }
    for (int32_t i = 0; i < p.n(); ++i)
        EXPECT_TRUE(seen[i]) << "point " << i << " not in the mesh";
    std::vector<int32_t> hull;
    double hullArea2 = HullArea2(p, &hull);
    EXPECT_LE(sum, hullArea2 * (1 + 1e-9)) << "triangles overlap";
    float x0 = *std::min_element(p.x.begin(), p.x.end()), x1 = *std::max_element(p.x.begin(), p.x.end());
    float y0 = *std::min_element(p.y.begin(), p.y.end()), y1 = *std::max_element(p.y.begin(), p.y.end());
    MeshGeometry g(p.x.data(), p.y.data(), p.n());
    const int kx0 = static_cast<int>(std::ceil(x0)), ky0 = static_cast<int>(std::ceil(y0));
    const int w = static_cast<int>(x1) - kx0 + 1, hgt = static_cast<int>(y1) - ky0 + 1;
    std::vector<char> covered(static_cast<size_t>(w) * hgt, 0);
    for (const Triangle &t : tris) {
        float tx0 = std::min({p.x[t.v[0]], p.x[t.v[1]], p.x[t.v[2]]});
        float tx1 = std::max({p.x[t.v[0]], p.x[t.v[1]], p.x[t.v[2]]});
        float ty0 = std::min({p.y[t.v[0]], p.y[t.v[1]], p.y[t.v[2]]});
        float ty1 = std::max({p.y[t.v[0]], p.y[t.v[1]], p.y[t.v[2]]});
        for (int j = std::max(ky0, static_cast<int>(std::ceil(ty0))); j <= ty1 && j - ky0 < hgt; ++j)
            for (int k = std::max(kx0, static_cast<int>(std::ceil(tx0))); k <= tx1 && k - kx0 < w; ++k)
                if (g.PointInTriangle(t, static_cast<float>(k), static_cast<float>(j)))
                    covered[static_cast<size_t>(j - ky0) * w + (k - kx0)] = 1;
    }
    for (int j = ky0; j < ky0 + hgt; ++j) {
        for (int k = kx0; k < kx0 + w; ++k) {
            bool inHull = true;
            for (size_t h = 0; h + 1 < hull.size() && inHull; ++h) {
                double ax = p.x[hull[h]], ay = p.y[hull[h]];
                double bx = p.x[hull[h + 1]], by = p.y[hull[h + 1]];
                double c = (bx - ax) * (j - ay) - (by - ay) * (k - ax);
                inHull = c > 0.05 * std::hypot(bx - ax, by - ay);
            }
            if (inHull) {
                ASSERT_TRUE(covered[static_cast<size_t>(j - ky0) * w + (k - kx0)])
                    << "pixel " << k << "," << j << " of the hull not covered";
            }
        }
    }
    std::vector<std::pair<int32_t, int32_t>> e(edges.begin(), edges.end());
    for (size_t i = 0; i < e.size(); ++i)
        for (size_t j = i + 1; j < e.size(); ++j)
            ASSERT_FALSE(ProperCross(p, e[i].first, e[i].second, e[j].first, e[j].second))
                << "edges " << e[i].first << "-" << e[i].second << " and " << e[j].first << "-"
                << e[j].second << " cross";
    for (const Triangle &t : tris)
        for (int32_t k = 0; k < p.n(); ++k) {
            if (k == t.v[0] || k == t.v[1] || k == t.v[2])
                continue;
            bool inside = Cross(p, t.v[0], t.v[1], k) > 0 && Cross(p, t.v[1], t.v[2], k) > 0 &&
                          Cross(p, t.v[2], t.v[0], k) > 0;
            ASSERT_FALSE(inside) << "point " << k << " inside a triangle";
        }
}

Points RandomPoints(uint32_t seed, int n, float side)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(0, side);
    Points p;
    for (int i = 0; i < n; ++i)
        p.Add(d(rng), d(rng));
    return p;
}

}  // namespace

TEST(Mesh, SquareGivesTwoTrianglesAndNoFlip)
{
    Points p;
    p.Add(0, 0);
    p.Add(10, 0);
    p.Add(10, 10);
    p.Add(0, 10);
    std::vector<Triangle> t = Mesh(p);
    ASSERT_EQ(t.size(), 2u);
    ExpectValidTriangulation(p, t);
    // The diagonal of the seed triangle (0, 1, 2) stays: the other one is
    // not strictly shorter.
    EXPECT_TRUE(HasEdge(t, 0, 2));
}

TEST(Mesh, FlipTakesTheShorterDiagonal)
{
    Points p;
    p.Add(0, 0);
    p.Add(10, 0);
    p.Add(12, 10);
    p.Add(0, 1);
    std::vector<Triangle> t = Mesh(p);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(HasEdge(t, 1, 3));
    EXPECT_FALSE(HasEdge(t, 0, 2));
    ExpectValidTriangulation(p, t);
}

TEST(Mesh, APointOnASegmentBlocksIt)
{
    Points p;
    p.Add(0, 0);
    p.Add(10, 0);
    p.Add(5, 0.01f);  // within 0.02 pixel of the segment 0-1
    p.Add(5, 6);
    MeshGeometry geo(p.x.data(), p.y.data(), p.n());
    EXPECT_TRUE(geo.EdgeBlocked(0, 1));
    EXPECT_FALSE(geo.EdgeBlocked(0, 3));
    std::vector<Triangle> t = Mesh(p);
    EXPECT_FALSE(HasEdge(t, 0, 1));
    EXPECT_EQ(t.size(), 2u);
    p.y[2] = 0.03f;  // farther than 0.02: no longer blocks
    MeshGeometry geo2(p.x.data(), p.y.data(), p.n());
    EXPECT_FALSE(geo2.EdgeBlocked(0, 1));
}

TEST(Mesh, TooFewPointsAndPointsOnALine)
{
    PlotData d;
    d.pointCount = 2;
    d.meshX = {0, 1};
    d.meshY = {0, 1};
    try {
        MakeTriangleMesh(d, nullptr);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), text::kFewPoints);
    }
    EXPECT_FALSE(d.meshBuilt);

    // All points on one line: no seed triangle, an empty mesh.
    d.pointCount = 5;
    d.meshX = {0, 1, 2, 3, 4};
    d.meshY = {0, 2, 4, 6, 8};
    MakeTriangleMesh(d, nullptr);
    EXPECT_TRUE(d.meshBuilt);
    EXPECT_EQ(d.triangleCount(), 0);
}

TEST(Mesh, GeometryPredicates)
{
    Points p;
    p.Add(0, 0);   // 0
    p.Add(4, 0);   // 1
    p.Add(0, 4);   // 2
    p.Add(4, 4);   // 3
    p.Add(1, 1);   // 4
    MeshGeometry g(p.x.data(), p.y.data(), p.n());
    EXPECT_FLOAT_EQ(g.TriangleArea(0, 1, 2), 8);
    EXPECT_FLOAT_EQ(g.TriangleArea(0, 2, 1), -8);
    EXPECT_TRUE(g.SegmentsCross(0, 3, 1, 2));
    EXPECT_FALSE(g.SegmentsCross(0, 1, 2, 3));  // parallel
    EXPECT_FALSE(g.SegmentsCross(0, 1, 1, 3));  // shared end
    Triangle ccw{{0, 1, 2}}, cw{{0, 2, 1}};
    EXPECT_TRUE(g.PointInTriangle(ccw, 1, 1));
    EXPECT_TRUE(g.PointInTriangle(ccw, 2, 0));   // on an edge: inside when counter-clockwise
    EXPECT_FALSE(g.PointInTriangle(ccw, 3, 3));
    EXPECT_TRUE(g.PointInTriangle(cw, 1, 1));
    EXPECT_FALSE(g.PointStrictlyInTriangle(0, ccw));
    EXPECT_TRUE(g.PointStrictlyInTriangle(4, ccw));
    EXPECT_FLOAT_EQ(g.DistanceToLine(0, 1, 2, 3), 3);
    EXPECT_FLOAT_EQ(g.DistanceToLine(0, 0, 3, 4), 5);  // coinciding ends: distance from the point
    EXPECT_TRUE(g.IsHullEdge({0, 1}));
    EXPECT_FALSE(g.IsHullEdge({0, 3}));
    g.OrientCCW(cw);
    EXPECT_GT(g.TriangleArea(cw.v[0], cw.v[1], cw.v[2]), 0);
}

TEST(Mesh, RandomPointSetsTriangulateTheirHull)
{
    // Every third set is dense (a point per 10 pixels or so), where long
    // thin triangles, nearly collinear points and unreachable pockets arise.
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        Points p = RandomPoints(seed, 20 + 12 * static_cast<int>(seed), seed % 3 ? 500.0f : 60.0f);
        std::vector<Triangle> t = Mesh(p);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectValidTriangulation(p, t);
        if (HasFailure())
            return;
    }
}

TEST(Mesh, LatticePointsTriangulate)
{
    // Many points on common lines; shuffled so the order is no help.
    Points p;
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 9; ++j)
            cells.push_back({i, j});
    std::mt19937 rng(7);
    std::shuffle(cells.begin(), cells.end(), rng);
    for (auto c : cells)
        p.Add(c.first * 10.0f, c.second * 10.0f);
    std::vector<Triangle> t = Mesh(p);
    ExpectValidTriangulation(p, t);
    EXPECT_EQ(t.size(), 2u * 11 * 8);
}

// The point-in-triangle search against a scan of every point, on points
// that lie on a few rows and columns (where whole parts of the tree lie on
// one line and are decided at once), with or without scattered ones, for
// triangles of every kind between them; half the points are used.
TEST(Mesh, PointInTriangleSearchEqualsAScan)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(0, 60);
    for (int round = 0; round < 20; ++round) {
        std::vector<float> x, y;
        for (int k = 0; k < 300; ++k) {
            // Rows only, rows and columns, both with scattered points.
            int kind = round % 4 == 0 ? (k % 2) : round % 4 == 1 ? k % 4 : k % 5;
            float a = static_cast<float>(coord(rng)), b = static_cast<float>(coord(rng)) + 0.5f * (k % 2);
            if (kind == 0)
                x.push_back(b), y.push_back(10);
            else if (kind == 1)
                x.push_back(b), y.push_back(static_cast<float>(30 + round % 3));
            else if (kind == 2)
                x.push_back(20), y.push_back(b);
            else if (kind == 3)
                x.push_back(static_cast<float>(45 - round % 4)), y.push_back(b);
            else
                x.push_back(a + 0.25f), y.push_back(b + 0.125f);
        }
        const int32_t n = static_cast<int32_t>(x.size());
        MeshGeometry g(x.data(), y.data(), n);
        mesh::Searches search(g);
        std::vector<char> used(static_cast<size_t>(n), 0);
        for (int32_t k = 0; k < n; k += 2) {
            search.MarkUsed(k);
            used[static_cast<size_t>(k)] = 1;
        }
        std::uniform_int_distribution<int32_t> pick(0, n - 1);
        // Large triangles, and small ones (corners within 12 of the first),
        // which hold few points, so a part of the tree wrongly left out shows.
        auto nearTo = [&](int32_t a) {
            for (int tries = 0; tries < 200; ++tries) {
                int32_t b = pick(rng);
                if (std::fabs(x[b] - x[a]) <= 12 && std::fabs(y[b] - y[a]) <= 12)
                    return b;
            }
            return pick(rng);
        };
        for (int q = 0; q < 800; ++q) {
            const int32_t a = pick(rng);
            Triangle t{{a, q % 2 ? nearTo(a) : pick(rng), q % 2 ? nearTo(a) : pick(rng)}};
            for (bool unusedOnly : {false, true}) {
                bool want = false;
                for (int32_t k = 0; k < n && !want; ++k)
                    want = (!unusedOnly || !used[static_cast<size_t>(k)]) && g.PointStrictlyInTriangle(k, t);
                int32_t got = search.PointInside(t, unusedOnly);
                ASSERT_EQ(want, got >= 0) << "round " << round << ", triangle " << t.v[0] << " " << t.v[1] << " "
                                          << t.v[2];
                if (got >= 0) {
                    ASSERT_TRUE(g.PointStrictlyInTriangle(got, t));
                    ASSERT_TRUE(!unusedOnly || !used[static_cast<size_t>(got)]);
                }
            }
        }
    }
}

TEST(Mesh, ProgressReachesEveryStage)
{
    Points p = RandomPoints(3, 40, 100);
    PlotData d;
    d.pointCount = p.n();
    d.meshX = p.x;
    d.meshY = p.y;
    d.meshZ.assign(p.n(), 100.0f);
    TMeshProgress progress;
    std::vector<int32_t> stages;
    progress.onChange = [&](const TMeshProgress &pr) { stages.push_back(pr.ProgressBar1); };
    MakeTriangleMesh(d, &progress);
    EXPECT_EQ(progress.ProgressBar1, 300);
    EXPECT_NE(std::find(stages.begin(), stages.end(), 100), stages.end());
    EXPECT_NE(std::find(stages.begin(), stages.end(), 200), stages.end());
    std::string n = std::to_string(d.triangleCount());
    EXPECT_EQ(progress.label1, "fitting... " + n + "/" + n);
    d.levelGrid.SetSize(101, 101, 0xFF);
    FillTriangles(d, &progress);
    std::string last = std::to_string(d.triangleCount() - 1);
    EXPECT_EQ(progress.label1, "drawing... " + last + "/" + last);
}

// ------------------------------------------------------------------ fill

namespace {
// Mesh data on a W x H level grid for points p with levels z.
PlotData FillData(const Points &p, const std::vector<float> &z, int32_t w, int32_t h)
{
    PlotData d;
    d.pointCount = p.n();
    d.meshX = p.x;
    d.meshY = p.y;
    d.meshZ = z;
    MakeTriangleMesh(d, nullptr);
    d.levelGrid.SetSize(w, h, 0xFF);
    FillTriangles(d, nullptr);
    return d;
}
}  // namespace

TEST(Fill, PlanarDataComeOutExact)
{
    const int32_t w = 120, h = 80;
    Points p = RandomPoints(11, 60, 0);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> ux(0, w - 1), uy(0, h - 1);
    p.x.clear();
    p.y.clear();
    for (float cx : {0.0f, float(w - 1)})
        for (float cy : {0.0f, float(h - 1)})
            p.Add(cx, cy);
    for (int i = 0; i < 60; ++i)
        p.Add(ux(rng), uy(rng));
    auto plane = [](double x, double y) { return 1000 + 200 * x + 150 * y; };
    std::vector<float> z;
    for (int32_t i = 0; i < p.n(); ++i)
        z.push_back(static_cast<float>(plane(p.x[i], p.y[i])));
    PlotData d = FillData(p, z, w, h);
    int checked = 0;
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t k = 0; k < w; ++k) {
            uint16_t level = d.levelGrid.GetLevel(k, h - 1 - j);
            ASSERT_NE(level, kLevelUnset) << "pixel " << k << "," << j << " inside the hull";
            EXPECT_LE(std::fabs(level - plane(k, j)), 1.0) << k << "," << j;
            ++checked;
        }
    }
    EXPECT_EQ(checked, w * h);
}

TEST(Fill, MissingCornerAndOutsideTheHull)
{
    Points p;
    p.Add(10, 10);
    p.Add(50, 10);
    p.Add(30, 40);
    p.Add(70, 40);
    std::vector<float> z = {100, 200, 300, 65534};
    PlotData d = FillData(p, z, 80, 50);
    ASSERT_EQ(d.triangleCount(), 2);
    // The triangle of the three defined corners holds values, the one with
    // the missing corner is missing throughout, and outside stays unset.
    EXPECT_LT(d.levelGrid.GetLevel(30, 49 - 20), kLevelMissing);
    EXPECT_EQ(d.levelGrid.GetLevel(50, 49 - 30), kLevelMissing);
    EXPECT_EQ(d.levelGrid.GetLevel(2, 49 - 2), kLevelUnset);
    EXPECT_EQ(d.levelGrid.GetLevel(75, 49 - 45), kLevelUnset);
}

TEST(Fill, DegenerateTrianglesAreSkipped)
{
    PlotData d;
    d.meshX = {0, 5, 10, 5};
    d.meshY = {0, 0, 0, 5};
    d.meshZ = {1, 2, 3, 4};
    d.triangles = {{{0, 1, 2}}, {{0, 0, 3}}, {{0, 2, 3}}};
    d.levelGrid.SetSize(11, 6, 0xFF);
    FillTriangles(d, nullptr);
    // Only the real triangle (0, 2, 3) wrote levels.
    EXPECT_NE(d.levelGrid.GetLevel(5, 5 - 2), kLevelUnset);
    EXPECT_EQ(d.levelGrid.GetLevel(0, 5 - 5), kLevelUnset);
}
