#include "terrain/cellpieces.h"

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
