#pragma once

#include <cstdint>

#include "outline/outlinegeometryservices.h"

namespace caldrix {

// The program's geometry services with the snapping rows filled: an object's outline offers
// its candidates to the snap engine, and an object snaps a point through the engine with
// every kind of the settings. The engine sits above the outline library, so the rows are
// filled here. Install one at start-up with SetGeometryServices. UI thread only.
class SnapGeometryServices : public OutlineGeometryServices {
 public:
  void OfferSnapTargets(Shape& shape, SnapEngine& snap, bool own, int32_t argument) override;
  Point3 Snap(SnapEngine& snap, const Point3& point) override;
};

}  // namespace caldrix
