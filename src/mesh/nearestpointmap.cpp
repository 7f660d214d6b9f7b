/*
 * Stores points in a flat array linked by index into a two-axis tree. `Add` appends a node and
 * hangs it on a free slot, and `FindNearest` walks those links without changing them.
 */
#include "mesh/nearestpointmap.h"

namespace caldrix {

void NearestPointMap::Add(const Point3& point, int32_t value) {
  bool added = false;
  map.FindOrAdd(point, &added);
  if (!added) return;
  const int32_t index = static_cast<int32_t>(nodes_.size());
  // Appended before the descent, since growing the array would invalidate the `node` and `slot`
  // references.
  nodes_.push_back({point, -1, -1, value});
  if (index == 0) return;
  int32_t at = 0;
  for (int axis = 0;; axis = 1 - axis) {
    Node& node = nodes_[at];
    // Equal coordinates go above.
    const bool below = detail::KdCoordinate(node.point, axis) > detail::KdCoordinate(point, axis);
    int32_t& slot = below ? node.below : node.above;
    if (slot < 0) {
      slot = index;
      return;
    }
    at = slot;
  }
}

void NearestPointMap::FindNearest(NearestPointQuery<Point3>& query) const {
  if (nodes_.empty()) return;
  detail::FindNearestInTree<Point3>(
      0, 0, query,
      [this](int32_t i, const Point3*& point, int32_t& below, int32_t& above) {
        point = &nodes_[i].point;
        below = nodes_[i].below;
        above = nodes_[i].above;
      },
      [this, &query](int32_t i) { query.bestValue = nodes_[i].value; });
}

}  // namespace caldrix
