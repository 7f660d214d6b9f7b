/*
 * Keeps the nearest acceptable hit along one ray segment. Construction derives direction, length
 * and ray box from the two end points; each offered hit then goes through AddHit, which asks
 * WouldAccept before it overwrites the stored result. HitBox is a second way in, turning a box
 * into a hit point and passing it to AddHit. The water rule is shared by all records in the
 * process, while the water limit belongs to each record.
 */
#include "foundation/math/pickrecord.h"

#include <atomic>
#include <cmath>

#include "foundation/math/float4.h"
#include "foundation/math/projection.h"
#include "foundation/math/rays.h"
#include "foundation/math/screenrect.h"

namespace caldrix {

namespace {

std::atomic<PickWaterRule> waterRule{nullptr};

bool IsFinite(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void SetPickWaterRule(PickWaterRule rule) { waterRule.store(rule); }

PickWaterRule GetPickWaterRule() { return waterRule.load(); }

PickRecord::PickRecord(const Point3& start, const Point3& end, int32_t flags, void* userData,
                       HitCallback hitCallback, Object* skipObject, int32_t mode,
                       FilterCallback filterCallback)
    : start(start),
      end(end),
      flags(flags),
      userData(userData),
      hitCallback(hitCallback),
      filterCallback(filterCallback),
      skipObject(skipObject),
      mode(mode) {
  const float dx = end.x - start.x;
  const float dy = end.y - start.y;
  const float dz = end.z - start.z;
  const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
  // A ray that is not finite keeps length 0, so that every hit is refused.
  if (IsFinite(start) && IsFinite(end) && std::isfinite(l) && l > 0.0f) {
    length = l;
    direction = {dx / l, dy / l, dz / l};
  }
  rayBox.AddPoint(start);
  rayBox.AddPoint(end);
}

// The delegated copy also carries over waterLimit, skipObject and mode. ClearHit resets just three
// fields, so the remaining hit fields are put back to their defaults here.
PickRecord::PickRecord(const PickRecord& other, int32_t flags) : PickRecord(other) {
  this->flags = flags;
  ClearHit();
  hitPoint = {kNoValue, kNoValue, kNoValue};
  hitNormal = {0.0f, 1.0f, 0.0f};
  subObjectId = -1;
  hitPart = nullptr;
  hitExtra = nullptr;
  hitValue = 0;
}

bool PickRecord::WouldAccept(const Object* object, float t) const {
  // The negated comparison also refuses a NaN distance. At equal distances the earlier hit stays.
  if (!(t >= 0.0f) || t >= bestDistance || t >= length) return false;
  if (t >= waterLimit && object) {
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces the rule in between. With waterLimit 50, a hit at 60 is refused if the rule returns
    // true for its object.
    const PickWaterRule rule = waterRule.load();
    if (rule && rule(const_cast<Object*>(object))) return false;
  }
  return true;
}

bool PickRecord::AddHit(Object* object, const Point3& point, const Point3& normal, float t,
                        int32_t subObjectId, int32_t value) {
  if (!WouldAccept(object, t)) return false;
  hitPoint = point;
  hitNormal = normal;
  bestDistance = t;
  hitObject = object;
  this->subObjectId = subObjectId;
  hitValue = value;
  hitPart = nullptr;
  hitExtra = nullptr;
  hit = true;
  // Runs last, so the callback sees the complete new hit and its own changes to the record
  // persist.
  if (hitCallback) hitCallback(*this);
  return true;
}

bool PickRecord::HitBox(const ScreenView& pass, const Box3& box, Object* object) {
  // The entry point may lie this far outside the face it meets.
  constexpr float kBoxTolerance = 0.01f;
  Point3 point;
  if (!IntersectRayBox(box, start, direction, length, &point, kBoxTolerance)) return false;
  Point2 screen;
  // Other clip bits do not reject the point here; the rectangle test below decides.
  if (ProjectToScreen(point, screen, pass.viewRect, pass.viewProjection) & kClipNear) {
    return false;
  }
  Box2 rect;
  GetScreenBoundsOfBox(rect, box, pass);
  if (!(screen.x >= rect.minX && screen.x <= rect.maxX && screen.y >= rect.minY &&
        screen.y <= rect.maxY)) {
    return false;
  }
  const Point3 d = point - start;
  return AddHit(object, point, {0.0f, 1.0f, 0.0f}, std::sqrt(Dot(d, d)), -1, 0);
}

void PickRecord::ClearHit() {
  hit = false;
  bestDistance = kNoValue;
  hitObject = nullptr;
}

}  // namespace caldrix
