#pragma once

#include <cstdint>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Object;
class PickRecord;
class MeshCollector;
struct ScreenView;

// The kinds of water surface.
inline constexpr int32_t kWaterPool = 0;
inline constexpr int32_t kWaterStream = 1;
inline constexpr int32_t kWaterSheet = 2;
inline constexpr int32_t kWaterJet = 3;

// The filter bit a pick needs to reach water surfaces.
inline constexpr int32_t kPickWater = 0x8;
// The hit value of a pick that met a water surface; the surface is in `hitExtra`.
inline constexpr int32_t kWaterHitValue = 5;

// An animated water surface: a render-side object that its owner (a pool, pond, stream, an
// accessory's water part ...) builds with its geometry and throws away at the next rebuild. It
// has no handle, is never saved and is never picked as an object of its own: picks that reach
// it report its owner. UI thread only.
class Water {
 public:
  // Stores the kind and world bounds; the centre is the box's midpoint and the radius half its
  // diagonal.
  Water(int32_t kind, const Box3& box);
  virtual ~Water() = default;
  Water(const Water&) = delete;
  Water& operator=(const Water&) = delete;

  // Per-frame work before drawing (moving vertices); nothing by default.
  virtual void Update() {}
  // Queues the surface's shader items for the current pass.
  virtual void Draw() = 0;
  // Queues the planar reflection mask for the current pass; nothing by default.
  virtual void DrawReflectionMask() {}
  // Queues the surface into the snow-depth pass; nothing by default.
  virtual void DrawSnowDepth() {}
  // True when the surface reflects through a mirror plane.
  virtual bool HasReflection() const { return false; }
  virtual int32_t GetKind() const = 0;
  // Adds a ripple source where the vertical through `point` meets the surface (times in
  // seconds of the animation clock); `kind` 1 is a small ripple. Answers the source's id, or 0
  // when the surface has no simulation or the point is not over or under it.
  virtual uint32_t AddRipple(Object* owner, const Point3& point, int32_t kind, float start,
                             float span, float offset, bool repeat);
  // Removes the ripple source `id`; an id that is gone changes nothing.
  virtual void RemoveRipple(uint32_t /*id*/) {}
  // Offers a hit on the surface to `pick` as a hit on `owner` (may be null).
  virtual void HitTest(PickRecord& /*pick*/, Object* /*owner*/) {}
  // The colour of the owner's lights, for surfaces whose programs light themselves.
  virtual void SetLightColor(float /*r*/, float /*g*/, float /*b*/) {}
  // Adds a plain mesh of the surface to a mesh collection; nothing by default.
  virtual void CollectMeshes(MeshCollector& /*collector*/) {}
  // Queues the surface as seen from above in a plan pass; nothing by default.
  virtual void DrawPlan() {}

  const Box3& box() const { return box_; }
  const Point3& centre() const { return centre_; }
  float radius() const { return radius_; }

 protected:
  int32_t kind_;
  Box3 box_;
  Point3 centre_;
  float radius_ = 0.0f;
};

// The cursor pick of objects, the only pick falling sheets and jets answer.
inline constexpr int32_t kPickModeCursor = 1;

// Stores an accepted hit on `surface` in `pick`: the point at `distance`, an upward normal, the
// water hit value, `owner` as the hit object and the surface in `hitExtra`; then the pick's
// hit notification.
void TakeWaterHit(PickRecord& pick, Object* owner, Water* surface, const Point3& point,
                  float distance);

// The screen of the active viewport (the current render pass) for box picks; false without one.
bool ActiveWaterScreenView(ScreenView& out);

}  // namespace caldrix
