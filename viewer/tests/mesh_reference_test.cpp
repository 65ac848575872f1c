// The mesh against the mesh as first built (mesh_reference): the same
// triangle list, in the same order, on random and adversarial point sets;
// and the mesh of random sets against a complete triangulation of their
// hull, whose point count comes from qhull.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <random>
#include <string>

#include "TriMeshMake.h"
#include "mesh_reference.h"

#include "QhullPeer.h"

using namespace mirel;

namespace {

struct Points {
    std::string name;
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

void ExpectSameTriangles(const Points &p, const std::vector<Triangle> &want)
{
    std::vector<Triangle> got = Mesh(p);
    ASSERT_EQ(got.size(), want.size()) << p.name;
    for (size_t i = 0; i < got.size(); ++i)
        for (int v = 0; v < 3; ++v)
            ASSERT_EQ(got[i].v[v], want[i].v[v]) << p.name << ": triangle " << i;
}

// Random sets of 100 to 3,000 points (sizes spread evenly on a log scale),
// in pictures from dense (a few pixels a point) to sparse, some with
// coordinates rounded to whole or half pixels (collinear runs and
// duplicates).
Points RandomSet(uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    Points p;
    int n = static_cast<int>(std::round(100 * std::pow(30.0, u(rng))));
    double side = std::sqrt(double(n)) * (seed % 4 == 0 ? 2 : seed % 4 == 1 ? 8 : 30);
    int rounding = seed % 5;  // 0: whole pixels, 1: halves, else none
    std::uniform_real_distribution<float> d(0, static_cast<float>(side));
    for (int i = 0; i < n; ++i) {
        float px = d(rng), py = d(rng);
        if (rounding == 0) {
            px = std::round(px);
            py = std::round(py);
        } else if (rounding == 1) {
            px = std::round(px * 2) / 2;
            py = std::round(py * 2) / 2;
        }
        p.Add(px, py);
    }
    p.name = "random set " + std::to_string(seed) + " (" + std::to_string(n) + " points)";
    return p;
}

std::vector<Points> AdversarialSets()
{
    std::vector<Points> sets;
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> u(0, 1);
    {
        // Runs of collinear points: rows, columns and diagonals among random
        // points, shuffled.
        Points p;
        p.name = "collinear runs";
        for (int i = 0; i < 60; ++i) {
            p.Add(5.0f * i, 100);
            p.Add(150, 3.0f * i);
            p.Add(2.0f * i, 2.0f * i);
            p.Add(0.5f * i + 30, 200 - 1.5f * i);
        }
        for (int i = 0; i < 200; ++i)
            p.Add(300 * u(rng), 300 * u(rng));
        std::vector<int> idx(p.n());
        for (int i = 0; i < p.n(); ++i)
            idx[i] = i;
        std::shuffle(idx.begin(), idx.end(), rng);
        Points q;
        q.name = p.name;
        for (int i : idx)
            q.Add(p.x[i], p.y[i]);
        sets.push_back(q);
    }
    {
        // Three straight rows, in file order and shuffled.
        Points p;
        p.name = "three rows";
        for (int i = 0; i < 600; ++i)
            p.Add(999 * u(rng), static_cast<float>((i % 3) * 500));
        sets.push_back(p);
        Points q;
        q.name = "three rows, one after the other";
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < 150; ++i)
                q.Add(static_cast<float>(i * 3 + r), static_cast<float>(r * 40));
        sets.push_back(q);
    }
    {
        // Duplicates: every point given twice or three times, some runs
        // consecutive.
        Points p;
        p.name = "duplicates";
        for (int i = 0; i < 250; ++i) {
            float px = 400 * u(rng), py = 400 * u(rng);
            int copies = 1 + i % 3;
            for (int c = 0; c < copies; ++c)
                p.Add(px, py);
        }
        sets.push_back(p);
    }
    {
        // Grids: in order, shuffled, and with a point nudged within the
        // blocking distance of a grid line.
        Points p;
        p.name = "grid in order";
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < 25; ++i)
                p.Add(i * 10.0f, j * 10.0f);
        sets.push_back(p);
        Points q = p;
        q.name = "grid shuffled";
        std::vector<int> idx(p.n());
        for (int i = 0; i < p.n(); ++i)
            idx[i] = i;
        std::shuffle(idx.begin(), idx.end(), rng);
        for (int i = 0; i < p.n(); ++i) {
            q.x[i] = p.x[idx[i]];
            q.y[i] = p.y[idx[i]];
        }
        sets.push_back(q);
        Points r = q;
        r.name = "grid with points near its lines";
        for (int i = 0; i < 30; ++i)
            r.Add(10.0f * (i % 24) + 5, 10.0f * (i % 19) + 0.01f);
        sets.push_back(r);
    }
    {
        // Tight clusters, rounded to quarter pixels.
        Points p;
        p.name = "clusters";
        std::normal_distribution<float> nd(0, 2);
        for (int i = 0; i < 900; ++i) {
            float cx = (i % 5) * 60.0f, cy = (i % 3) * 45.0f;
            p.Add(std::round((cx + nd(rng)) * 4) / 4, std::round((cy + nd(rng)) * 4) / 4);
        }
        sets.push_back(p);
    }
    {
        // All points on one line but the last: the seed search runs long.
        Points p;
        p.name = "one line and a point";
        for (int i = 0; i < 60; ++i)
            p.Add(static_cast<float>(i), 0.5f * i);
        p.Add(10, 40);
        sets.push_back(p);
        Points q;
        q.name = "one line";
        for (int i = 0; i < 40; ++i)
            q.Add(3.0f * i, 7.0f);
        sets.push_back(q);
    }
    {
        // A circle of points (every point on the hull) and a sloped line of
        // float points, nearly but not quite collinear.
        Points p;
        p.name = "circle and a sloped line";
        for (int i = 0; i < 300; ++i) {
            double a = 2 * M_PI * i / 300;
            p.Add(static_cast<float>(500 + 400 * std::cos(a)), static_cast<float>(500 + 400 * std::sin(a)));
        }
        for (int i = 0; i < 200; ++i)
            p.Add(200 + 2.7f * i, 300 + 1.3f * i);
        sets.push_back(p);
    }
    {
        // Found by fuzzing: duplicates, and points 13, 3 and 7 on one line
        // but for a float's last bit (in 13), so that segment 13-7 meets
        // edge 0-3 at its end 3 once the crossing's parameter is rounded to
        // float; and the same with 6 a last bit below its twin 5, where
        // segment 7-6 meets edge 3-5 at its end 5.
        const float xy[][2] = {{1, 7.45f}, {0, 0},     {0, 0},   {1.25f, 2.05f}, {1, 0.25f},
                               {10, 0.5f}, {10, 0.5f}, {3, 0.75f}, {0, 0},       {0, 0},
                               {0, 0},     {0, 0},     {1, 0.25f}, {0.375f, 2.7f}};
        for (int variant = 0; variant < 2; ++variant) {
            Points p;
            p.name = variant == 0 ? "a sliver beside a corner" : "a sliver and near twins";
            for (const auto &q : xy)
                p.Add(q[0], q[1]);
            if (variant == 0)
                p.y[13] = std::nextafter(p.y[13], 0.0f);
            else
                p.y[6] = std::nextafter(p.y[6], 0.0f);
            sets.push_back(p);
        }
    }
    return sets;
}

}  // namespace

