#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

// Helpers of the clipping tests: exact areas, brute-force winding numbers and seeded outlines.

namespace caldrix::test {

// Twice the signed area is summed; positive for counter-clockwise in x right, y up.
inline double SignedArea(const std::vector<Point2>& polygon) {
  double sum = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point2& a = polygon[i];
    const Point2& b = polygon[(i + 1) % polygon.size()];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return sum / 2;
}

// The same over the ground (x, z) of 3D points.
inline double SignedAreaXZ(const std::vector<Point3>& polygon) {
  double sum = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point3& a = polygon[i];
    const Point3& b = polygon[(i + 1) % polygon.size()];
    sum += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
  }
  return sum / 2;
}

// The winding number of the closed polygon about (x, y), by crossings of a ray toward +x.
inline int WindingNumber(const std::vector<Point2>& polygon, double x, double y) {
  int winding = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point2& a = polygon[i];
    const Point2& b = polygon[(i + 1) % polygon.size()];
    const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
    if (a.y <= y && b.y > y && side > 0) ++winding;
    if (a.y > y && b.y <= y && side < 0) --winding;
  }
  return winding;
}

// A star-shaped outline about (cx, cy): `count` points at seeded radii between `inner` and
// `outer`, counter-clockwise in x right, y up.
inline std::vector<Point2> StarOutline(int count, float cx, float cy, float inner, float outer,
                                       unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> radius(inner, outer);
  std::vector<Point2> points;
  for (int i = 0; i < count; ++i) {
    const double a = 2.0 * 3.14159265358979323846 * i / count;
    const float r = radius(random);
    points.push_back(
        {cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
  }
  return points;
}

inline std::vector<Point3> ToXZ(const std::vector<Point2>& points, float y = 0) {
  std::vector<Point3> out;
  for (const Point2& p : points) out.push_back({p.x, y, p.y});
  return out;
}

}  // namespace caldrix::test
