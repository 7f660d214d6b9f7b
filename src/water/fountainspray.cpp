/*
 * Builds the water of one nozzle. BuildFountainSpray derives a layout from the nozzle's box, sets
 * up the builder and lays the columns: rings are traced step by step through the scene, bells and
 * trumpets are sampled from a curve, and a bubbler only looks for its splash point. The builder
 * carries columns, row count and splash hits from the laying to the end, where hits become
 * splashes and columns become a sheet. Its fields must be set before a Lay method runs, and since
 * splash hits are not cleared here, a builder serves one nozzle.
 */
#include "water/fountainspray.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/curves/arcs.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "objects/object.h"
#include "watersurfaces/water.h"

namespace caldrix {

namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
// Ring columns hug the fountain for this many steps before they may fall free.
constexpr int32_t kRingSteps = 6;
constexpr float kSprayClimbLimit = 3.0f;
constexpr float kBubblerReach = 120.0f;
constexpr float kBellDropReach = 60.0f;
constexpr int kCurveSamples = 32;
constexpr uint32_t kSprayWhite = 0xFFFFFFFFu;

int32_t RoundedCount(float value, int32_t low, int32_t high) {
  // Clamped while still a float, so a huge value cannot overflow the conversion.
  return static_cast<int32_t>(
      std::clamp(std::round(value), static_cast<float>(low), static_cast<float>(high)));
}

// t = 0 points along +z and t = 0.25 along -x; t = 1 is back at +z, so the first and last columns
// meet and close the ring.
Point3 RingDirection(float t) { return {std::sin(-kTurn * t), 0.0f, std::cos(-kTurn * t)}; }

Point3 SprayNormalised(Point3 v) {
  const float length = std::sqrt(Dot(v, v));
  return length > 0.0f ? v * (1.0f / length) : v;
}

// The point at arc length `at` along `curve`; segments shorter than 1e-5 count as 1 long.
Point3 PointAtLength(const std::vector<Point3>& curve, float at) {
  for (size_t k = 1; k < curve.size(); ++k) {
    const Point3 step = curve[k] - curve[k - 1];
    float length = std::sqrt(Dot(step, step));
    if (length < 0.00001f) length = 1.0f;
    // With segments of 2 and 3, a length of 3.5 lies 1.5 into the second, at half of it. Lengths
    // past the end give the last point, so the curve must not be empty.
    if (at <= length) return curve[k - 1] + step * std::clamp(at / length, 0.0f, 1.0f);
    at -= length;
  }
  return curve.back();
}

float CurveLength(const std::vector<Point3>& curve) {
  float total = 0.0f;
  for (size_t k = 1; k < curve.size(); ++k) {
    const Point3 step = curve[k] - curve[k - 1];
    const float length = std::sqrt(Dot(step, step));
    // Short segments count as 1 just as in PointAtLength; the two must agree or the samples would
    // not end at the curve's end.
    total += length < 0.00001f ? 1.0f : length;
  }
  return total;
}

}  // namespace

SprayLayout ComputeSprayLayout(const Box3& box) {
  SprayLayout layout;
  layout.radius = std::max(0.5f * std::max(box.maxX - box.minX, box.maxZ - box.minZ), 1.0f);
  // One inch up to a radius of 12, 2 at 24 and 3 from 36 on, which holds down the column count of
  // large fountains.
  layout.spacing = std::clamp((layout.radius - 12.0f) / 12.0f + 1.0f, 1.0f, 3.0f);
  layout.circumference = kTurn * layout.radius;
  // The extra column closes the seam: radius 24 gives 150.8 / 2 + 1, so 76 before the limits.
  layout.columns =
      RoundedCount(layout.circumference / layout.spacing + 1.0f,
                   FountainSprayBuilder::kMinColumns, FountainSprayBuilder::kMaxColumns);
  return layout;
}

std::vector<Point3> BellControlPoints(const Point3& top, const Point3& rim, float bottom,
                                      int32_t kind) {
  Point3 middle = top * 0.375f + rim * 0.625f;
  // With the top at 100 and the bottom at 60, a trumpet's middle rises to 115 while a bell's sinks
  // to 95.
  middle.y = kind == kNozzleTrumpet ? 1.375f * top.y - 0.375f * bottom
                                    : 0.875f * top.y + 0.125f * bottom;
  const Point3 end{rim.x, bottom, rim.z};
  return {top, top, middle, end, end};
}

bool FountainSprayBuilder::Cast(const Point3& from, const Point3& to, Object* skip,
                                WaterStepHit& hit) const {
  PickRecord pick(from, to, kFallingWaterPickMask, nullptr, nullptr, skip,
                  kFallingWaterPickMode);
  if (rayTest_) rayTest_(pick);
  hit = WaterStepHit{};
  if (!pick.hit) return false;
  const bool water = pick.hitValue == kWaterHitValue;
  hit = {true, pick.hitPoint, pick.hitObject, water ? static_cast<Water*>(pick.hitExtra) : nullptr};
  return true;
}

