/*
 * Walks falling water through the scene one step at a time and turns the finished columns into the
 * vertices of a sheet. A caller extends a column with TraceWaterStep, then sets v along it, may
 * fade its bends, and hands the columns to ColumnsToGrid. Nothing is kept between calls: the
 * direction and the last hit travel through reference arguments.
 */
#include "water/fallingwater.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "objects/sceneservices.h"
#include "scene/scene.h"
#include "watersurfaces/water.h"

namespace caldrix {

namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 4.0f;
constexpr float kHalfTurn = std::numbers::pi_v<float> / 2.0f;
// Ten halvings narrow a range of at most 135 degrees to about 0.13 degrees.
constexpr int kPassOverSteps = 10;
constexpr float kClearanceDistance = 0.1f;
constexpr float kSharpBend = 0.87f;

float ColumnLength(const Point3& v) { return std::sqrt(Dot(v, v)); }

// The direction of `pitch` (positive downward) along the unit ground direction `ground`.
Point3 PitchedDirection(const Point3& ground, float pitch) {
  // y is negated because a positive pitch points down; the result has length 1 as long as `ground`
  // has.
  const float c = std::cos(pitch);
  return {ground.x * c, -std::sin(pitch), ground.z * c};
}

struct StepRay {
  bool hit = false;
  float distance = 0.0f;
  Point3 point;
  Object* object = nullptr;
  Water* surface = nullptr;
  bool water = false;
};

StepRay CastStep(const WaterRayTest& rayTest, const Point3& from, const Point3& direction,
                 float length, Object* skip) {
  PickRecord pick(from, from + direction * length, kFallingWaterPickMask, nullptr, nullptr, skip,
                  kFallingWaterPickMode);
  if (rayTest) rayTest(pick);
  StepRay ray;
  if (!pick.hit) return ray;
  ray.hit = true;
  ray.distance = pick.bestDistance;
  ray.point = pick.hitPoint;
  ray.object = pick.hitObject;
  ray.water = pick.hitValue == kWaterHitValue;
  ray.surface = ray.water ? static_cast<Water*>(pick.hitExtra) : nullptr;
  return ray;
}

}  // namespace

uint32_t PackColumnAttributes(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
  return (b0 & 0xFFu) | ((b1 & 0xFFu) << 8) | ((b2 & 0xFFu) << 16) | ((b3 & 0xFFu) << 24);
}

uint32_t WithColumnByte(uint32_t attributes, int index, uint32_t value) {
  const int shift = 8 * index;
  // `index` must be 0..3, as a shift of 32 is undefined. Byte 3 set to 0 turns 0x800000FF into
  // 0x000000FF.
  return (attributes & ~(0xFFu << shift)) | ((value & 0xFFu) << shift);
}

