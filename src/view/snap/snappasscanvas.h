#pragma once

#include "view/snap/snapcanvas.h"

namespace caldrix {

// The snap drawing of the running program: it queues into the current render pass through
// the screen sprites, the interface text, the wide lines and the line and polygon shaders.
// Without a pass (or a device) nothing is queued and the mode mask reads 0. UI thread only.
class SnapPassCanvas : public SnapCanvas {
 public:
  uint32_t ModeMask() override;
  int ViewKind() override;
  float PixelSize() override;
  ScreenView GetView() override;
  Point2 MeasureText(std::string_view text, int font, float size, int style) override;
  void DrawScreenQuad(const Box2& pixels, std::string_view texture, uint32_t colour,
                      float depth) override;
  void DrawText(std::string_view text, int font, float size, int style, const Point2& pos,
                uint32_t colour, float angle) override;
  void DrawWidePolyline(const std::vector<Point3>& points, bool closed, float width,
                        std::string_view texture, uint32_t colour) override;
  void DrawTriangles(const std::vector<Point3>& points, uint32_t colour) override;
  void DrawPolyline(const std::vector<Point3>& points, bool closed, uint32_t colour) override;
  void DrawSprite(std::string_view texture, const Point2& centre, float halfSize, uint32_t colour,
                  float depth) override;
  void DrawHighlightedOutline(const Polyline& outline) override;
};

}  // namespace caldrix
