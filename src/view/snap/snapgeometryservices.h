#pragma once

#include <cstdint>

#include "outline/outlinegeometryservices.h"

namespace caldrix {

// The program's geometry services with the rows that need the view filled: an object's
// outline offers its candidates to the snap engine, an object snaps a point through the
// engine with every kind of the settings, a point's screen rectangle is taken in a render
// pass and the point markers of sub-object editing are drawn into the current pass. The
// engine and the renderer sit above the outline library, so the rows are filled here.
// Install one at start-up with SetGeometryServices. UI thread only.
class SnapGeometryServices : public OutlineGeometryServices {
 public:
  void OfferSnapTargets(Shape& shape, SnapEngine& snap, bool own, int32_t argument) override;
  Point3 Snap(SnapEngine& snap, const Point3& point) override;
  // The point's position through the outline's matrix, projected in `pass` (as a screen
  // rectangle: small ones grow to the 16-pixel minimum); empty when the point does not exist.
  Box2 PointScreenRect(Shape& shape, RenderPass& pass, int32_t curve, int32_t point) override;
  // The control-point marker at a world position, when it shows in the current pass.
  void DrawPointMarker(const Point3& position) override;
  // The pass's viewport in square pixels.
  float ViewArea(RenderPass& pass) override;
};

}  // namespace caldrix
