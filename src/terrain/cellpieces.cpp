/*
 * Keeps the cut surface of a terrain cell as one polygon list, surfaces first and walls after
 * them, and answers ray, clipping and height queries on it. SplitByOutline rebuilds the list and
 * moves the wall boundary with it, so indices and point pointers taken earlier no longer hold.
 * RayTest and HeightRange read the whole list, while InsertWallCrossings reads only the walls.
 */
#include "terrain/cellpieces.h"

#include <algorithm>
#include <iterator>

#include "foundation/math/dplane.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/plane.h"
#include "foundation/math/rays.h"
#include "foundation/math/triangles.h"
#include "outline/bsp2d.h"

namespace caldrix {

namespace {
// The margin lets a ray that meets the seam between two neighbouring pieces still hit one of them.
constexpr float kPolygonGrow = 0.01f;
}  // namespace

bool CellPieces::RayTest(const Point3& origin, const Point3& direction, float length,
                         const Box3* box, Point3* hit, Point3* normal) const {
  for (const std::vector<Point3>& polygon : polygons) {
    if (!IntersectRayPolygon(origin, direction, length, box, polygon, hit, kPolygonGrow)) {
      continue;
    }
    // The upward normal is set first so that an empty polygon still yields a usable direction.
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

// Suppose two surfaces and one wall are each cut into one inside and one outside part. The list
// becomes two inside surfaces, two outside surfaces, the inside wall and the outside wall;
// wallIndex is 4, and points are collected from entries 0, 1 and 4.
void CellPieces::SplitByOutline(const Bsp2D& outline, std::vector<Point3*>& insidePoints) {
  using Polygons = std::vector<std::vector<Point3>>;
  const bool hasWalls = wallIndex >= 0;
  const size_t surfaces =
      hasWalls ? std::min(static_cast<size_t>(wallIndex), polygons.size()) : polygons.size();
  Polygons insideSurface, outsideSurface, insideWalls, outsideWalls;
  for (size_t i = 0; i < polygons.size(); ++i) {
    if (i < surfaces) {
      outline.ClipPointPolygons(polygons[i], insideSurface, &outsideSurface);
    } else {
      outline.ClipPointPolygons(polygons[i], insideWalls, &outsideWalls);
    }
  }
  // The counts are taken before the moves below empty these lists.
  const size_t insideSurfaceCount = insideSurface.size();
  const size_t insideWallCount = insideWalls.size();
  Polygons result = std::move(insideSurface);
  result.insert(result.end(), std::make_move_iterator(outsideSurface.begin()),
                std::make_move_iterator(outsideSurface.end()));
  const size_t firstWall = result.size();
  if (hasWalls) {
    wallIndex = static_cast<int>(firstWall);
    result.insert(result.end(), std::make_move_iterator(insideWalls.begin()),
                  std::make_move_iterator(insideWalls.end()));
    result.insert(result.end(), std::make_move_iterator(outsideWalls.begin()),
                  std::make_move_iterator(outsideWalls.end()));
  }
  polygons = std::move(result);
  // Pointers are gathered only from the finished list, since inserting polygons earlier could have
  // moved the points.
  insidePoints.clear();
  auto collect = [this, &insidePoints](size_t first, size_t count) {
    for (size_t i = first; i < first + count; ++i) {
      for (Point3& p : polygons[i]) insidePoints.push_back(&p);
    }
  };
  collect(0, insideSurfaceCount);
  if (hasWalls) collect(firstWall, insideWallCount);
}

// Each wall works on the polyline as already extended by the walls before it, so the points stay
// in order along the path.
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
      // An end on the plane already marks the crossing, so nothing is inserted. Past this test the
      // distances have opposite signs, which keeps the divisor below away from zero.
      if (sp == 0 || sq == 0 || sp == sq) continue;
      // With dp = 2 and dq = -6, t is 2 / 8 = 0.25, a quarter of the way from p to q.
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
  // The starting values are crossed over, and stay so only when no point was seen.
  if (lowest > highest) {
    lowest = highest = 0.0f;
    return false;
  }
  return true;
}

}  // namespace caldrix
