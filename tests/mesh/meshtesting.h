#pragma once

// Small measures of built geometry shared by the builder tests.

#include <cmath>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "mesh/meshbuilder.h"

namespace caldrix::test {

using Triangle = std::vector<MeshVertex>;

// The builder's triangles after dropping those without area (a non-welding copy, so the
// builder itself is left alone).
inline std::vector<Triangle> SolidTriangles(const MeshBuilder& builder) {
  MeshBuilder copy(false);
  copy.Append(builder);
  copy.RemoveDegenerateTriangles();
  std::vector<Triangle> out;
  copy.GetTriangles(out);
  return out;
}

inline Point3 FaceNormal(const Triangle& t) {
  Point3 n = Cross(t[1].position - t[0].position, t[2].position - t[0].position);
  n.Normalize();
  return n;
}

inline double TriangleArea(const Triangle& t) {
  const Point3 n = Cross(t[1].position - t[0].position, t[2].position - t[0].position);
  return 0.5 * std::sqrt(double(Dot(n, n)));
}

inline double TotalArea(const std::vector<Triangle>& triangles) {
  double area = 0;
  for (const Triangle& t : triangles) area += TriangleArea(t);
  return area;
}

inline Box3 VertexBox(const std::vector<MeshVertex>& vertices) {
  Box3 box;
  for (const MeshVertex& v : vertices) box.AddPoint(v.position);
  return box;
}

inline float Length3(const Point3& v) { return std::sqrt(Dot(v, v)); }

}  // namespace caldrix::test
