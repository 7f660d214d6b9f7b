#include "foundation/geometry/polygonbandgrid.h"

#include <algorithm>
#include <cmath>

namespace caldrix {

void PolygonBandGrid::Build(const std::vector<Point2>& polygon) {
  for (auto& band : bands_) band.clear();
  scale_ = 1.0f;
  minimumY_ = 0.0f;
  offset_ = 0.0f;
  points_.clear();
  count_ = 0;

  float low = 9999999.0f;
  float high = -9999999.0f;
  for (const Point2& p : polygon) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  const float range = high - low;
  if (polygon.empty() || !(range >= 1e-5f) || !std::isfinite(range)) return;

  // The polygon spans band coordinates 0.0025 to about 199.0075: its top stays inside the
  // last band.
  minimumY_ = low;
  scale_ = kBandCount / range * 0.99502486f;
  offset_ = 0.0025f;
  count_ = static_cast<int32_t>(polygon.size());
  points_.reserve(polygon.size());
  for (const Point2& p : polygon) points_.push_back({p.x, BandCoordinate(p.y)});

  for (int32_t i = 0; i < count_; ++i) {
    const float ua = points_[static_cast<size_t>(i)].y;
    const float ub = points_[static_cast<size_t>((i + 1) % count_)].y;
    if (!(std::abs(ub - ua) >= 1e-5f)) continue;  // horizontal edges never count
    const auto band = [](float u) {
      return static_cast<int>(std::clamp(u, 0.0f, static_cast<float>(kBandCount - 1)));
    };
    const int lo = band(std::min(ua, ub) - 0.1f);
    const int hi = band(std::max(ua, ub) + 0.1f);
    for (int b = lo; b <= hi; ++b) bands_[static_cast<size_t>(b)].push_back(i);
  }
}

bool PolygonBandGrid::Contains(const Point2& point) const {
  if (count_ == 0) return false;
  const float u = BandCoordinate(point.y);
  // Truncation towards zero: a point less than a band below the polygon still looks at band 0
  // (and finds no crossing edge there).
  if (!(u > -1.0f && u < static_cast<float>(kBandCount))) return false;
  const std::vector<int32_t>& edges = bands_[static_cast<size_t>(static_cast<int>(u))];
  bool inside = false;
  for (const int32_t i : edges) {
    const Point2& a = points_[static_cast<size_t>(i)];
    const Point2& b = points_[static_cast<size_t>((i + 1) % count_)];
    if ((u <= a.y) == (u <= b.y)) continue;
    const bool leftOfA = point.x <= a.x;
    const bool leftOfB = point.x <= b.x;
    if (leftOfA && leftOfB) {
      inside = !inside;
    } else if (leftOfA != leftOfB) {
      // The x where the edge crosses the point's row.
      if (point.x <= b.x - (b.y - u) * (a.x - b.x) / (a.y - b.y)) inside = !inside;
    }
  }
  return inside;
}

}  // namespace caldrix
