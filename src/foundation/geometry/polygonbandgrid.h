#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point2.h"

namespace caldrix {

// Even-odd inside tests of many points against one polygon. The polygon's y range is cut into
// 200 bands, each listing the edges that reach into it (widened by a tenth of a band), so that
// a test looks only at the few edges of its point's band. Built once, then read-only (and safe
// to query from several threads).
class PolygonBandGrid {
 public:
  static constexpr int kBandCount = 200;

  // Builds the grid for the polygon, closed implicitly (the last point joins the first); edge
  // i runs from point i to point i + 1. A polygon without height (its y range below 1e-5, or
  // not finite) gives an empty grid, which contains nothing.
  void Build(const std::vector<Point2>& polygon);

  // Even-odd test. Horizontal edges never count; a point on a left border is outside and one
  // on a right border inside (the unit square holds (1, 0.5), not (0, 0.5)).
  bool Contains(const Point2& point) const;

 private:
  float BandCoordinate(float y) const { return (y - minimumY_) * scale_ + offset_; }

  std::vector<std::vector<int32_t>> bands_ = std::vector<std::vector<int32_t>>(kBandCount);
  float scale_ = 1.0f;  // band units per unit of y
  float minimumY_ = 0.0f;
  float offset_ = 0.0f;         // keeps the lowest point off band 0's lower border
  std::vector<Point2> points_;  // x unchanged, y in band units
  int32_t count_ = 0;
};

}  // namespace caldrix
