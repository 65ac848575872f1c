// TriMeshMake: the triangular mesh of scattered points. The points are
// triangulated in level-grid pixels by an advancing front (a seed triangle,
// then one new point per step on the outer side of a front edge, then the
// concave corners of the front closed), the diagonals of convex quadrilaterals
// are flipped while a strictly shorter one exists (not a Delaunay criterion),
// and every triangle is filled with the levels interpolated linearly
// (barycentric) from its corners. Candidate points are tried in index order,
// so the mesh depends on the order of the points in the file.
//
// The mesh works on PlotData's meshX, meshY (positions, Y upwards) and meshZ
// (unrounded levels, 65534 for a missing value), which the drawing sizes and
// fills before it calls MakeTriangleMesh and FillTriangles; `triangles`
// keeps the mesh until the next AllocateDataArrays.
//
// The geometric tests run on the float32 coordinates in float64 arithmetic;
// TriangleArea, SquaredDistance and DistanceToLine round their results to
// float32, as do the two parameters of SegmentsCross. Searches over all
// points and edges go through spatial indexes (MeshSearch); the answers are
// those of a scan over every point and edge.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common.h"

namespace mirel {

// The state of the progress form "三角メッシュ自動生成": its text line and
// two bars. The Win32 form shows it (modeless) and repaints on onChange;
// without a form the record just keeps the values.
struct TMeshProgress {
    std::string label1 = "Version  0.01";
    int32_t ProgressBar1 = 0;  // 0-400: the stage (building, closing, flipping, filling)
    int32_t ProgressBar2 = 0;  // 0-100: progress within the stage
    std::function<void(const TMeshProgress &)> onChange;

    void Show(const std::string *label, int32_t bar1, int32_t bar2);
};

// The geometric tests of the mesh over a set of points.
class MeshGeometry {
public:
    MeshGeometry(const float *x, const float *y, int32_t count) : X(x), Y(y), n(count) {}

    // Half the cross product: positive when i, j, k run counter-clockwise.
    float TriangleArea(int32_t i, int32_t j, int32_t k) const;
    float SquaredDistance(int32_t i, int32_t j) const;
    // Whether segment p-q meets segment r-s; false when an end of one
    // coincides with an end of the other (p with r or s, q with r or s) and
    // for parallel segments.
    bool SegmentsCross(int32_t p, int32_t q, int32_t r, int32_t s) const;
    // Whether (px, py) lies in triangle t; a counter-clockwise triangle
    // includes its edges.
    bool PointInTriangle(const Triangle &t, float px, float py) const;
    // False when i is a vertex of t, else PointInTriangle of point i.
    bool PointStrictlyInTriangle(int32_t i, const Triangle &t) const;
    // Distance of (px, py) from the line through i and j (from point i when
    // i and j coincide).
    float DistanceToLine(int32_t i, int32_t j, float px, float py) const;
    float PointLineDistance(int32_t k, int32_t i, int32_t j) const
    {
        return DistanceToLine(i, j, X[k], Y[k]);
    }
    // Whether every point other than the ends lies on one side of edge e or
    // on its line.
    bool IsHullEdge(const FrontEdge &e) const;
    // Whether point k lies closer than 0.02 pixel to segment i-j, within its
    // span (squared distances to both ends below the segment's).
    bool Blocks(int32_t k, int32_t i, int32_t j) const;
    // Whether any other point blocks segment i-j (by a scan over all).
    bool EdgeBlocked(int32_t i, int32_t j) const;
    // Makes t counter-clockwise (swaps its second and third vertex when its
    // area is negative).
    void OrientCCW(Triangle &t) const;
    bool SameSpot(int32_t i, int32_t j) const { return X[i] == X[j] && Y[i] == Y[j]; }

