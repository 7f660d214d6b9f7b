#pragma once

#include <vector>

#include "foundation/curves/range.h"

namespace caldrix {

namespace platform {
class Canvas;
}

// Draws a Range on a canvas: its curve as one anti-aliased line, its points as icons of the
// small strip.
class CanvasRangeTarget : public RangeDrawTarget {
 public:
  explicit CanvasRangeTarget(platform::Canvas& canvas) : canvas_(canvas) {}

  void DrawLine(const std::vector<Point2>& points, uint32_t colorRef) override;
  void DrawStripIcon(const Rect& rect, int icon) override;

 private:
  platform::Canvas& canvas_;
};

}  // namespace caldrix
