#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/dpoint3.h"

// Whether two convex polygons in space touch or overlap, by separating axes, in double
// precision. The solid boolean asks it for pairs of faces whose boxes already overlap, so a
// pair costs up to |A| × |B| axes.
//
// A polygon is a list of vertex records whose position is read: a DPoint3 itself, or the
// `position` field of a vertex (such as the mesh's double vertex).

namespace caldrix {

namespace detail {
inline const DPoint3& PositionOf(const DPoint3& p) { return p; }
template <class Vertex>
const DPoint3& PositionOf(const Vertex& v) {
  return v.position;
}
}  // namespace detail

// True when the projections of A and B on `axis` are apart by more than 1e-5.
template <class VertexA, class VertexB>
bool IsSeparatingAxis(const DPoint3& axis, const std::vector<VertexA>& a,
                      const std::vector<VertexB>& b) {
  double minA = 9999999, maxA = -9999999, minB = 9999999, maxB = -9999999;
  for (const VertexA& v : a) {
    const double d = Dot(detail::PositionOf(v), axis);
    minA = std::min(minA, d);
    maxA = std::max(maxA, d);
  }
  for (const VertexB& v : b) {
    const double d = Dot(detail::PositionOf(v), axis);
    minB = std::min(minB, d);
    maxB = std::max(maxB, d);
  }
  return minB > maxA + 1e-5 || minA > maxB + 1e-5;
}

// True when no separating axis exists (touching counts as overlapping); false for a polygon
// of fewer than three vertices. The normals are the unit normals of the polygons' planes.
template <class VertexA, class VertexB>
bool ConvexPolygonsOverlap(const std::vector<VertexA>& a, const DPoint3& normalA,
                           const std::vector<VertexB>& b, const DPoint3& normalB) {
  if (a.size() <= 2 || b.size() <= 2) return false;
  if (IsSeparatingAxis(normalA, a, b) || IsSeparatingAxis(normalB, a, b)) return false;
  const auto edge = [](const auto& polygon, size_t i) {
    return detail::PositionOf(polygon[(i + 1) % polygon.size()]) - detail::PositionOf(polygon[i]);
  };
  // Axes too short to have a direction are skipped.
  const auto separates = [&](DPoint3 axis) {
    return axis.Normalize() > 1e-5 && IsSeparatingAxis(axis, a, b);
  };
  if (std::abs(Dot(normalA, normalB)) > 0.99999) {
    // One plane (or parallel planes): the edge normals within the plane.
    for (size_t i = 0; i < a.size(); ++i) {
      if (separates(Cross(edge(a, i), normalA))) return false;
    }
    for (size_t i = 0; i < b.size(); ++i) {
      if (separates(Cross(edge(b, i), normalB))) return false;
    }
    return true;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    const DPoint3 edgeA = edge(a, i);
    for (size_t j = 0; j < b.size(); ++j) {
      if (separates(Cross(edgeA, edge(b, j)))) return false;
    }
  }
  return true;
}

}  // namespace caldrix
