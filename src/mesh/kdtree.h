#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

// Balanced two-dimensional trees that answer which stored point lies nearest to a given one:
// `KdTree2` over 2D points (retaining walls, the object coverage grid) and `KdTreeXZ` over the
// ground-plane position of 3D points (contours, path graders, the Delaunay support points),
// whose y plays no part in the search. Built once from a point list; the queries only read
// the tree, so one tree may serve several threads at once.

namespace caldrix {

// One nearest-point question and its answer so far. The caller sets `bestDistanceSquared`
// before asking: only stored points closer than that can be reported, so a small starting
// value leaves the record as it was when no point is that near. `bestValue` is filled by
// trees that store a value with each point and left alone by the others.
template <class P>
struct NearestPointQuery {
  P query{};
  P best{};
  float bestDistanceSquared = std::numeric_limits<float>::max();
  int32_t bestValue = -1;
};

namespace detail {

// The second split axis: y of a 2D point, z of a 3D one (x is the first).
inline float KdCoordinate(const Point2& p, int axis) { return axis == 0 ? p.x : p.y; }
inline float KdCoordinate(const Point3& p, int axis) { return axis == 0 ? p.x : p.z; }

inline float KdDistanceSquared(const Point2& a, const Point2& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}
inline float KdDistanceSquared(const Point3& a, const Point3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}

// Improves `query` from the subtree under `root`, whose split axis is `rootAxis` (0 x, 1 the
// second axis; the axes alternate with depth). `node(i, point, below, above)` reads node i:
// its point and its children (-1 for none). `better(i)` is told of each new best node. The
// child on the query's side is searched first (the one below when the node's coordinate is
// greater than the query's); the other only while the best distance exceeds the squared
// distance to the splitting line. Ties keep the earlier best. Iterative, so that a lopsided
// tree (points inserted in order) cannot exhaust the stack.
template <class P, class NodeFn, class BetterFn>
void FindNearestInTree(int32_t root, int rootAxis, NearestPointQuery<P>& query, NodeFn node,
                       BetterFn better) {
  struct Frame {
    int32_t node;
    int axis;
    int stage;
    int32_t second;
    float split;
  };
  std::vector<Frame> stack;
  if (root >= 0) stack.push_back({root, rootAxis, 0, -1, 0.0f});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.stage == 0) {
      const P* point = nullptr;
      int32_t below = -1;
      int32_t above = -1;
      node(frame.node, point, below, above);
      const float d = KdDistanceSquared(query.query, *point);
      if (d < query.bestDistanceSquared) {
        query.bestDistanceSquared = d;
        query.best = *point;
        better(frame.node);
      }
      const float nodeCoordinate = KdCoordinate(*point, frame.axis);
      const float queryCoordinate = KdCoordinate(query.query, frame.axis);
      const bool belowFirst = nodeCoordinate > queryCoordinate;
      const int32_t first = belowFirst ? below : above;
      frame.second = belowFirst ? above : below;
      frame.split = queryCoordinate - nodeCoordinate;
      frame.stage = 1;
      if (first >= 0) {
        const int axis = 1 - frame.axis;
        stack.push_back({first, axis, 0, -1, 0.0f});
      }
    } else if (frame.stage == 1) {
      frame.stage = 2;
      if (frame.second >= 0 && query.bestDistanceSquared > frame.split * frame.split) {
        const int axis = 1 - frame.axis;
        stack.push_back({frame.second, axis, 0, -1, 0.0f});
      }
    } else {
      stack.pop_back();
    }
  }
}

// The balanced tree behind KdTree2 and KdTreeXZ.
template <class P>
class BalancedKdTree {
 public:
  struct Children {
    int32_t below = -1;
    int32_t above = -1;
  };

  // Discards any previous tree and builds a balanced one: the median of the points sorted on
  // x (element count / 2) becomes node 0, then each half the same way on the other axis.
  // Nodes are numbered in creation order, depth first, the lower half before the upper.
  void Build(const std::vector<P>& input) {
    Free();
    std::vector<P> work = input;
    points.resize(work.size());
    children.resize(work.size());
    BuildRange(work, 0, static_cast<int32_t>(work.size()), 0);
  }

  // Improves `query` from the subtree of `node` with split axis `axis`; start with node 0 and
  // axis 0. An empty tree leaves the record as it was.
  void FindNearest(int32_t node, NearestPointQuery<P>& query, int axis) const {
    if (node < 0 || node >= nodeCount) return;
    FindNearestInTree<P>(
        node, axis, query,
        [this](int32_t i, const P*& point, int32_t& below, int32_t& above) {
          point = &points[i];
          below = children[i].below;
          above = children[i].above;
        },
        [](int32_t) {});
  }

  void Free() {
    points.clear();
    points.shrink_to_fit();
    children.clear();
    children.shrink_to_fit();
    nodeCount = 0;
  }

  // Node i is points[i] with children[i]; node 0 is the root.
  std::vector<P> points;
  std::vector<Children> children;
  int32_t nodeCount = 0;

 private:
  int32_t BuildRange(std::vector<P>& work, int32_t begin, int32_t end, int axis) {
    if (begin >= end) return -1;
    const int32_t middle = begin + (end - begin) / 2;
    std::nth_element(
        work.begin() + begin, work.begin() + middle, work.begin() + end,
        [axis](const P& a, const P& b) { return KdCoordinate(a, axis) < KdCoordinate(b, axis); });
    const int32_t node = nodeCount++;
    points[node] = work[middle];
    const int32_t below = BuildRange(work, begin, middle, 1 - axis);
    const int32_t above = BuildRange(work, middle + 1, end, 1 - axis);
    children[node] = {below, above};
    return node;
  }
};

}  // namespace detail

// Over 2D points: splits on x at the root, then y, alternating.
using KdTree2 = detail::BalancedKdTree<Point2>;
// Over the (x, z) of 3D points: splits on x at the root, then z, alternating; y is ignored.
using KdTreeXZ = detail::BalancedKdTree<Point3>;

}  // namespace caldrix
