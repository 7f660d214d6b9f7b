/*
 * Cuts a polygon down to the part on the non-negative side of one or more planes, interpolating
 * position, normal and texture coordinates at each crossing. The multi-plane version feeds each
 * result into the next cut, alternating between the caller's two buffers.
 */
#include "foundation/meshpolygonclip.h"

#include <algorithm>

namespace caldrix {

namespace {

float VertexDistance(const MeshVertex& v, const Float4& plane) {
  return plane.x * v.position.x + plane.y * v.position.y + plane.z * v.position.z + plane.w;
}

// from + (to − from)·f over all eight floats.
MeshVertex LerpVertex(const MeshVertex& from, const MeshVertex& to, float f) {
  auto mix = [f](float a, float b) { return a + (b - a) * f; };
  return {{mix(from.position.x, to.position.x), mix(from.position.y, to.position.y),
           mix(from.position.z, to.position.z)},
          {mix(from.normal.x, to.normal.x), mix(from.normal.y, to.normal.y),
           mix(from.normal.z, to.normal.z)},
          mix(from.u, to.u),
          mix(from.v, to.v)};
}

}  // namespace

// The buffers must not overlap, as source vertices are read again after output is written. A
// convex polygon gains at most one vertex per plane.
int ClipMeshPolygonByPlane(const MeshVertex* source, int count, MeshVertex* destination,
                           const Float4& plane) {
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const MeshVertex& p = source[i];
    const MeshVertex& s = source[(i + 1) % count];
    const float c = VertexDistance(p, plane);
    const float e = VertexDistance(s, plane);
    // The crossing is always interpolated from the kept vertex, so the two polygons that
    // share an edge get bit-identical crossings.
    if (c >= 0.0f) {
      destination[written++] = p;
      // Distances 3 and −1 give f = 3/4 from the kept vertex. A kept vertex exactly on the plane
      // gives f = 0 and is written twice.
      if (e < 0.0f) destination[written++] = LerpVertex(p, s, c / (c - e));
    } else if (c < 0.0f && e > 0.0f) {
      destination[written++] = LerpVertex(s, p, e / (e - c));
    }
  }
  return written;
}

int ClipMeshPolygonByPlanes(MeshVertex* source, int count, MeshVertex* destination,
                            const Float4* planes, int planeCount) {
  MeshVertex* from = source;
  MeshVertex* to = destination;
  for (int i = 0; i < planeCount; ++i) {
    count = ClipMeshPolygonByPlane(from, count, to, planes[i]);
    if (count < 3) return 0;
    std::swap(from, to);
  }
  // After an even number of planes, zero included, the result lies in `source`, which also serves
  // as scratch space.
  if (from != destination) std::copy(from, from + std::max(count, 0), destination);
  return count;
}

}  // namespace caldrix
