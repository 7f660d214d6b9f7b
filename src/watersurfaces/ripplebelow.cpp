#include "watersurfaces/ripplebelow.h"

#include "scene/scene.h"
#include "watersurfaces/water.h"

namespace caldrix {

namespace {

// How far above and below the point the water is looked for.
constexpr float kBelowProbe = 4.0f;
// Every object kind, with the water surfaces of their water lists.
constexpr int32_t kBelowFilter = 0x7FFF0008;
constexpr int32_t kSmallRipple = 1;

}  // namespace

uint32_t AddRippleBelow(const WaterRayTest& rayTest, const Point3& point, float span,
                        float offset) {
  if (!rayTest) return 0;
  PickRecord pick({point.x, point.y + kBelowProbe, point.z},
                  {point.x, point.y - kBelowProbe, point.z}, kBelowFilter, nullptr, nullptr,
                  nullptr, 0);
  rayTest(pick);
  if (!pick.hit || pick.hitValue != kWaterHitValue || !pick.hitExtra) return 0;
  auto* surface = static_cast<Water*>(pick.hitExtra);
  return surface->AddRipple(pick.hitObject, pick.hitPoint, kSmallRipple, 0.0f, span, offset,
                            false);
}

uint32_t AddRippleBelow(const Scene& scene, const Point3& point, float span, float offset) {
  return AddRippleBelow([&scene](PickRecord& pick) { scene.RayTest(pick); }, point, span, offset);
}

}  // namespace caldrix
