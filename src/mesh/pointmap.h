#pragma once

#include <map>
#include <vector>

#include "foundation/math/dpoint3.h"
#include "foundation/math/point3.h"

// Exact de-duplication of points into running indices, for builders that share vertices
// between pieces they make one at a time (streams, wall veneers). Points are equal only when
// every coordinate is bit for bit the same value: a point that differs in its last bit gets an
// index of its own.

namespace caldrix {

// Orders points by x, then y, then z, with exact comparison.
struct ComparePoints {
  bool operator()(const Point3& a, const Point3& b) const {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
  }
};

// The same order on doubles.
struct CompareDPoints {
  bool operator()(const DPoint3& a, const DPoint3& b) const {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
  }
};

class PointMap {
 public:
  // The index of the point: the one it got when first added, else the next running index
  // (`pointCount`, which then grows by one). `added` (may be null) tells which happened.
  int FindOrAdd(const Point3& point, bool* added = nullptr);
  // The point's index, or -1 when it was never added.
  int Find(const Point3& point) const;

  // The number of distinct points added.
  int pointCount = 0;

 private:
  std::map<Point3, int, ComparePoints> map_;
};

class DPointMap {
 public:
  // The index of the point in `points`: its own when present, else it is appended.
  int FindOrAdd(const DPoint3& point);

  // The distinct points in the order they were first added.
  std::vector<DPoint3> points;

 private:
  std::map<DPoint3, int, CompareDPoints> map_;
};

}  // namespace caldrix
