#pragma once

#include <cstdint>

#include "foundation/math/point3.h"
#include "scene/placement.h"
#include "view/snap/snapengine.h"

namespace caldrix {

// The placement pick's snapping through a tool's snap engine, limited to the snap kinds the
// user has switched on.
class EngineSnapper final : public PlacementSnapper {
 public:
  EngineSnapper(SnapEngine& engine, uint32_t enabled) : engine_(engine), enabled_(enabled) {}
  Point3 SnapPoint(const Point3& point, uint32_t kinds) override {
    return engine_.SnapFloatPoint(point, kSnapLockNone, static_cast<int>(kinds & enabled_));
  }
  void ResetCurrentSnap() override { engine_.Reset(); }

 private:
  SnapEngine& engine_;
  uint32_t enabled_;
};

}  // namespace caldrix
