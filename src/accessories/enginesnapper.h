#pragma once

#include <cstdint>

#include "foundation/math/point3.h"
#include "objects/control.h"
#include "scene/placement.h"
#include "view/snap/snapengine.h"

namespace caldrix {

class Object;
class Scene;
class View;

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

// The scene point under `cursor` in `view`, snapped through `engine` to the snap kinds the
// user's settings switch on (all of them without settings). `skip` (may be null) is the object
// being placed, which the pick looks through. False when nothing is hit.
bool PickUnderCursor(View& view, Scene& scene, SnapEngine& engine, WindowPoint cursor, Object* skip,
                     PlacementPoint& out);

}  // namespace caldrix
