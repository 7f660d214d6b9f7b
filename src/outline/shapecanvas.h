#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Polyline;
struct ScreenView;

// One length label of an outline segment: where it goes (the point where 49 % of the run's
// length is reached), the ground direction of the run there, the run's plan (x, z) and 3D
// lengths, and its surveyor's bearing (empty unless asked for and the run is straight).
struct SegmentLengthLabel {
  Point3 position;
  Point3 direction;
  float planLength = 0.0f;
  float length3D = 0.0f;
  std::string bearing;
};

// What drawing an outline needs of the current render pass: its camera and the queues of
// screen sprites, wide lines and length labels, and the design settings that decide what is
// drawn. The renderer implements it over its pass; tests record the calls. UI thread only.
class ShapeCanvas {
 public:
  virtual ~ShapeCanvas() = default;

  // The current pass's view (screen rectangle and view-projection).
  virtual const ScreenView& GetView() const = 0;
  // Design setting "AutoDim": segment lengths are drawn.
  virtual bool ShowsAutoDimensions() const = 0;

  // Queues the outline line with the object's hover highlight and colour (0: the default).
  virtual void DrawOutline(const Polyline& outline, bool highlighted, uint32_t color) = 0;
  // Queues an unrotated screen sprite of the data-library texture centred on `screen`.
  virtual void DrawSprite(std::string_view texture, const Point2& screen, float halfSize,
                          uint32_t color) = 0;
  // Queues a wide line through world points, `width` pixels wide.
  virtual void DrawWideLine(std::string_view texture, const std::vector<Point3>& points,
                            float width, uint32_t color) = 0;
  // Queues the length labels, offset sideways by `offset`, in the current units.
  virtual void DrawLengthLabels(const std::vector<SegmentLengthLabel>& labels, float offset,
                                int style, int color) = 0;
};

}  // namespace caldrix
