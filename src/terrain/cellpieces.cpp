#include "terrain/cellpieces.h"

#include "foundation/math/dplane.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/plane.h"
#include "foundation/math/rays.h"
#include "foundation/math/triangles.h"

namespace caldrix {

namespace {
constexpr float kPolygonGrow = 0.01f;
}  // namespace

bool CellPieces::RayTest(const Point3& origin, const Point3& direction, float length,
                         const Box3* box, Point3* hit, Point3* normal) const {
  for (const std::vector<Point3>& polygon : polygons) {
    if (!IntersectRayPolygon(origin, direction, length, box, polygon, hit, kPolygonGrow)) {
      continue;
    }
    if (normal) {
      *normal = {0.0f, 1.0f, 0.0f};
      if (!polygon.empty()) {
        Plane plane;
        ComputePolygonPlane(plane, polygon.data(), static_cast<int>(polygon.size()));
        *normal = {plane.a, plane.b, plane.c};
      }
    }
    return true;
  }
  return false;
}

void CellPieces::InsertWallCrossings(std::vector<Point3>& polyline) const {
  if (wallIndex < 0) return;
  auto side = [](double distance) { return distance < -1e-5 ? -1 : (distance > 1e-5 ? 1 : 0); };
  for (size_t w = static_cast<size_t>(wallIndex); w < polygons.size(); ++w) {
    const std::vector<Point3>& wall = polygons[w];
    if (wall.empty()) continue;
    DPlane plane;
    ComputePolygonDPlaneFromPoints(plane, wall.data(), static_cast<int>(wall.size()));
    for (size_t k = 0; k + 1 < polyline.size(); ++k) {
      const DPoint3 p{polyline[k].x, polyline[k].y, polyline[k].z};
      const DPoint3 q{polyline[k + 1].x, polyline[k + 1].y, polyline[k + 1].z};
      const double dp = plane.Distance(p), dq = plane.Distance(q);
      const int sp = side(dp), sq = side(dq);
      if (sp == 0 || sq == 0 || sp == sq) continue;
      const double t = dp / (dp - dq);
      const Point3 crossing{static_cast<float>(p.x + (q.x - p.x) * t),
                            static_cast<float>(p.y + (q.y - p.y) * t),
                            static_cast<float>(p.z + (q.z - p.z) * t)};
      polyline.insert(polyline.begin() + static_cast<std::ptrdiff_t>(k) + 1, crossing);
      ++k;  // the crossing is not tested again
    }
  }
}

bool CellPieces::HeightRange(float& lowest, float& highest) const {
  lowest = 9999999.0f;
  highest = -9999999.0f;
  for (const std::vector<Point3>& polygon : polygons) {
    for (const Point3& p : polygon) {
      if (p.y < lowest) lowest = p.y;
      if (p.y > highest) highest = p.y;
    }
  }
  if (lowest > highest) {
    lowest = highest = 0.0f;
    return false;
  }
  return true;
}

}  // namespace caldrix
