/*
 * Supplies what the water surfaces share: bounds worked out once at construction, the filling of a
 * pick that met water, and the screen view of the current pass for box picks.
 */
#include "watersurfaces/water.h"

#include <cmath>

#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "render/device/renderpass.h"

namespace caldrix {

Water::Water(int32_t kind, const Box3& box) : kind_(kind), box_(box) {
  centre_ = {(box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f,
             (box.minZ + box.maxZ) * 0.5f};
  // The distance from the centre to one corner is half the diagonal: a 6 by 8 by 0 box gives
  // offsets -3, -4, 0 and radius 5.
  const float dx = box.minX - centre_.x;
  const float dy = box.minY - centre_.y;
  const float dz = box.minZ - centre_.z;
  radius_ = std::sqrt(dx * dx + dy * dy + dz * dz);
}

uint32_t Water::AddRipple(Object*, const Point3&, int32_t, float, float, float, bool) { return 0; }

void TakeWaterHit(PickRecord& pick, Object* owner, Water* surface, const Point3& point,
                  float distance) {
  pick.hitPoint = point;
  pick.hitNormal = {0.0f, 1.0f, 0.0f};
  pick.bestDistance = distance;
  pick.hitValue = kWaterHitValue;
  pick.hitObject = owner;
  pick.hitPart = nullptr;
  pick.hitExtra = surface;
  pick.hit = true;
  // The notification comes last because it receives the pick itself and must find every field of
  // the new hit in place.
  if (pick.hitCallback) pick.hitCallback(pick);
}

bool ActiveWaterScreenView(ScreenView& out) {
  const RenderPass* pass = CurrentPass();
  if (!pass) return false;
  out = ScreenViewOf(*pass);
  return true;
}

}  // namespace caldrix
