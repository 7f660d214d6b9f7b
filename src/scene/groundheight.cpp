#include "scene/groundheight.h"

#include "objects/sceneservices.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// Far enough above and below anything a design holds.
constexpr float kPickReach = 7200.0f;
constexpr int32_t kSurfacesMask = 0x70000;
constexpr int32_t kGroundMask = 0x30000;
constexpr int32_t kStandingPickMode = 2;

float PickDown(const Point3& point, int32_t mask, Object* ignore,
               PickRecord::FilterCallback filter) {
  const auto* scene = dynamic_cast<const Scene*>(&GetSceneServices());
  if (!scene) return 0.0f;
  PickRecord pick({point.x, kPickReach, point.z}, {point.x, -kPickReach, point.z}, mask, nullptr,
                  nullptr, ignore, kStandingPickMode, filter);
  scene->RayTest(pick);
  // Downwards, the nearest hit is the highest surface in reach.
  return pick.hit ? pick.hitPoint.y : 0.0f;
}

}  // namespace

float GetGroundHeightAt(const Point3& point, Object* ignore, PickRecord::FilterCallback filter) {
  return PickDown(point, kSurfacesMask, ignore, filter);
}

float ProbeGroundHeight(const Point3& point) {
  return PickDown(point, kGroundMask, nullptr, nullptr);
}

}  // namespace caldrix
