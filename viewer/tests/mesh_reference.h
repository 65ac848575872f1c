// The mesh as first built, kept as the reference of the mesh tests.
#pragma once

#include <vector>

#include "TriMeshMake.h"

namespace mirel {
namespace mesh_reference {

// The triangles of the advancing front and the diagonal flips; `indexed`
// false runs every search as a scan over all points and edges.
std::vector<Triangle> BuildTriangleMesh(const float *x, const float *y, int32_t n, bool indexed);

// The diagonal flips alone, on any list of triangles.
void FlipDiagonals(const MeshGeometry &g, std::vector<Triangle> *triangles);

}  // namespace mesh_reference
}  // namespace mirel
