#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "mesh/kdtree.h"
#include "mesh/pointmap.h"

namespace caldrix {

// A ground-plane nearest-point tree that grows one point at a time, combined with a
// `PointMap` that keeps a point from being stored twice (the stream builder adds its points
// as it walks and asks for the nearest one on the way). The tree is not rebalanced: it splits
// on x at the root, then z, alternating, in insertion order.
class NearestPointMap {
 public:
  // Stores the point with the caller's value, unless it is already stored (exactly): then
  // nothing changes and the tree keeps the first value given for it.
  void Add(const Point3& point, int32_t value);

  // Improves `query` (ground-plane distances) from the stored points; on a better point its
  // value goes to `query.bestValue`. Each call carries its own query, so several may run at
  // once.
  void FindNearest(NearestPointQuery<Point3>& query) const;

  int NodeCount() const { return static_cast<int>(nodes_.size()); }

  PointMap map;

 private:
  struct Node {
    Point3 point;
    int32_t below = -1;
    int32_t above = -1;
    int32_t value = 0;
  };

  // Node 0 is the root.
  std::vector<Node> nodes_;
};

}  // namespace caldrix