bool TraceWaterStep(const WaterRayTest& rayTest, const Point3& heading, const Point3& from,
                    Point3& direction, float length, float spread, bool nearLip,
                    WaterStepHit& last, Object* skip) {
  // Cleared first, so a false return with last.hit still false means that no way over was found,
  // and no older hit leaks through.
  last = WaterStepHit{};
  Point3 ground{direction.x, 0.0f, direction.z};
  const float groundLength = ColumnLength(ground);
  ground = groundLength > 1e-5f ? ground * (1.0f / groundLength) : heading;
  const float pitch = std::clamp(GetPitch(direction) + spread, -kQuarterTurn, kHalfTurn);
  const StepRay first = CastStep(rayTest, from, PitchedDirection(ground, pitch), length, skip);
  if (!first.hit) return true;
  if (first.object != skip || (first.water && !nearLip)) {
    // What lies along the step itself; the tilted ray's hit when that one meets nothing.
    const StepRay along = CastStep(rayTest, from, direction, 2.0f * length, skip);
    const StepRay& met = along.hit ? along : first;
    last = {true, met.point, met.object, met.surface};
    return false;
  }
  // Over the obstacle: the lowest free pitch between the steepest climb and the blocked one.
  float freePitch = -kQuarterTurn;
  StepRay climb = CastStep(rayTest, from, PitchedDirection(ground, freePitch), length, skip);
  // Without a free steepest climb the search below has no free end to start from.
  if (climb.hit) return false;
  float blockedPitch = pitch;
  float distance = first.distance;
  // freePitch stays a pitch that met nothing and blockedPitch one that hit. Between -45 and 27
  // degrees the first probe goes at -9 and becomes one of the two ends; `distance` follows the
  // latest blocked probe.
  for (int i = 0; i < kPassOverSteps; ++i) {
    const float middle = 0.5f * (freePitch + blockedPitch);
    const StepRay probe = CastStep(rayTest, from, PitchedDirection(ground, middle), length, skip);
    if (probe.hit) {
      blockedPitch = middle;
      distance = probe.distance;
    } else {
      freePitch = middle;
    }
  }
  // Lifts the path by about half an inch at the obstacle: 14 degrees at a distance of 2. Very near
  // hits are left out, where the angle would approach a right angle.
  if (distance > kClearanceDistance) freePitch -= std::atan(0.5f / distance);
  direction = PitchedDirection(ground, std::clamp(freePitch, -kQuarterTurn, kHalfTurn));
  return true;
}

void SetColumnTexV(float start, WaterColumn& column, float scale) {
  float v = start;
  for (size_t i = 0; i < column.size(); ++i) {
    if (i > 0) v += ColumnLength(column[i].position - column[i - 1].position) * scale;
    column[i].v = v;
  }
}

void FadeColumnBends(WaterColumn& column) {
  // Written as i + 1 < size because size() - 1 would wrap around on an empty column.
  for (size_t i = 1; i + 1 < column.size(); ++i) {
    Point3 in = column[i].position - column[i - 1].position;
    Point3 out = column[i + 1].position - column[i].position;
    const float lengths = ColumnLength(in) * ColumnLength(out);
    if (lengths <= 0.0f) continue;
    const float c = Dot(in, out) / lengths;
    if (c >= kSharpBend) continue;
    // Reaches 1 exactly at the 0.87 limit, so the fade sets in without a jump; 0.685 keeps half
    // and 0.5 or less nothing.
    const float keep = std::clamp((c - 0.5f) / 0.37f, 0.0f, 1.0f);
    const float faded =
        std::min(255.0f, std::round(static_cast<float>(ColumnByte(column[i].attributes, 3)) * keep));
    column[i].attributes = WithColumnByte(column[i].attributes, 3, static_cast<uint32_t>(faded));
  }
}

std::vector<WaterVertex> ColumnsToGrid(const std::vector<WaterColumn>& columns, int32_t rows) {
  const size_t count = columns.size();
  std::vector<WaterVertex> vertices(count * static_cast<size_t>(std::max(rows, 0)));
  for (size_t i = 0; i < count; ++i) {
    const WaterColumn& column = columns[i];
    if (column.empty()) continue;
    for (int32_t j = 0; j < rows; ++j) {
      // A column of 3 points in 5 rows repeats its third point in rows 3 and 4 with byte 3 at
      // zero.
      const bool past = static_cast<size_t>(j) >= column.size();
      const ColumnPoint& p = past ? column.back() : column[static_cast<size_t>(j)];
      const uint32_t attributes = past ? WithColumnByte(p.attributes, 3, 0) : p.attributes;
      vertices[i + static_cast<size_t>(j) * count] = {
          p.position.x, p.position.y, p.position.z, attributes, 0.0f, 1.0f, 0.0f, p.u, p.v};
    }
  }
  return vertices;
}

WaterRayTest SceneWaterRayTest() {
  const auto* scene = dynamic_cast<const Scene*>(&GetSceneServices());
  if (!scene) return [](PickRecord&) {};
  // The scene is captured as a plain pointer, so the test must not be used after the scene is
  // gone.
  return [scene](PickRecord& pick) { scene->RayTest(pick); };
}

}  // namespace caldrix