// The sanitizer build runs every eighth random set only: the reference
// takes minutes there; the plain build runs them all.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint32_t kSetStride = 8;
#else
constexpr uint32_t kSetStride = 1;
#endif

TEST(MeshReference, RandomSetsGiveTheSameTriangles)
{
    for (uint32_t seed = 1; seed <= 200; seed += kSetStride) {
        Points p = RandomSet(seed);
        ExpectSameTriangles(p, mesh_reference::BuildTriangleMesh(p.x.data(), p.y.data(), p.n(), true));
        if (HasFatalFailure())
            return;
    }
}

TEST(MeshReference, AdversarialSetsGiveTheSameTriangles)
{
    for (const Points &p : AdversarialSets()) {
        ExpectSameTriangles(p, mesh_reference::BuildTriangleMesh(p.x.data(), p.y.data(), p.n(), true));
        // The reference's own searches as plain scans, where they are quick.
        if (p.n() <= 400)
            ExpectSameTriangles(p, mesh_reference::BuildTriangleMesh(p.x.data(), p.y.data(), p.n(), false));
        if (HasFatalFailure())
            return;
    }
}

// Small sets where rounding decides: points on a coarse lattice (so runs
// are collinear and points coincide), some copied from earlier ones, some
// moved by one to three float steps off the lattice.
TEST(MeshReference, SmallSetsNearDegenerateGiveTheSameTriangles)
{
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> count(4, 40), lattice(0, 40), pick(0, 5), steps(1, 3);
    for (int set = 0; set < 1500; ++set) {
        Points p;
        p.name = "small set " + std::to_string(set);
        const int n = count(rng);
        for (int i = 0; i < n; ++i) {
            float px = lattice(rng) * 0.25f, py = lattice(rng) * 0.25f;
            const int how = pick(rng);
            if (how == 0 && i > 0) {
                const int j = std::uniform_int_distribution<int>(0, i - 1)(rng);
                px = p.x[j];
                py = p.y[j];
            } else if (how == 1 || how == 2) {
                float &c = how == 1 ? px : py;
                const float toward = (rng() & 1) ? 1e9f : -1e9f;
                for (int k = steps(rng); k > 0; --k)
                    c = std::nextafter(c, toward);
            }
            p.Add(px, py);
        }
        ExpectSameTriangles(p, mesh_reference::BuildTriangleMesh(p.x.data(), p.y.data(), p.n(), true));
        ExpectSameTriangles(p, mesh_reference::BuildTriangleMesh(p.x.data(), p.y.data(), p.n(), false));
        if (HasFatalFailure())
            return;
    }
}

