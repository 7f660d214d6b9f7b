#include "outline/rastermask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "outline/polygonclip.h"
#include "platform/polygonfill.h"

namespace caldrix {

namespace {

// Points farther out than this are brought in by clipping the polygon to a box of this half
// size, which leaves the fill inside the mask as it was but keeps every coordinate a safe
// whole number for the painter.
constexpr float kCoordinateLimit = 4194304.0f;  // 2^22 texels

}  // namespace

RasterMask::RasterMask(const PixelRect& rect)
    : rect_(rect),
      width_(std::max(rect.right - rect.left, 0)),
      height_(std::max(rect.bottom - rect.top, 0)) {
  data_.assign(static_cast<size_t>(width_) * height_, 0);
}

bool RasterMask::FillPolygon(const std::vector<Point2>& polygon, float penWidth) {
  bool far = false;
  for (const Point2& p : polygon) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    far = far || std::abs(p.x) > kCoordinateLimit || std::abs(p.y) > kCoordinateLimit;
  }
  std::vector<Point2> clipped;
  const std::vector<Point2>* points = &polygon;
  if (far) {
    clipped = polygon;
    ClipPolygon2DToBox(clipped,
                       {-kCoordinateLimit, -kCoordinateLimit, kCoordinateLimit, kCoordinateLimit});
    points = &clipped;
  }
  std::vector<platform::FillPoint> texels;
  texels.reserve(points->size());
  for (const Point2& p : *points) {
    texels.push_back({static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
  }
  platform::FillPolygonCoverage(data_.data(), width_, height_, texels, penWidth);
  return true;
}

bool RasterMask::HasValue(uint8_t value, const PixelRect& area) const {
  const int left = std::max(area.left, rect_.left);
  const int top = std::max(area.top, rect_.top);
  const int right = std::min(area.right, rect_.left + width_);
  const int bottom = std::min(area.bottom, rect_.top + height_);
  if (left >= right || top >= bottom) return false;
  for (int row = top; row < bottom; ++row) {
    const uint8_t* start =
        data_.data() + static_cast<size_t>(row - rect_.top) * width_ + (left - rect_.left);
    if (std::memchr(start, value, static_cast<size_t>(right - left)) != nullptr) return true;
  }
  return false;
}

void RasterMask::Blur(int passes) {
  if (passes <= 0 || width_ < 3 || height_ < 3) return;
  const int w = width_;
  // Border texels are never written, so both buffers keep them from the copy.
  std::vector<uint8_t> next = data_;
  for (int pass = 0; pass < passes; ++pass) {
    for (int row = 1; row + 1 < height_; ++row) {
      const uint8_t* above = data_.data() + static_cast<size_t>(row - 1) * w;
      const uint8_t* here = above + w;
      const uint8_t* below = here + w;
      uint8_t* out = next.data() + static_cast<size_t>(row) * w;
      for (int x = 1; x + 1 < w; ++x) {
        const int sum = 4 * here[x] + 2 * (above[x] + below[x] + here[x - 1] + here[x + 1]) +
                        above[x - 1] + above[x + 1] + below[x - 1] + below[x + 1];
        out[x] = static_cast<uint8_t>(sum >> 4);
      }
    }
    std::swap(data_, next);
  }
}

}  // namespace caldrix
