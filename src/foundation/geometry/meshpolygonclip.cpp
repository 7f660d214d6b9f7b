/*
 * Cuts a polygon by a plane, in float or in double, through one shared template that walks the
 * edges once and writes what lies on the kept side. Overloads of the signed distance pick the
 * arithmetic. The float form also takes a list of planes, each cut reading what the one before
 * wrote.
 */
#include "foundation/geometry/meshpolygonclip.h"

#include <algorithm>

namespace caldrix {

namespace {

float Distance(const MeshVertex& v, const Float4& plane) {
  return plane.x * v.position.x + plane.y * v.position.y + plane.z * v.position.z + plane.w;
}

double Distance(const DMeshVertex& v, const DPlane& plane) { return plane.Distance(v.position); }

// from + (to − from)·f over all eight values.
template <class Vertex, class Real>
Vertex LerpVertex(const Vertex& from, const Vertex& to, Real f) {
  auto mix = [f](Real a, Real b) { return a + (b - a) * f; };
  Vertex out = from;
  out.position = {mix(from.position.x, to.position.x), mix(from.position.y, to.position.y),
                  mix(from.position.z, to.position.z)};
  out.normal = {mix(from.normal.x, to.normal.x), mix(from.normal.y, to.normal.y),
                mix(from.normal.z, to.normal.z)};
  out.u = mix(from.u, to.u);
  out.v = mix(from.v, to.v);
  return out;
}

template <class Vertex, class PlaneType>
int ClipByPlane(const Vertex* source, int count, Vertex* destination, const PlaneType& plane) {
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const Vertex& p = source[i];
    const Vertex& s = source[(i + 1) % count];
    const auto c = Distance(p, plane);
    const auto e = Distance(s, plane);
    // The crossing is always interpolated from the kept vertex, so the two polygons that
    // share an edge get bit-identical crossings.
    if (c >= 0) {
      destination[written++] = p;
      // Here c ≥ 0 > e, so the divisor is positive: c = 1 and e = -3 give f = 0.25. With c = 0, f
      // is 0 and p is written twice.
      if (e < 0) destination[written++] = LerpVertex(p, s, c / (c - e));
    } else if (e > 0) {
      // For e = 0 nothing is added, since s is written on its own turn.
      destination[written++] = LerpVertex(s, p, e / (e - c));
    }
  }
  return written;
}

}  // namespace

int ClipMeshPolygonByPlane(const MeshVertex* source, int count, MeshVertex* destination,
                           const Float4& plane) {
  return ClipByPlane(source, count, destination, plane);
}

int ClipDPolygonByPlane(const DMeshVertex* source, int count, DMeshVertex* destination,
                        const DPlane& plane) {
  return ClipByPlane(source, count, destination, plane);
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
  // After the last swap `from` is the buffer just written: `destination` for an odd number of
  // planes, `source` for an even one, which needs the copy.
  if (from != destination) std::copy(from, from + std::max(count, 0), destination);
  return count;
}

}  // namespace caldrix