void FountainSprayBuilder::FindBubblerSplash(const Point3& nozzle) {
  WaterStepHit hit;
  // Looks from 120 above to 120 below the nozzle, past the fountain itself. Unlike the other
  // nozzles, a bubbler records the point even when no water surface was met.
  if (Cast(nozzle + Point3{0.0f, kBubblerReach, 0.0f}, nozzle - Point3{0.0f, kBubblerReach, 0.0f},
           owner, hit))
    AddSplashPoint(splashHits, hit.point, hit.object, hit.surface);
}

void FountainSprayBuilder::LayRing(const Point3& nozzle, const Box3& box,
                                   const SprayLayout& layout) {
  const float s = layout.spacing;
  // Room for the box height plus one diameter: 36 high with radius 24 and spacing 2 gives 43 rows
  // before the limits.
  rowCount = RoundedCount((box.maxY - box.minY + 2.0f * layout.radius) / s + 1.0f, kMinRows,
                          kMaxRows);
  // u is drawn before vStart; swapping the draws would change the water a given seed produces.
  float u = RandomUnit();
  const float vStart = RandomUnit();
  const float uStep =
      kFallingWaterTexScale * layout.circumference / static_cast<float>(columnCount - 1);
  int32_t rows = 0;
  for (int32_t i = 0; i < columnCount; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(columnCount - 1);
    WaterColumn& column = columns[static_cast<size_t>(i)];
    TraceRingColumn(column, nozzle, RingDirection(t), s, u, vStart);
    u += uStep;
    rows = std::max(rows, static_cast<int32_t>(column.size()));
  }
  // Shrunk to the longest column only after the loop, because TraceRingColumn uses rowCount as its
  // step limit and for its fade.
  rowCount = rows;
}

void FountainSprayBuilder::TraceRingColumn(WaterColumn& column, const Point3& nozzle,
                                           const Point3& direction, float spacing, float u,
                                           float vStart) {
  // The angle that drops half an inch over one step, 14 degrees at spacing 2.
  const float spread = std::atan(0.5f / spacing);
  const float gravity = -8.0f * spacing;
  column.assign(1, ColumnPoint{nozzle, PackColumnAttributes(255, 0, 0, 0), u, 0.0f});
  float lowest = nozzle.y;
  Point3 velocity = direction;
  WaterStepHit last;
  bool ranFree = false;
  for (int32_t i = 1; i < rowCount; ++i) {
    const bool nearRing = i <= kRingSteps;
    const Point3 before = velocity;
    velocity.y += gravity;
    Point3 step = SprayNormalised(velocity);
    const Point3 previous = column.back().position;
    const bool free = TraceWaterStep(rayTest_, direction, previous, step, spacing + 0.5f, spread,
                                     nearRing, last, owner);
    Point3 next = previous + step * spacing;
    if (free) {
      ranFree = ranFree || !nearRing;
    } else if (!nearRing && ranFree) {
      if (last.hit)
        column.push_back({last.point, PackColumnAttributes(255, 0, 0, 255), u, 0.0f});
      break;
    } else {
      // Blocked while still hugging the fountain: the step is taken anyway, along the direction
      // from before gravity was added.
      next = previous + before * spacing;
      step = before;
    }
    // Passing over obstacles can lead a column upward; it ends once it would rise more than 3
    // above its lowest point.
    if (!nearRing && next.y > lowest + kSprayClimbLimit) break;
    // The last 8 rows fade out: 4 rows before the end alpha is 128, in the last row 0.
    const float rest = static_cast<float>(rowCount - i - 1);
    const float fadeOut = std::clamp(rest / 8.0f, 0.0f, 1.0f);
    float opacity = 255.0f * fadeOut;
    if (sheetStyle == 1) {
      // Style 1 also fades in, from nothing at step 2 to half at step 5 and full at step 8, and
      // squares the fade-out.
      const float fadeIn = std::clamp(static_cast<float>(i - 2) / 6.0f, 0.0f, 1.0f);
      opacity = 255.0f * fadeIn * fadeOut * fadeOut;
    }
    const auto alpha = static_cast<uint32_t>(std::clamp(std::round(opacity), 0.0f, 255.0f));
    column.push_back({next, PackColumnAttributes(255, 0, 0, alpha), u, 0.0f});
    lowest = std::min(lowest, next.y);
    // The step has length 1, so speed does not build up and gravity bends every step with the same
    // weight.
    velocity = step;
  }
  // TraceWaterStep clears `last` each time, so it tells about the final step only. The fountain's
  // own water gets no splash point.
  if (last.hit && last.surface && last.object != owner)
    AddSplashPoint(splashHits, column.back().position, last.object, last.surface);
  if (column.size() == 1) column.push_back(column.front());
  // The sheet ends without water, even at a landing point added with full alpha; ColumnsToGrid
  // repeats this point in shorter columns.
  column.back().attributes = WithColumnByte(column.back().attributes, 3, 0);
  SetColumnTexV(vStart, column, kFallingWaterTexScale);
  FadeColumnBends(column);
}

