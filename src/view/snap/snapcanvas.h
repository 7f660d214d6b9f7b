#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "foundation/math/screenrect.h"

namespace caldrix {

class Polyline;

// What the snap tips and aids need of the current render pass: its mode mask, view kind,
// pixel size and camera, and the queues of screen quads, screen text, wide lines, flat
// triangles, thin lines, sprites and highlighted outlines. The program's draws into the
// current pass (SnapPassCanvas); tests record the calls. UI thread only.
class SnapCanvas {
 public:
  virtual ~SnapCanvas() = default;

  // The pass's render-mode mask (1: the ordinary view pass).
  virtual uint32_t ModeMask() = 0;
  // 0 plan, 2 perspective.
  virtual int ViewKind() = 0;
  // World units per pixel at the pass's scale.
  virtual float PixelSize() = 0;
  // The pass's rectangle and view-projection.
  virtual ScreenView GetView() = 0;

  // The pixel size of `text` in font `font` (an index into the program's font list) at
  // `size` pixels with the style bits, from the top of its layout (MeasureScreenText).
  virtual Point2 MeasureText(std::string_view text, int font, float size, int style) = 0;
  // A pixel rectangle {left, top, right, bottom} filled with `texture` tinted by the
  // packed colour (red in the low byte) at sort depth `depth`.
  virtual void DrawScreenQuad(const Box2& pixels, std::string_view texture, uint32_t colour,
                              float depth) = 0;
  // Text with the top left of its ink at `pos` (pixels), in the packed colour, turned about
  // `pos` by `angle` radians, clockwise as seen (DrawScreenText).
  virtual void DrawText(std::string_view text, int font, float size, int style, const Point2& pos,
                        uint32_t colour, float angle) = 0;
  // A band `width` pixels wide through world points.
  virtual void DrawWidePolyline(const std::vector<Point3>& points, bool closed, float width,
                                std::string_view texture, uint32_t colour) = 0;
  // World triangles (every three points) filled flat.
  virtual void DrawTriangles(const std::vector<Point3>& points, uint32_t colour) = 0;
  // A thin line through world points.
  virtual void DrawPolyline(const std::vector<Point3>& points, bool closed, uint32_t colour) = 0;
  // A screen sprite centred on `centre` (pixels), `halfSize` pixels to each side.
  virtual void DrawSprite(std::string_view texture, const Point2& centre, float halfSize,
                          uint32_t colour, float depth) = 0;
  // An outline drawn as selected.
  virtual void DrawHighlightedOutline(const Polyline& outline) = 0;
};

}  // namespace caldrix
