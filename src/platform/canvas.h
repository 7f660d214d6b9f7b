#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/geometry.h"

namespace caldrix::platform {

class Font;
class Image;

// How DrawText lays a text out in its rectangle (bits; the values are those the program's
// tables store). Ampersands are always drawn as they are.
enum TextFlag : unsigned {
  kTextLeft = 0x0,
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextTop = 0x0,
  kTextVCenter = 0x4,  // single lines only
  kTextBottom = 0x8,   // single lines only
  kTextWordBreak = 0x10,
  kTextSingleLine = 0x20,  // line breaks in the text are not followed
  kTextNoPrefix = 0x800,
  kTextPathEllipsis = 0x4000,  // "C:\folder\...\name.ext": the middle gives way
  kTextEndEllipsis = 0x8000,   // "A long te...": the end gives way
};

// How a scaled image is sampled.
enum class ImageFilter { kNearest, kSmooth };

// Draws into a window (its OnPaint gets one) or into an Image. Shapes in a Rect cover its
// pixels exactly (right and bottom edges outside); lines, frames and rectangles are
// aliased, polygons and ellipses antialiased. Every operation is clipped to the target and
// to the clip (see ExcludeClip). Images are drawn over what is there by their alpha.
class Canvas {
 public:
  // Draws into `target`, which must outlive the canvas. An empty image gives a canvas that
  // draws nothing.
  explicit Canvas(Image& target);
  ~Canvas();
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&&) = delete;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Size size() const;

  void FillRect(const Rect& rect, Color color);
  // A frame `width` pixels wide along the inside of the rectangle.
  void FrameRect(const Rect& rect, Color color, int width = 1);
  // From `from` towards `to`, without the last pixel, in the pen.
  void Line(Point from, Point to);
  // The pen's outline inside the rectangle, filled with the brush.
  void Rectangle(const Rect& rect);
  void Polygon(std::span<const PointF> points);
  // One connected anti-aliased line through the points, in the pen.
  void Polyline(std::span<const PointF> points);
  void Ellipse(const Rect& bounds);
  // From `top` at the top edge through `middle` at half height to `bottom` at the bottom.
  void GradientFill(const Rect& rect, Color top, Color middle, Color bottom);

  // The pen draws lines and outlines, the brush fills; either may be turned off.
  void SetPen(Color color, int width = 1);
  void ClearPen();
  void SetBrush(Color color);
  void ClearBrush();

  // The `source` part of the image scaled into `dest`, at `opacity` (0 to 1).
  void DrawImage(const Image& image, const Rect& dest, const Rect& source,
                 ImageFilter filter = ImageFilter::kNearest, double opacity = 1.0);
  // The whole image at `at`, unscaled.
  void DrawImage(const Image& image, Point at);
  // The `source` part at `at`, unscaled, with magenta (255, 0, 255) pixels left out.
  void DrawImageKeyed(const Image& image, Point at, const Rect& source);
  // The `source` part at `at`, unscaled, blended by `mask`: the first byte of the mask's
  // pixel at the same place (0 leaves the canvas, 255 covers it; the image's own alpha is
  // not used). The mask is laid out like the image.
  void DrawImageMasked(const Image& image, const Image& mask, Point at, const Rect& source);

  // Maps the coordinates of later operations: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy
  // (rectangles and clips given later are mapped too). The identity undoes it.
  void SetTransform(double m11, double m12, double m21, double m22, double dx, double dy);

  // Takes the rectangle out of the area that later operations may change.
  void ExcludeClip(const Rect& rect);

  // Draws the text in the rectangle (clipped to it), laid out by the TextFlag bits.
  void DrawText(std::string_view text, const Rect& rect, const Font& font, Color color,
                unsigned flags);

 private:
  friend struct CanvasAccess;
  struct Impl;
  Canvas();
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix::platform
