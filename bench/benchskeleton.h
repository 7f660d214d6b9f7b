#pragma once

// CGAL's straight skeleton as the reference of the benchmarks of our skeleton and roofs
// (built only where CGAL was found).
#ifdef CALDRIX_HAVE_CGAL

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace caldrix::bench {

using SkeletonKernel = CGAL::Exact_predicates_inexact_constructions_kernel;

// CGAL takes the interior on the left: our outline in reverse, through `plan` (a point's
// two plan coordinates).
template <class Point, class Plan>
std::vector<SkeletonKernel::Point_2> CgalOutline(const std::vector<Point>& outline, Plan plan) {
  std::vector<SkeletonKernel::Point_2> points;
  for (auto p = outline.rbegin(); p != outline.rend(); ++p) {
    const auto [u, v] = plan(*p);
    points.emplace_back(u, v);
  }
  return points;
}

// The latest event time of the interior skeleton (a distance; at one pitch the highest point is
// this time the pitch's slope); none when CGAL finds no skeleton.
inline std::optional<double> CgalLatestSkeletonTime(
    const std::vector<SkeletonKernel::Point_2>& points) {
  const auto skeleton = CGAL::create_interior_straight_skeleton_2(points.begin(), points.end());
  if (!skeleton) return std::nullopt;
  double latest = 0;
  for (auto v = skeleton->vertices_begin(); v != skeleton->vertices_end(); ++v)
    latest = std::max(latest, v->time());
  return latest;
}

}  // namespace caldrix::bench

#endif
