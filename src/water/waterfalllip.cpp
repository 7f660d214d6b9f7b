/*
 * Builds one sheet of falling water by letting columns of points run out over a lip and fall until
 * they meet something. BuildWaterfallLip derives a common layout from the four corners and traces
 * the columns from edge 0-1 toward edge 3-2. For each one TraceColumn finds the start, WalkColumn
 * adds the points and FinishLandings trims the end and notes where it lands. The builder carries
 * the columns and splash hits between these steps, and the finished columns are joined into a
 * grid.
 */
#include "water/waterfalllip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "objects/object.h"
#include "watersurfaces/water.h"

namespace caldrix {

namespace {

// Equals 45 degrees: steeper parts of a column count as falling, flatter ones as resting.
constexpr float kSteepSlope = std::numbers::pi_v<float> / 4.0f;
// How far down the start of a column looks for the lip it leaves from.
constexpr float kSnapDepth = 2.0f;
// A column on dry stone runs this far above it.
constexpr float kLipClearance = 0.5f;
// Falling water that climbs this far above its lowest point has met something.
constexpr float kClimbLimit = 3.0f;
// Landings on the waterfall's own model this close below its top make no splash.
constexpr float kOwnSplashDepth = 16.0f;
constexpr int32_t kWaterfallSheetStyle = 2;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

float LipLength3(const Point3& v) { return std::sqrt(Dot(v, v)); }
float LipLengthXZ(const Point3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// A zero vector is returned as it is, which avoids NaN for a sheet that drops straight down and
// has no horizontal direction.
Point3 Normalised(Point3 v) {
  const float length = LipLength3(v);
  return length > 0.0f ? v * (1.0f / length) : v;
}

}  // namespace

LipLayout ComputeLipLayout(const Point3& a, const Point3& b, const Point3& c, const Point3& d,
                           float depthRatio) {
  LipLayout layout;
  const Point3 side = d - a;
  const float sideLength = LipLength3(side);
  // True when the side drops by more than nine tenths of its length, about 64 degrees or steeper.
  layout.vertical = sideLength > 0.0f && side.y / sideLength < -0.9f;
  // Points lie 0.25 apart on the shortest sides and 2 apart from 24 inches on. A side of 12 gives
  // 1.125, and an edge 36 wide then asks for 36 / 1.125 + 1 = 33 columns before the clamp.
  layout.spacing = 0.25f + 1.75f * std::clamp(sideLength / 24.0f, 0.0f, 1.0f);
  const float across = std::max(LipLengthXZ(b - a), LipLengthXZ(d - c));
  const float count = std::round(across / layout.spacing) + 1.0f;
  layout.columns = static_cast<int32_t>(
      std::clamp(count, static_cast<float>(WaterfallLipBuilder::kMinColumns),
                 static_cast<float>(WaterfallLipBuilder::kMaxColumns)));
  layout.reach = 1.5f * std::max(sideLength, LipLength3(c - b));
  layout.lipLength = std::min(LipLength3(b - a), LipLength3(c - d)) < 12.0f ? 1.5f : 6.0f;
  // NaN would pass through clamp, so a ratio that is not finite becomes 1. On a sloping sheet a
  // ratio of 2 gives a gravity of -0.25 instead of -0.5.
  const float ratio = std::isfinite(depthRatio) ? std::clamp(depthRatio, 0.01f, 10.0f) : 1.0f;
  layout.gravity = layout.vertical ? -2.0f : -0.5f / ratio;
  return layout;
}

void WaterfallLipBuilder::TraceColumn(int32_t index, const ColumnTrace& trace) {
  if (index < 0 || static_cast<size_t>(index) >= columns.size()) return;
  WaterColumn& column = columns[static_cast<size_t>(index)];
  column.clear();
  ColumnPoint first;
  first.position = trace.start;
  first.attributes = PackColumnAttributes(0, 32, 255, 0);
  first.u = trace.u;
  // Looks straight down for the surface the water leaves. On water the column starts at its level,
  // on anything else half an inch above it, and without a hit at the marker itself.
  PickRecord snap(trace.start, trace.start - Point3{0.0f, kSnapDepth, 0.0f},
                  kFallingWaterPickMask, nullptr, nullptr, nullptr, kFallingWaterPickMode);
  if (rayTest_) rayTest_(snap);
  WaterStepHit last;
  if (snap.hit) {
    const bool water = snap.hitValue == kWaterHitValue;
    first.position.y = snap.hitPoint.y + (water ? 0.0f : kLipClearance);
    // hitExtra is read as a Water only when hitValue says that water was hit.
    last = {true, snap.hitPoint, snap.hitObject,
            water ? static_cast<Water*>(snap.hitExtra) : nullptr};
  }
  column.push_back(first);
  const auto lipSteps =
      static_cast<int32_t>(std::round(trace.lipLength / std::max(trace.spacing, 1e-3f)));
  // WalkColumn starts from this hit, so its first points know the surface they run over.
  lastHit_ = last;
  const bool endedOnHit = WalkColumn(column, trace, lipSteps);
  if (column.size() == 1) column.push_back(column.front());
  FinishLandings(column, endedOnHit, lipSteps);
  // Has to follow FinishLandings, which decides where the column ends; the same goes for the
  // texture coordinates set next.
  column.back().attributes = WithColumnByte(column.back().attributes, 3, 0);
  SetColumnTexV(trace.vStart, column, kFallingWaterTexScale);
}

// Returns true when the column ended against something, false when it ran out of reach or rows.
// Gravity is added to a direction that is normalised each time, so it sets how quickly the path
// bends, not a speed. From level with -0.5, the first free step points about 27 degrees down and
// the second about 47.
bool WaterfallLipBuilder::WalkColumn(WaterColumn& column, const ColumnTrace& trace,
                                     int32_t lipSteps) {
  const Point3 heading = LipLengthXZ(trace.direction) > 0.0f ? trace.direction : Point3{1, 0, 0};
  const float spread = std::atan(0.5f / std::max(trace.spacing, 1e-3f));
  const uint32_t attributes = PackColumnAttributes(0, 32, 255, trace.edge ? 0 : 255);
  Point3 velocity = trace.direction;
  float lowest = column.front().position.y;
  for (int32_t i = 1; static_cast<int32_t>(column.size()) < kMaxRows; ++i) {
    const bool nearLip = i <= lipSteps;
    const Point3 before = velocity;
    velocity.y += trace.gravity;
    Point3 step = Normalised(velocity);
    const Point3 previous = column.back().position;
    const bool free = TraceWaterStep(rayTest_, heading, previous, step, trace.spacing + 0.5f,
                                     spread, nearLip, lastHit_, nullptr);
    Point3 next = previous + step * trace.spacing;
    if (!free && !nearLip) {
      if (lastHit_.hit)
        column.push_back({lastHit_.point, attributes, trace.u, 0.0f, lastHit_.object,
                          lastHit_.surface});
      return true;
    }
    if (!free) {
      // Near the lip an obstacle does not end the column: it goes on in its earlier direction,
      // without this step's gravity, so the edge of the stone cannot stop the water at once.
      next = previous + before * trace.spacing;
      step = before;
    }
    // Within the lip steps the water may not rise above the height of its start.
    if (nearLip) next.y = std::min(next.y, trace.lipHeight);
    // Reach is measured horizontally from the start, and the point beyond it is not added.
    if (LipLengthXZ(next - trace.start) > trace.reach) return false;
    if (!nearLip && next.y > lowest + kClimbLimit) return true;
    ColumnPoint point{next, attributes, trace.u, 0.0f, nullptr, nullptr};
    if (lastHit_.hit) {
      point.hitObject = lastHit_.object;
      point.hitSurface = lastHit_.surface;
    }
    column.push_back(point);
    lowest = std::min(lowest, next.y);
    velocity = step;
  }
  return false;
}

// Follows the column through falls and rests. Each change from steep to flat is a landing; past
// the lip steps it makes a splash point and becomes the place to cut.
void WaterfallLipBuilder::FinishLandings(WaterColumn& column, bool endedOnHit,
                                         int32_t lipSteps) {
  auto slope = [&column](size_t j) {
    return std::max(0.0f, GetPitch(column[j].position - column[j - 1].position));
  };
  bool falling = column.size() > 1 && slope(1) > kSteepSlope;
  bool landed = false;
  size_t cut = 0;
  for (size_t j = 1; j < column.size(); ++j) {
    const float s = slope(j);
    if (s > kSteepSlope) {
      falling = true;
      if (!landed) continue;
      // Steep points after the first landing get a value from 0 at 45 degrees to 255 at 90, so 60
      // degrees gives 85. Byte 1 takes the same value but not less than 32, its level elsewhere.
      const uint32_t steep = static_cast<uint32_t>(
          std::min(255.0f, std::round((s - kSteepSlope) * 255.0f / kSteepSlope)));
      uint32_t& word = column[j].attributes;
      word = WithColumnByte(WithColumnByte(word, 0, steep), 1, std::max<uint32_t>(steep, 32));
    } else if (falling) {
      falling = false;
      landed = true;
      if (static_cast<int32_t>(j) <= lipSteps) continue;
      cut = j;
      AddSplashPoint(splashHits, column[j].position, column[j].hitObject, column[j].hitSurface);
    }
  }
  if (endedOnHit) {
    AddSplashPoint(splashHits, column.back().position, column.back().hitObject,
                   column.back().hitSurface);
  } else if (cut > 0) {
    // The water ends where it last came to rest; a column keeps two points at least.
    column.resize(std::max<size_t>(cut, 2));
  }
}

std::unique_ptr<WaterSheet> BuildWaterfallLip(WaterfallLipBuilder& builder,
                                              WaterSplashList& splashes, Object* owner,
                                              const Point3& corner0, const Point3& corner1,
                                              const Point3& corner2, const Point3& corner3,
                                              float depthRatio) {
  const Point3& a = corner0;
  const Point3& b = corner1;
  const Point3& c = corner2;
  const Point3& d = corner3;
  const LipLayout layout = ComputeLipLayout(a, b, c, d, depthRatio);
  builder.owner = owner;
  builder.columnCount = layout.columns;
  builder.rowCount = WaterfallLipBuilder::kMaxRows;
  builder.columns.assign(static_cast<size_t>(layout.columns), {});
  const float uStart = RandomUnit();
  const float vStart = RandomUnit();
  // Divides both the position along the edge and the texture step, so the layout must have at
  // least two columns.
  const float last = static_cast<float>(layout.columns - 1);
  const float uStep =
      kFallingWaterTexScale * std::max(LipLengthXZ(b - a), LipLengthXZ(d - c)) / last;
  int32_t rows = 0;
  for (int32_t i = 0; i < layout.columns; ++i) {
    const float t = static_cast<float>(i) / last;
    WaterfallLipBuilder::ColumnTrace trace;
    trace.start = a + (b - a) * t;
    Point3 direction = (d + (c - d) * t) - trace.start;
    // Only the horizontal part is kept, because the fall comes from gravity in WalkColumn. The
    // water therefore need not end at corners 2 and 3; they give its heading and reach.
    direction.y = 0.0f;
    trace.direction = Normalised(direction);
    trace.gravity = layout.gravity;
    trace.spacing = layout.spacing;
    trace.u = uStart + static_cast<float>(i) * uStep;
    trace.vStart = vStart;
    trace.reach = layout.reach;
    trace.edge = i == 0 || i == layout.columns - 1;
    trace.lipHeight = trace.start.y;
    trace.lipLength = layout.lipLength;
    builder.TraceColumn(i, trace);
    WaterColumn& column = builder.columns[static_cast<size_t>(i)];
    if (layout.vertical && !column.empty())
      column.front().attributes = WithColumnByte(column.front().attributes, 3, 255);
    rows = std::max(rows, static_cast<int32_t>(column.size()));
  }
  builder.rowCount = rows;
  // While the owner is being changed the sheet is still built, but without splashes.
  if (!owner || !owner->IsInChange()) {
    const float top = std::max({a.y, b.y, c.y, d.y});
    for (const SplashPoint& hit : builder.splashHits) {
      // With the highest corner at 60, a hit on the owner at 50 is skipped and one at 40 splashes.
      // Hits on other objects splash at any height.
      if (hit.hitObject == owner && top - hit.point.y <= kOwnSplashDepth) continue;
      CreateSplash(splashes, owner, hit.point, hit.hitObject, hit.surface, true);
    }
  }
  std::vector<WaterVertex> vertices = ColumnsToGrid(builder.columns, rows);
  const WaterGridSize size{layout.columns, rows};
  SmoothSheetColors(vertices, size);
  return BuildWaterSheetGrid(vertices, size, kWaterfallSheetStyle, kWhite, false, true);
}

}  // namespace caldrix
