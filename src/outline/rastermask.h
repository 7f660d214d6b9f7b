#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/projection.h"

namespace caldrix {

// An 8-bit coverage image over an integer rectangle: one byte per texel, row-major, row 0 at
// the top, 0 empty and 255 fully covered. Ground areas fill their outline into one mask per
// terrain tile and soften its edge before it becomes a mask texture.
class RasterMask {
 public:
  RasterMask() = default;
  // A zeroed mask over `rect` (right and bottom exclusive); an inverted rectangle holds no
  // texels.
  explicit RasterMask(const PixelRect& rect);

  const PixelRect& Rect() const { return rect_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Width() × Height() bytes.
  uint8_t* Data() { return data_.data(); }
  const uint8_t* Data() const { return data_.data(); }

  // Adds the anti-aliased coverage of the polygon (texel coordinates from the mask's top-left
  // corner, truncated toward zero to whole texels), filled by the non-zero winding rule and,
  // when `penWidth` is above 0, outlined with a pen of that width. Texels the polygon touches
  // take its coverage; the others keep theirs. Texel (i, j) spans [i, i + 1] × [j, j + 1].
  // False, with the mask unchanged, when a point is not finite.
  bool FillPolygon(const std::vector<Point2>& polygon, float penWidth);

  // True when some texel inside both `area` and the mask's rectangle (right and bottom
  // exclusive, in the rectangle's coordinates) holds `value`.
  bool HasValue(uint8_t value, const PixelRect& area) const;

  // Smooths the mask in place: each pass replaces every interior texel by the 3 × 3 weighted
  // mean (4 centre, 2 edge neighbours, 1 diagonal ones, over 16, truncated) of the previous
  // pass. The first and last rows and columns keep their values, so a mask narrower than 3
  // texels does not change.
  void Blur(int passes);

 private:
  std::vector<uint8_t> data_;
  PixelRect rect_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace caldrix
