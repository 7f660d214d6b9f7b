/*
 * Mirrors the list by swapping pairs from both ends until they meet midway.
 */
#include "foundation/polylines/reversepoints.h"

#include <utility>

namespace caldrix {

void ReversePoints(std::vector<Point3>& points) {
  const size_t n = points.size();
  for (size_t i = 0; i < n / 2; ++i) std::swap(points[i], points[n - 1 - i]);
}

}  // namespace caldrix