// The flips on lists that are no mesh: random triangles over a few points,
// where edges have three or more triangles from the start, or come to have
// them through a flip (the list starts with at most two at each edge), so
// the neighbours must be found through the table of edges. In one round of
// five the points come after 70,000 others that no triangle uses (past
// 65,536 points the flips keep their edges in wider keys).
TEST(MeshReference, FlipsOnTriangleSoupsAreTheReferenceFlips)
{
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> d(0, 20);
    int manifoldAtStart = 0;
    Points far;
    for (int32_t k = 0; k < 70000; ++k)
        far.Add(1e6f + static_cast<float>(k), 1e6f);
    for (int round = 0; round < 3000; ++round) {
        const int32_t n = 5 + round % 6;
        Points p = round % 5 == 4 ? far : Points{};
        const int32_t base = p.n();
        for (int32_t k = 0; k < n; ++k)
            p.Add(std::round(d(rng)), std::round(d(rng)));
        MeshGeometry g(p.x.data(), p.y.data(), p.n());
        std::uniform_int_distribution<int32_t> pick(base, base + n - 1);
        const bool manifold = round % 2 == 0;
        std::vector<Triangle> tris;
        std::map<std::pair<int32_t, int32_t>, int> sides;
        for (int t = 0, tries = 0; t < 2 * n && tries < 40 * n; ++tries) {
            Triangle tri{{pick(rng), pick(rng), pick(rng)}};
            if (tri.v[0] == tri.v[1] || tri.v[1] == tri.v[2] || tri.v[2] == tri.v[0])
                continue;
            if (manifold) {
                bool full = false;
                for (int e = 0; e < 3; ++e) {
                    int32_t a = tri.v[e], b = tri.v[(e + 1) % 3];
                    full = full || sides[{std::min(a, b), std::max(a, b)}] >= 2;
                }
                if (full)
                    continue;
                for (int e = 0; e < 3; ++e) {
                    int32_t a = tri.v[e], b = tri.v[(e + 1) % 3];
                    ++sides[{std::min(a, b), std::max(a, b)}];
                }
            }
            tris.push_back(tri);
            ++t;
        }
        manifoldAtStart += manifold;
        std::vector<Triangle> got = tris, want = tris;
        FlipDiagonals(g, &got, nullptr);
        mesh_reference::FlipDiagonals(g, &want);
        ASSERT_EQ(got.size(), want.size());
        for (size_t t = 0; t < got.size(); ++t)
            for (int v = 0; v < 3; ++v)
                ASSERT_EQ(got[t].v[v], want[t].v[v]) << "round " << round << ", triangle " << t;
    }
    EXPECT_GT(manifoldAtStart, 0);
}

