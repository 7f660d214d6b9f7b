#pragma once

#include <cstdint>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

class Object;
class ModelPart;
struct ScreenView;

// One ray pick: a ray segment, the best hit found so far and the rules for accepting a hit.
// The scene offers the terrain and the candidate objects to it; objects test their own
// geometry and offer hits through AddHit, which keeps only the nearest acceptable one. A record
// lives for one pick and is used by one thread at a time.
class PickRecord {
 public:
  // Filter bits.
  static constexpr int32_t kFirstHit = 0x1;
  static constexpr int32_t kSkipHidden = 0x10;
  static constexpr int32_t kTerrainMask = 0x70000;
  static constexpr int32_t kWaterMask = 0xC0000;
  static constexpr float kNoValue = 9999999.0f;

  using HitCallback = void (*)(PickRecord& pick);
  // Asked before a mesh hit or a scene candidate is accepted; false rejects it.
  using FilterCallback = bool (*)(PickRecord& pick, Object* object, int32_t materialType);

  // The ray from `start` to `end`: direction normalised, length the distance between them,
  // ray box the box of the two points. A zero-length or not-finite ray hits nothing.
  PickRecord(const Point3& start, const Point3& end, int32_t flags, void* userData = nullptr,
             HitCallback hitCallback = nullptr, Object* skipObject = nullptr, int32_t mode = 2,
             FilterCallback filterCallback = nullptr);
  // A copy of `other`'s ray and callbacks with another filter mask and no hit yet.
  PickRecord(const PickRecord& other, int32_t flags);
  PickRecord(const PickRecord&) = default;
  PickRecord& operator=(const PickRecord&) = default;

  // Offers a hit at distance t from `start`. Rejected when t >= bestDistance, t < 0,
  // t >= length, or t >= waterLimit for an object that water hides (ground objects and the
  // terrain). On acceptance stores the hit, clears hitPart and hitExtra, sets `hit`, calls the
  // hit callback and returns true.
  bool AddHit(Object* object, const Point3& point, const Point3& normal, float t,
              int32_t subObjectId = -1, int32_t value = 0);
  // Picks an object that has no surfaces to hit by its box: the point where the ray enters
  // the box (its start when it starts inside) is offered as a hit with normal (0, 1, 0) when
  // it lies in front of the eye of `pass` and projects into the box's own screen rectangle
  // there (its border included).
  bool HitBox(const ScreenView& pass, const Box3& box, Object* object);
  // The distance test of the acceptance rule alone (for callers that pick in several steps).
  bool WouldAccept(const Object* object, float t) const;
  // Forgets the best hit (hit flag false, distance 9999999, no object).
  void ClearHit();

  Point3 start;
  Point3 end;
  Point3 direction;
  float length = 0.0f;
  Point3 hitPoint{kNoValue, kNoValue, kNoValue};
  float spare[2] = {kNoValue, kNoValue};
  Point3 hitNormal{0.0f, 1.0f, 0.0f};
  float bestDistance = kNoValue;
  int32_t hitValue = 0;
  int32_t flags = 0;
  Object* hitObject = nullptr;
  int32_t subObjectId = -1;
  ModelPart* hitPart = nullptr;
  void* hitExtra = nullptr;
  void* userData = nullptr;
  HitCallback hitCallback = nullptr;
  FilterCallback filterCallback = nullptr;
  Object* skipObject = nullptr;
  Box3 rayBox;
  int32_t mode = 2;
  bool hit = false;
  // Hits on objects that water hides count only below this distance (set by the scene from
  // the nearest pool surface).
  float waterLimit = kNoValue;
};

// Which objects a pool's water surface hides (beyond `waterLimit`). The object model installs
// the rule at start-up (ground objects and the terrain); without one, water hides nothing.
using PickWaterRule = bool (*)(Object* object);
void SetPickWaterRule(PickWaterRule rule);
PickWaterRule GetPickWaterRule();

}  // namespace caldrix