void FountainSprayBuilder::LayBell(const Point3& nozzle, const SprayLayout& layout) {
  const float drop = 1.5f * layout.radius;
  // Twice the drop over the spacing: radius 24 drops 36, which at spacing 2 gives 37 rows before
  // the limits.
  rowCount = RoundedCount(2.0f * drop / layout.spacing + 1.0f, kMinRows, kMaxRows);
  const float bottom = nozzle.y - drop;
  float u = RandomUnit();
  const float vStart = RandomUnit();
  const float uStep =
      kFallingWaterTexScale * layout.circumference / static_cast<float>(columnCount - 1);
  for (int32_t i = 0; i < columnCount; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(columnCount - 1);
    const Point3 rim = nozzle + RingDirection(t) * layout.radius;
    std::vector<Point3> curve;
    SubdivideSpline(BellControlPoints(nozzle, rim, bottom, kind), nullptr, curve, false, nullptr,
                    0, kCurveSamples, false, nullptr);
    // Falls back to a straight line, since sampling needs a start and an end.
    if (curve.size() < 2) curve = {nozzle, {rim.x, bottom, rim.z}};
    SampleBellColumn(columns[static_cast<size_t>(i)], curve, u, vStart);
    u += uStep;
  }
}

void FountainSprayBuilder::SampleBellColumn(WaterColumn& column, const std::vector<Point3>& curve,
                                            float u, float vStart) {
  column.clear();
  const float length = CurveLength(curve);
  const float last = static_cast<float>(rowCount - 1);
  bool stopped = false;
  for (int32_t j = 0; j < rowCount; ++j) {
    const float t = static_cast<float>(j) / last;
    const Point3 point = PointAtLength(curve, t * length);
    // After the first hit no more rays are cast, but points are still added without water, so
    // every bell column has rowCount points.
    if (j > 0 && !stopped) {
      const Point3 previous = column.back().position;
      // Half an inch further than the sample, to meet a surface that lies just behind it.
      const Point3 beyond = point + SprayNormalised(point - previous) * 0.5f;
      WaterStepHit hit;
      if (Cast(previous, beyond, owner, hit)) {
        stopped = true;
        if (hit.surface) AddSplashPoint(splashHits, hit.point, hit.object, hit.surface);
      }
    }
    // Zero down to the middle, then rising to 255 at the end; t = 0.75 gives 127.
    const auto green = static_cast<uint32_t>(
        t <= 0.5f ? 0.0f : std::min(255.0f, std::trunc((t - 0.5f) / 0.5f * 255.0f)));
    // Full for the first three quarters, then falling: 127 at t = 0.875 and 0 at the end.
    uint32_t fade = static_cast<uint32_t>(
        t <= 0.75f ? 255.0f : std::min(255.0f, std::trunc((1.0f - t) / 0.25f * 255.0f)));
    if (stopped) fade = 0;
    column.push_back({point, PackColumnAttributes(green, green, 0, fade), u, 0.0f});
  }
  if (!stopped && !column.empty()) {
    WaterStepHit hit;
    const Point3 end = column.back().position;
    // Nothing is skipped here, so the fountain's own basin can be the first thing met; the owner
    // test then drops the hit and no splash appears beneath it.
    if (Cast(end, end - Point3{0.0f, kBellDropReach, 0.0f}, nullptr, hit) && hit.surface &&
        hit.object != owner)
      AddSplashPoint(splashHits, hit.point, hit.object, hit.surface);
  }
  column.back().attributes = WithColumnByte(column.back().attributes, 3, 0);
  SetColumnTexV(vStart, column, kFallingWaterTexScale);
}

std::unique_ptr<WaterSheet> BuildFountainSpray(FountainSprayBuilder& builder,
                                               WaterSplashList& splashes, Object* fountain,
                                               const Point3& nozzle, const Box3& box,
                                               int32_t kind, int32_t sheetStyle) {
  const SprayLayout layout = ComputeSprayLayout(box);
  builder.kind = kind;
  builder.owner = fountain;
  builder.sheetStyle = sheetStyle;
  builder.columnCount = layout.columns;
  if (kind != kNozzleBubbler) builder.columns.assign(static_cast<size_t>(layout.columns), {});
  if (kind == kNozzleRing) {
    builder.LayRing(nozzle, box, layout);
  } else if (kind == kNozzleBell || kind == kNozzleTrumpet) {
    builder.LayBell(nozzle, layout);
  } else {
    builder.FindBubblerSplash(nozzle);
  }
  // While the fountain is in a change its splash hits are left unused; the sheet is still built.
  if (!fountain || !fountain->IsInChange()) {
    for (const SplashPoint& hit : builder.splashHits)
      CreateSplash(splashes, fountain, hit.point, hit.hitObject, hit.surface, true);
  }
  // A bubbler leaves with no sheet, but only after its splash has been handled.
  if (kind != kNozzleRing && kind != kNozzleBell && kind != kNozzleTrumpet) return nullptr;
  std::vector<WaterVertex> vertices = ColumnsToGrid(builder.columns, builder.rowCount);
  return BuildWaterSheetGrid(vertices, {builder.columnCount, builder.rowCount}, sheetStyle,
                             kSprayWhite, false, true);
}

}  // namespace caldrix
