/*
 * Tessellates each curve of a shape into a flat outline, looks up edge flags and joints through
 * the control points the vertices came from, and turns an outline round where its winding does not
 * fit its place in the list.
 */
#include "mesh/copingoutlines.h"

#include <algorithm>

#include "foundation/curves/curve.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "mesh/stripbuilder.h"
#include "outline/shape.h"

namespace caldrix {

namespace {

constexpr float kCopingCloseTolerance = 0.00001f;

// Judges by the sign of the plane's b; fewer than two points count as winding up.
bool OutlineWindsUp(const std::vector<Point3>& points) {
  if (points.size() < 2) return true;
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  return plane.b > 0.0f;
}

uint8_t StripJointOfCorner(int kind) {
  if (kind == 2) return kStripButtA;
  if (kind == 3) return kStripButtB;
  return kStripMitre;
}

}  // namespace

CopingOutlines PrepareCopingOutlines(const Shape& shape, float top, int32_t edgeSlot,
                                     int32_t cornerSlot) {
  CopingOutlines out;
  for (size_t k = 0; k < shape.curves.size(); ++k) {
    const Curve& source = *shape.curves[k];
    Curve copy = source;
    copy.Transform(shape.matrix);
    std::vector<Point3> p;
    std::vector<PolylineVertexInfo> infos;
    copy.Tessellate(p, false, &infos);
    if (p.size() >= 2 && Point3::IsNear(p.front(), p.back(), kCopingCloseTolerance)) {
      p.pop_back();
      infos.resize(p.size());
    }
    for (Point3& q : p) q.y = top;
    std::vector<uint8_t> sharp;
    GetCornerFlags(infos, sharp);
    sharp.resize(p.size(), 0);
    std::vector<uint8_t> e(p.size(), 0);
    std::vector<uint8_t> c(p.size(), kStripMitre);
    for (size_t j = 0; j < p.size() && j < infos.size(); ++j) {
      const int32_t id = infos[j].sourceId;
      // Points without a control point of their own keep the defaults, flag 0 and a mitre.
      if (id < 0 || static_cast<size_t>(id) >= source.points.size()) continue;
      const CurvePoint& control = source.points[static_cast<size_t>(id)];
      e[j] = control.data[static_cast<size_t>(edgeSlot)] > 0.0f ? 1 : 0;
      if (sharp[j])
        c[j] = StripJointOfCorner(static_cast<int>(control.data[static_cast<size_t>(cornerSlot)]));
    }
    if (OutlineWindsUp(p) != (k == 0)) {
      std::reverse(p.begin(), p.end());
      std::reverse(e.begin(), e.end());
      std::reverse(c.begin(), c.end());
      // A flag belongs to the edge after its point, so reversing leaves it one place off: points 0
      // 1 2 3 become 3 2 1 0 with flags e3 e2 e1 e0, and one step left puts e2 on the edge from 3
      // to 2. An empty hole gets here too, hence the size test.
      if (p.size() > 1) std::rotate(e.begin(), e.begin() + 1, e.end());
    }
    out.points.push_back(std::move(p));
    out.edges.push_back(std::move(e));
    out.corners.push_back(std::move(c));
  }
  return out;
}

}  // namespace caldrix