    const float *X;
    const float *Y;
    int32_t n;
};

// The tests that the mesh's searches and flips run millions of times,
// inline.
namespace mesh_detail {
// A float64 result rounded to float32; values beyond its range become the
// infinity of their sign, as the floating-point unit rounds them.
inline float Narrow(double v)
{
    if (v > FLT_MAX)
        return HUGE_VALF;
    if (v < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(v);
}
}  // namespace mesh_detail

inline float MeshGeometry::TriangleArea(int32_t i, int32_t j, int32_t k) const
{
    double xi = X[i], yi = Y[i];
    return mesh_detail::Narrow(0.5 * ((X[j] - xi) * (Y[k] - yi) - (X[k] - xi) * (Y[j] - yi)));
}

inline float MeshGeometry::SquaredDistance(int32_t i, int32_t j) const
{
    double dx = double(X[i]) - X[j], dy = double(Y[i]) - Y[j];
    return mesh_detail::Narrow(dx * dx + dy * dy);
}

inline bool MeshGeometry::SegmentsCross(int32_t p, int32_t q, int32_t r, int32_t s) const
{
    if (SameSpot(p, r) || SameSpot(p, s) || SameSpot(r, q) || SameSpot(s, q))
        return false;
    double xp = X[p], yp = Y[p];
    double dxq = X[q] - xp, dyq = Y[q] - yp;
    double dxs = double(X[s]) - X[r], dys = double(Y[s]) - Y[r];
    double u = dxq * dys - dyq * dxs;
    if (u == 0 || std::isnan(u))
        return false;
    double prx = xp - X[r], pry = yp - Y[r];
    double t = mesh_detail::Narrow((dxs * pry - dys * prx) / u);
    double w = mesh_detail::Narrow((dxq * pry - dyq * prx) / u);
    return t >= 0 && t <= 1 && w >= 0 && w <= 1;
}

inline bool MeshGeometry::PointInTriangle(const Triangle &t, float px, float py) const
{
    auto c = [&](int32_t a, int32_t b) {
        double ax = double(X[a]) - px, ay = double(Y[a]) - py;
        double bx = double(X[b]) - px, by = double(Y[b]) - py;
        return ax * by - bx * ay > 0;
    };
    bool s[3];
    s[0] = c(t.v[0], t.v[2]);
    if (s[0]) {
        for (int i = 0; i < 3; ++i)
            s[i] = c(t.v[i], t.v[(i + 1) % 3]);
    } else {
        s[1] = c(t.v[1], t.v[0]);
        s[2] = c(t.v[2], t.v[1]);
    }
    return s[0] == s[1] && s[1] == s[2];
}

inline bool MeshGeometry::PointStrictlyInTriangle(int32_t i, const Triangle &t) const
{
    if (i == t.v[0] || i == t.v[1] || i == t.v[2])
        return false;
    return PointInTriangle(t, X[i], Y[i]);
}

inline bool MeshGeometry::Blocks(int32_t k, int32_t i, int32_t j) const
{
    float l = SquaredDistance(i, j);
    if (!(SquaredDistance(i, k) < l) || !(SquaredDistance(j, k) < l))
        return false;
    double a = TriangleArea(i, j, k);
    return 10000.0 * a * a < l;
}

// MakeTriangleMesh: builds data.triangles from meshX and meshY (pointCount
// points) and sets meshBuilt. Fewer than 3 points throw Exception("点数が
// 足りません（3点以上必要）") and leave the mesh empty. When no seed triangle
// exists (all points on one line, for instance) the mesh is empty but built.
// `progress` may be null.
void MakeTriangleMesh(PlotData &data, TMeshProgress *progress);

// FlipDiagonals: replaces the shared edge of two neighbouring triangles by
// the other diagonal of their quadrilateral when that diagonal crosses it,
// is strictly shorter and passes no point; repeats until a pass flips
// nothing; then orients every triangle counter-clockwise. (MakeTriangleMesh
// runs it; it is public for the tests.)
void FlipDiagonals(const MeshGeometry &g, std::vector<Triangle> *triangles, TMeshProgress *progress);

// FillTriangles: writes the levels of every triangle into data.levelGrid
// (row = grid height - 1 - mesh row): pixels inside a triangle get the
// barycentric level of its corners, rounded halves to even; a triangle with
// a missing corner is painted 65534 whole. Degenerate triangles (a zero
// corner height) are skipped; pixels outside the grid are not written.
// Pixels no triangle covers keep their level.
void FillTriangles(PlotData &data, TMeshProgress *progress);

namespace detail {
// The mesh of MakeTriangleMesh on bare arrays.
std::vector<Triangle> BuildTriangleMesh(const float *x, const float *y, int32_t n, TMeshProgress *progress);
}  // namespace detail

}  // namespace mirel
