/*
 * Traces falling or flowing water through the scene and prepares the points of its path for
 * drawing. AimWaterSegment sends a probe along one segment and decides whether the water runs on,
 * is lifted over an obstacle or lands; LiftOverObstacle searches for the pitch by repeated probes
 * through RayTestScene. SetPathDistances and FadePathBends work on a finished point list and are
 * independent of each other, one writing the running length and the other the alpha.
 */
#include "watersurfaces/waterpath.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "scene/scene.h"
#include "watersurfaces/water.h"

namespace caldrix {

namespace {

// Objects, ground and water, without hidden objects.
constexpr int32_t kPathFilter = 0x9000A;
// The probe kind of water tracing.
constexpr int32_t kPathPickMode = 5;
// Positive pitch points down, so this is 45 degrees up and smaller pitches are higher.
constexpr float kHighestPitch = -kPiF / 4.0f;
// Each step halves the interval: from level to 45 degrees up, ten steps leave about 0.04 degrees.
constexpr int32_t kLiftSteps = 10;
// Water lifted over an obstacle clears it by half an inch.
constexpr float kLiftClearance = 0.5f;
constexpr float kBendStart = 0.87f;
constexpr float kBendEnd = 0.5f;

Point3 Along(const Point3& origin, const Point3& direction, float length) {
  return {origin.x + direction.x * length, origin.y + direction.y * length,
          origin.z + direction.z * length};
}

float Distance(const Point3& a, const Point3& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Two equal points give the zero vector instead of a division by zero.
Point3 UnitOrZero(const Point3& a, const Point3& b) {
  Point3 d{b.x - a.x, b.y - a.y, b.z - a.z};
  const float length = std::sqrt(Dot(d, d));
  if (length > 0.0f) d = {d.x / length, d.y / length, d.z / length};
  return d;
}

bool HitsWater(const PickRecord& pick) {
  return pick.hitValue == kWaterHitValue && pick.hitExtra != nullptr;
}

// The lowest free pitch over the obstacle, by bisection between 45 degrees up and the blocked
// pitch; false when even 45 degrees up is blocked.
bool LiftOverObstacle(const WaterPathRayTest& rayTest, const Matrix& basis, const Point3& origin,
                      float length, float pitch, PickRecord& landing, float& lifted) {
  float free = kHighestPitch;
  float blocked = pitch;
  for (int32_t i = 0; i < kLiftSteps; ++i) {
    const float mid = blocked + (free - blocked) * 0.5f;
    const Point3 end = Along(origin, DirectionFromPitch(basis, mid), length);
    // A miss leaves `landing` untouched, so after the loop it holds the hit of the last blocked
    // probe, or the caller's hit if none was blocked.
    if (RayTestScene(rayTest, origin, end, landing, nullptr)) {
      blocked = mid;
    } else {
      free = mid;
    }
  }
  // `free` starts as an assumption that is not probed itself; if it never moved, every probe was
  // blocked.
  if (free == kHighestPitch) return false;
  const float d = Distance(origin, landing.hitPoint);
  if (d > 0.1f) {
    // The clearance becomes an angle at the obstacle's distance: half an inch at 10 units is about
    // 2.9 degrees, subtracted because up is negative. Very near hits skip this, as the angle would
    // grow towards a right angle.
    free = std::min(free - std::atan(kLiftClearance / d), kHalfPiF);
    if (!(free > kHighestPitch)) free = kHighestPitch;
  }
  lifted = free;
  return true;
}

}  // namespace

bool RayTestScene(const WaterPathRayTest& rayTest, const Point3& start, const Point3& end,
                  PickRecord& out, Object* exclude) {
  if (!rayTest) return false;
  PickRecord probe(start, end, kPathFilter, nullptr, nullptr, exclude, kPathPickMode);
  rayTest(probe);
  if (!probe.hit) return false;
  // `out` is written on a hit and otherwise keeps its old contents, which LiftOverObstacle relies
  // on.
  out = probe;
  return true;
}

bool RayTestScene(const Scene& scene, const Point3& start, const Point3& end, PickRecord& out,
                  Object* exclude) {
  return RayTestScene([&scene](PickRecord& pick) { scene.RayTest(pick); }, start, end, out,
                      exclude);
}

Point3 DirectionFromPitch(const Matrix& basis, float pitch) {
  // Before the basis is applied, pitch 0 is (0, 0, 1) and a quarter turn is (0, -1, 0), straight
  // down.
  Point3 direction{0.0f, -std::sin(pitch), std::cos(pitch)};
  basis.TransformNormal(direction, true);
  return direction;
}

bool AimWaterSegment(const WaterPathRayTest& rayTest, const Matrix& basis, const Point3& origin,
                     Point3& direction, float length, float pitchOffset, bool mayLift,
                     PickRecord& landing, Object* owner) {
  landing.ClearHit();
  // Only the pitch is taken from `direction`; the heading of the probe comes from `basis`. The
  // range runs from 45 degrees up to straight down.
  const float pitch = std::clamp(GetPitch(direction) + pitchOffset, kHighestPitch, kHalfPiF);
  const Point3 end = Along(origin, DirectionFromPitch(basis, pitch), length);
  if (!RayTestScene(rayTest, origin, end, landing, nullptr)) return true;

  // Both objects must be known and differ. A hit without an object, or a call without an owner,
  // counts as an obstacle to lift over unless the water test below applies.
  const bool landsElsewhere = landing.hitObject && owner && landing.hitObject != owner;
  const bool landsInWater = !mayLift && HitsWater(landing);
  if (!landsElsewhere && !landsInWater) {
    float lifted = pitch;
    // On success `landing` may still hold a blocked probe's hit, so callers have to go by the
    // return value and not by `landing.hit`.
    if (!LiftOverObstacle(rayTest, basis, origin, length, pitch, landing, lifted)) return false;
    direction = DirectionFromPitch(basis, lifted);
    return true;
  }

  PickRecord scratch(origin, origin, 0);
  // The landing point is looked for again along the unadjusted direction and twice as far. Only
  // the point is replaced; the object and surface stay those of the first probe, and a miss keeps
  // the first point too.
  if (RayTestScene(rayTest, origin, Along(origin, direction, 2.0f * length), scratch, nullptr)) {
    landing.hitPoint = scratch.hitPoint;
    landing.hit = true;
  }
  return false;
}

void SetPathDistances(float start, std::vector<WaterPathPoint>& points, float scale) {
  if (points.empty()) return;
  float s = start;
  // Starting from the first point itself makes its distance zero, so it gets `start` exactly. With
  // start 1, scale 0.5 and gaps of 3 and 4, the values are 1, 2.5 and 4.5.
  Point3 previous = points.front().position;
  for (WaterPathPoint& point : points) {
    s += scale * Distance(previous, point.position);
    point.v = s;
    previous = point.position;
  }
}

void FadePathBends(std::vector<WaterPathPoint>& points) {
  // The end points have no bend and keep their alpha; writing the bound as i + 1 avoids an
  // unsigned underflow on an empty list.
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    const Point3 a = UnitOrZero(points[i - 1].position, points[i].position);
    const Point3 b = UnitOrZero(points[i].position, points[i + 1].position);
    // The cosine of the bend: 1 is straight on, 0 a right angle. A point that coincides with a
    // neighbour also gives 0 and fades out completely.
    const float c = Dot(a, b);
    if (!(c < kBendStart)) continue;
    // Alpha falls linearly between the two cosines: 0.685 lies halfway, so an alpha of 200 becomes
    // 100; at 0.5 and below it is 0.
    const float f = std::clamp((c - kBendEnd) / (kBendStart - kBendEnd), 0.0f, 1.0f);
    const uint32_t alpha = points[i].colour >> 24;
    const auto faded = static_cast<uint32_t>(std::min(std::round(alpha * f), 255.0f));
    points[i].colour = (points[i].colour & 0x00FFFFFFu) | (faded << 24);
  }
}

}  // namespace caldrix
