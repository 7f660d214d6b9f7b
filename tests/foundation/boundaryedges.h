#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "foundation/math/point3.h"

namespace caldrix::test {

// Empty when the two sets of contours have the same directed edges in the ground plane, each
// end within `tolerance`, else the first edge one has and the other lacks. The region they
// bound is then the same whatever the contours' order, first points, or the way they are
// joined where the region touches itself at a single point. Repeated points and points on a
// straight run between their neighbours (within `tolerance`) are left out first: merges may
// keep or drop such points of other outlines that touch the boundary there.
inline std::string CompareBoundaryEdges(const std::vector<std::vector<Point3>>& actual,
                                        const std::vector<std::vector<Point3>>& expected,
                                        float tolerance) {
  struct DirectedEdge {
    Point3 from;
    Point3 to;
  };
  auto edgesOf = [tolerance](const std::vector<std::vector<Point3>>& contours) {
    std::vector<DirectedEdge> edges;
    for (const auto& c : contours) {
      std::vector<Point3> corners = c;
      for (bool changed = true; changed && corners.size() > 2;) {
        changed = false;
        for (size_t i = 0; i < corners.size() && corners.size() > 2; ++i) {
          const Point3& a = corners[(i + corners.size() - 1) % corners.size()];
          const Point3& p = corners[i];
          const Point3& b = corners[(i + 1) % corners.size()];
          const double ux = b.x - a.x, uz = b.z - a.z, px = p.x - a.x, pz = p.z - a.z;
          const double length = std::sqrt(ux * ux + uz * uz);
          const bool repeated = std::abs(px) <= tolerance && std::abs(pz) <= tolerance;
          const bool between = length > 0 && std::abs(ux * pz - uz * px) <= tolerance * length &&
                               ux * px + uz * pz >= 0 && ux * px + uz * pz <= length * length;
          if (repeated || between) {
            corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
          }
        }
      }
      if (corners.size() <= 2) continue;
      for (size_t i = 0; i < corners.size(); ++i) {
        edges.push_back({corners[i], corners[(i + 1) % corners.size()]});
      }
    }
    return edges;
  };
  auto near = [&](const Point3& p, const Point3& q) {
    return std::abs(p.x - q.x) <= tolerance && std::abs(p.z - q.z) <= tolerance;
  };
  const std::vector<DirectedEdge> ours = edgesOf(actual), theirs = edgesOf(expected);
  std::vector<bool> taken(ours.size(), false);
  for (const DirectedEdge& e : theirs) {
    bool found = false;
    for (size_t o = 0; o < ours.size() && !found; ++o) {
      if (!taken[o] && near(ours[o].from, e.from) && near(ours[o].to, e.to))
        taken[o] = found = true;
    }
    if (!found) {
      return "no edge from (" + std::to_string(e.from.x) + ", " + std::to_string(e.from.z) +
             ") to (" + std::to_string(e.to.x) + ", " + std::to_string(e.to.z) + ")";
    }
  }
  for (size_t o = 0; o < ours.size(); ++o) {
    if (!taken[o]) {
      return "extra edge from (" + std::to_string(ours[o].from.x) + ", " +
             std::to_string(ours[o].from.z) + ") to (" + std::to_string(ours[o].to.x) + ", " +
             std::to_string(ours[o].to.z) + ")";
    }
  }
  return {};
}

}  // namespace caldrix::test