TEST(MeshReference, RandomSetsAreCompleteTriangulations)
{
    // Float points in general position: every point a vertex, and the
    // count of a triangulation of the hull, 2N - h - 2, but for the slivers
    // the blocking rule leaves open: a point closer than 0.02 pixel to the
    // segment between two others, all three on the rim of the gap, so that
    // segment is refused as an edge and the mending refuses a triangle that
    // thin. Each such gap is a single sliver (its open sides, and the hull
    // side it may lie on, belong to one triangle thinner than 0.02 pixel).
    int slivers = 0;
    for (uint32_t seed = 1000; seed < 1040; seed += kSetStride) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> d(0, 999);
        Points p;
        int n = 200 + 100 * static_cast<int>(seed % 30);
        for (int i = 0; i < n; ++i) {
            float px = d(rng);
            p.Add(px, d(rng));
        }
        std::vector<Triangle> t = Mesh(p);
        std::vector<char> seen(n, 0);
        std::map<std::pair<int32_t, int32_t>, int> sides;
        for (const Triangle &tr : t) {
            for (int v = 0; v < 3; ++v) {
                seen[tr.v[v]] = 1;
                int32_t u = tr.v[v], w = tr.v[(v + 1) % 3];
                ++sides[{std::min(u, w), std::max(u, w)}];
            }
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), n) << "seed " << seed;
        long h = qhull_peer::HullBoundaryPoints(p.x.data(), p.y.data(), p.n());
        ASSERT_GT(h, 2);
        // The open sides inside the hull, grouped by the gap they bound.
        auto cross = [&](int32_t a, int32_t b, int32_t c) {
            return (double(p.x[b]) - p.x[a]) * (double(p.y[c]) - p.y[a]) -
                   (double(p.x[c]) - p.x[a]) * (double(p.y[b]) - p.y[a]);
        };
        auto onHull = [&](int32_t a, int32_t b) {
            bool left = false, right = false;
            for (int32_t k = 0; k < n; ++k) {
                double c = cross(a, b, k);
                left = left || c > 0;
                right = right || c < 0;
            }
            return !(left && right);
        };
        std::map<int32_t, std::set<int32_t>> rim;
        for (const auto &s : sides) {
            if (s.second == 1 && !onHull(s.first.first, s.first.second)) {
                rim[s.first.first].insert(s.first.second);
                rim[s.first.second].insert(s.first.first);
            }
        }
        std::set<int32_t> done;
        long gaps = 0;
        for (const auto &r : rim) {
            if (done.count(r.first))
                continue;
            std::set<int32_t> gap = {r.first};
            for (bool grew = true; grew;) {
                grew = false;
                for (int32_t v : std::set<int32_t>(gap))
                    for (int32_t w : rim[v])
                        grew = gap.insert(w).second || grew;
            }
            done.insert(gap.begin(), gap.end());
            ++gaps;
            ASSERT_EQ(gap.size(), 3u) << "seed " << seed << ": a gap with " << gap.size() << " corners";
            std::vector<int32_t> c(gap.begin(), gap.end());
            double area2 = std::fabs(cross(c[0], c[1], c[2]));
            double longest = 0;
            for (int i = 0; i < 3; ++i)
                longest = std::max(longest, std::hypot(double(p.x[c[i]]) - p.x[c[(i + 1) % 3]],
                                                       double(p.y[c[i]]) - p.y[c[(i + 1) % 3]]));
            EXPECT_LT(area2 / longest, 0.02) << "seed " << seed << ": a gap wider than a sliver";
        }
        slivers += static_cast<int>(gaps);
        EXPECT_EQ(static_cast<long>(t.size()) + gaps, 2L * n - h - 2) << "seed " << seed << ", " << n << " points";
    }
    RecordProperty("slivers", slivers);
}
