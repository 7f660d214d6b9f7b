#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/point3.h"
#include "foundation/polylines/linestyle.h"

namespace caldrix {

struct Box3;
class Polyline;
namespace platform::gpu {
class View;
}
class WideLineRenderGeom;

// An outline drawn as a textured band of the style's width, in the plan and in 3D: plan
// shapes, lot lines, dimensions, selection and snapping aids. The strip (dash pattern in its
// texture coordinates) is built once and kept until the style or the drawn width changes; the
// polylines of one line are stitched into one strip so that one item draws them all. Owned by
// the object that draws it. UI thread.
class WideLine {
 public:
  // `height` kKeepHeight (9999999) keeps each point's own height, anything else flattens the
  // line to it; `heightOffset` is added to every vertex. `depthOff` asks for the line to be
  // drawn without a depth test, granted only when the points keep their own heights.
  // `useTileShader` draws it in 3D with the terrain tiles (on the ground) instead of over the
  // scene.
  WideLine(const LineStyle& style, std::vector<std::vector<Point3>> curves, bool closed,
           float height, float heightOffset, bool depthOff, bool useTileShader);
  WideLine(const LineStyle& style, const Polyline& polyline, bool closed, float height,
           float heightOffset, bool depthOff);
  ~WideLine();
  WideLine(const WideLine&) = delete;
  WideLine& operator=(const WideLine&) = delete;

  // Queues the line for the current pass at `planDepth` (the plan's sort depth), first taking
  // `style` when it differs. In a plan pass the line is never thinner than one pixel: the
  // strip is rebuilt at the pass's pixel size while that exceeds the style's width (so a width
  // of 0 is a hairline there). Style 0, a negative width or a line without geometry queues
  // nothing.
  void Draw(const LineStyle& style, float planDepth);
  // Rebuilds the strip at `builtWidth`.
  void BuildGeometry();
  // Grows `box` by every point of every polyline.
  void ExtendBounds(Box3& box) const;

  const LineStyle& Style() const { return style_; }
  float BuiltWidth() const { return builtWidth_; }
  // The depth flag handed to the items: 0 without a depth test, 1 with one.
  int DepthFlag() const { return depthFlag_; }
  const std::vector<std::vector<Point3>>& Curves() const { return curves_; }
  // The built strip, or none.
  const std::shared_ptr<const WideLineRenderGeom>& Geometry() const { return geom_; }
  // How many times the strip was built (for tests and statistics).
  uint64_t builds = 0;

 private:
  LineStyle style_;
  float builtWidth_ = 0.0f;
  std::vector<std::vector<Point3>> curves_;
  bool closed_ = false;
  float height_ = 0.0f;
  float heightOffset_ = 0.0f;
  int depthFlag_ = 1;
  std::shared_ptr<const WideLineRenderGeom> geom_;
  bool useTileShader_ = false;
  bool warned_ = false;  // a bad style or width is said once
};

// The dash texture of line style `style` (0..5), loaded on first use and kept; none outside
// the range or without the texture registry.
std::shared_ptr<const platform::gpu::View> LineStyleTexture(int style);

}  // namespace caldrix
