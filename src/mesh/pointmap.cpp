/*
 * Adding takes a single map lookup that either finds the point's first index or stores the next
 * one.
 */
#include "mesh/pointmap.h"

namespace caldrix {

int PointMap::FindOrAdd(const Point3& point, bool* added) {
  const auto [it, inserted] = map_.try_emplace(point, pointCount);
  if (inserted) ++pointCount;
  if (added) *added = inserted;
  return it->second;
}

int PointMap::Find(const Point3& point) const {
  const auto it = map_.find(point);
  return it == map_.end() ? -1 : it->second;
}

int DPointMap::FindOrAdd(const DPoint3& point) {
  // The size is read before the append, so it is the new point's position.
  const auto [it, inserted] = map_.try_emplace(point, static_cast<int>(points.size()));
  if (inserted) points.push_back(point);
  return it->second;
}

}  // namespace caldrix
