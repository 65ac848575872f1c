// QhullPeer: qhull (its reentrant C library) as the peer of the mesh, for
// the mesh benchmark and the completeness test: the triangle count of its
// Delaunay triangulation and the number of points on the convex hull's
// boundary.
#pragma once

#include <cstdio>
#include <utility>
#include <vector>

extern "C" {
#include "libqhull_r/qhull_ra.h"
}

namespace mirel {
namespace qhull_peer {

// Runs qhull with `flags` on the n points and calls visit(qh) on its result;
// returns false when qhull fails.
template <typename Fn>
bool Run(const float *x, const float *y, int n, const char *flags, Fn visit)
{
    std::vector<coordT> pts(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        pts[2 * i] = x[i];
        pts[2 * i + 1] = y[i];
    }
    qhT qh_qh;
    qhT *qh = &qh_qh;
    qh_zero(qh, stderr);
    std::vector<char> options(flags, flags + std::char_traits<char>::length(flags) + 1);
    bool ok = qh_new_qhull(qh, 2, n, pts.data(), False, options.data(), nullptr, stderr) == 0;
    if (ok)
        visit(qh);
    qh_freeqhull(qh, !qh_ALL);
    int curlong, totlong;
    qh_memfreeshort(qh, &curlong, &totlong);
    return ok;
}

// The number of triangles of qhull's Delaunay triangulation (the options of
// `qdelaunay Qt`); -1 when it fails.
inline long DelaunayTriangles(const float *x, const float *y, int n)
{
    long count = 0;
    bool ok = Run(x, y, n, "qhull d Qbb Qt", [&](qhT *qh) {
        facetT *facet;
        FORALLfacets {
            if (!facet->upperdelaunay)
                ++count;
        }
    });
    return ok ? count : -1;
}

// The number of points on the boundary of the convex hull: qhull's hull
// vertices and every point exactly on one of its edges; -1 when it fails.
inline long HullBoundaryPoints(const float *x, const float *y, int n)
{
    std::vector<std::pair<int, int>> edges;
    bool ok = Run(x, y, n, "qhull", [&](qhT *qh) {
        facetT *facet;
        FORALLfacets {
            vertexT *v0 = static_cast<vertexT *>(facet->vertices->e[0].p);
            vertexT *v1 = static_cast<vertexT *>(facet->vertices->e[1].p);
            edges.push_back({qh_pointid(qh, v0->point), qh_pointid(qh, v1->point)});
        }
    });
    if (!ok)
        return -1;
    long h = 0;
    for (int k = 0; k < n; ++k) {
        for (auto e : edges) {
            double ax = x[e.first], ay = y[e.first], bx = x[e.second], by = y[e.second];
            double cross = (bx - ax) * (y[k] - ay) - (by - ay) * (x[k] - ax);
            double dot = (x[k] - ax) * (bx - ax) + (y[k] - ay) * (by - ay);
            if (cross == 0 && dot >= 0 && dot <= (bx - ax) * (bx - ax) + (by - ay) * (by - ay)) {
                ++h;
                break;
            }
        }
    }
    return h;
}

}  // namespace qhull_peer
}  // namespace mirel
