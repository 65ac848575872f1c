// MeshFront: the advancing front that makes the mesh's triangles (the seed,
// the advance, the close of the front's inward corners and the mending of
// what they leave), before the diagonal flips.
#pragma once

#include <cstdint>
#include <vector>

#include "TriMeshMake.h"

namespace mirel {
namespace mesh {

// The triangles of the advancing front over the points of g, in the order
// they are made; empty when no seed triangle exists. `progress` may be null.
std::vector<Triangle> BuildFrontMesh(const MeshGeometry &g, TMeshProgress *progress);

// Shows a progress step: the label made from `format` with a and b (none
// when format is null) and the two bars; nothing when p is null.
void ShowProgress(TMeshProgress *p, const char *format, long a, long b, int32_t bar1, int32_t bar2);

// A percentage rounded halves to even.
int32_t Percent(double v);

}  // namespace mesh
}  // namespace mirel
