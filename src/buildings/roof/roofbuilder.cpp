/*
 * Builds a roof by sweeping the house outline as a wavefront, where each edge moves sideways at a
 * speed set by its pitch and the height plays the part of time. Generate cleans the input, sweeps
 * outwards for the eaves and inwards until the rings close, then turns the stored levels into
 * faces, caps, underside and edge data. The stages share levels_, faces_ and failed_, so their
 * order is fixed. Use a new builder for each roof, since Generate adds to the levels and bounds
 * without clearing them first. RayCast works on the finished faces.
 */
#include "buildings/roof/roofbuilder.h"

#include <algorithm>
#include <cmath>

#include "buildings/roof/roofwavefront.h"
#include "foundation/log.h"
#include "foundation/math/rays.h"
#include "foundation/polylines/polylineclean.h"

namespace caldrix {

namespace {

constexpr double kMinPitch = 0.03490658503988659;  // 2 degrees
constexpr double kFallbackPitch = 0.5235988;        // 30 degrees
constexpr double kVertical = 1.5707963267948966 - 1e-5;

// Sideways inches per inch of height: 1 at 45 degrees, about 1.73 at 30. Pitches under 2 degrees
// count as 2, which limits the speed to about 28.6, and an upright edge gets exactly 0 and stays
// in place.
double SpeedOf(float pitch) {
  const double speed = 1.0 / std::tan(std::max(static_cast<double>(pitch), kMinPitch));
  return speed < 1e-5 ? 0.0 : speed;
}

template <typename T>
void EraseAt(std::vector<T>& values, int32_t index) {
  if (index >= 0 && static_cast<size_t>(index) < values.size()) {
    values.erase(values.begin() + index);
  }
}

}  // namespace

RoofBuilder::RoofBuilder() = default;
RoofBuilder::~RoofBuilder() = default;

// Negative, because the eaves hang below the wall top at height 0: an overhang of 12 at 45 degrees
// gives -12.
double RoofBuilder::EaveHeight() const { return -std::tan(minLowerPitch_) * overhang_; }

bool RoofBuilder::SetInput(const std::vector<Point2>& outline,
                           const std::vector<float>& lowerPitch,
                           const std::vector<float>& upperPitch,
                           const std::vector<uint8_t>& edgeFlags,
                           const std::vector<int32_t>& edgeIds, float fallbackPitch) {
  outline_ = outline;
  lowerPitch_ = lowerPitch;
  upperPitch_ = upperPitch;
  edgeFlags_ = edgeFlags;
  edgeIds_ = edgeIds;
  const size_t n = outline_.size();
  // Every per-edge vector holds one entry per corner, whatever the caller gave.
  lowerPitch_.resize(n, kFallbackPitch);
  // Missing upper pitches take the last lower pitch, not the one of their own edge.
  upperPitch_.resize(n, lowerPitch_.empty() ? kFallbackPitch : lowerPitch_.back());
  edgeFlags_.resize(n, 0);
  edgeIds_.resize(n, -1);
  for (const Point2& p : outline_) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      LogMessage("Invalid building shape (not enough non-collinear vertices)");
      return false;
    }
  }
  std::vector<int32_t> removed;
  SimplifyPolyline2D(outline_, true, &removed, 2.0f, 9999999.0f);
  if (outline_.size() < 3) {
    LogMessage("Invalid building shape (not enough non-collinear vertices)");
    return false;
  }
  // The per-edge vectors must lose the same entries as the outline, or pitches and ids would move
  // to other edges. The indices are applied in the order given, each to vectors already shortened
  // by the earlier ones.
  for (int32_t index : removed) {
    EraseAt(lowerPitch_, index);
    EraseAt(upperPitch_, index);
    EraseAt(edgeFlags_, index);
    EraseAt(edgeIds_, index);
  }
  // The smallest pitches of the kept edges decide whether any edge slopes.
  const float lowest = *std::min_element(lowerPitch_.begin(), lowerPitch_.end());
  const float lowestUpper = *std::min_element(upperPitch_.begin(), upperPitch_.end());
  // If even the lowest pitch is upright, no edge would move inwards and the roof could not close,
  // so the first edge is made to slope.
  if (lowest >= kVertical || lowestUpper >= kVertical) {
    lowerPitch_[0] = upperPitch_[0] = fallbackPitch;
  }
  return true;
}

void RoofBuilder::BuildBaseLevel() {
  RoofLevel level;
  RoofRing ring;
  const size_t n = outline_.size();
  for (size_t i = 0; i < n; ++i) {
    RoofVertex v;
    v.x = outline_[i].x;
    v.y = outline_[i].y;
    v.edge = static_cast<int32_t>(i);
    // The negative speed makes the first sweep run outwards, for the overhang.
    v.speed = -SpeedOf(lowerPitch_[i]);
    DPoint2 d{static_cast<double>(outline_[(i + 1) % n].x) - v.x,
              static_cast<double>(outline_[(i + 1) % n].y) - v.y};
    d = Unit(d);
    // The edge direction turned clockwise: an edge along +x gets (0, -1), which points out of an
    // anticlockwise outline.
    v.nx = d.y;
    v.ny = -d.x;
    ring.vertices.push_back(v);
  }
  level.rings.push_back(std::move(ring));
  levels_.push_back(std::move(level));
}

// Repeats until a whole pass finds nothing to mend, since each repair can create another case.
// Duplicates go first, with velocities computed anew after each removal, and splits come last. On
// return the velocities therefore fit the final vertices, as the next advance needs.
void RoofBuilder::RepairLevel(RoofLevel& level) {
  for (bool changed = true; changed;) {
    changed = false;
    do {
      ComputeVelocities(level);
    } while (RemoveDuplicateVertices(level));
    for (RoofRing& ring : level.rings) {
      if (RemoveVertexOnNeighbourSegment(ring)) {
        changed = true;
        break;
      }
    }
    if (changed) continue;
    // A split can change the list of rings, so the scan stops at the first one and starts over.
    for (size_t r = 0; r < level.rings.size() && !changed; ++r) {
      changed = SplitAtCoincidentVertices(level, r) || SplitAtVertexOnEdge(level, r);
    }
  }
}

// Finds how far the level can rise before an edge collapses or a ring splits. `next` is a trial
// advance by the full dt and must have the same rings and vertices as `cur`. Collapse times are
// fractions of the step, so 0.25 with a dt of 100 means a rise of 25; split times are compared as
// they are.
double RoofBuilder::NextEventStep(const RoofLevel& cur, const RoofLevel& next, double dt) const {
  double tmin = dt;
  for (size_t r = 0; r < cur.rings.size(); ++r) {
    const std::vector<RoofVertex>& a = cur.rings[r].vertices;
    const std::vector<RoofVertex>& b = next.rings[r].vertices;
    const size_t n = a.size();
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const double f = EdgeCollapseTime({a[i].x, a[i].y}, {b[i].x, b[i].y}, {a[j].x, a[j].y},
                                        {b[j].x, b[j].y});
      if (f < kRoofNever) tmin = std::min(tmin, f * dt);
    }
    tmin = std::min(tmin, SplitEventTime(cur.rings[r], next.rings[r], dt));
  }
  return tmin;
}

void RoofBuilder::PropagateTo(double target) {
  if (failed_ || levels_.empty()) {
    failed_ = true;
    return;
  }
  double h = levels_.back().height;
  while (h < kNoUpperOffset) {
    if (h >= target - 1e-5) return;
    // Levels come in pairs, the bottom and top of one band. An even count means the last band is
    // finished, so its top is copied at the same height to start the next. Repairs then change
    // only the copy, and the finished band keeps its vertices.
    if (levels_.size() % 2 == 0) {
      levels_.push_back(
          CopyRoofLevel(levels_.back(), static_cast<int32_t>(levels_.size()), h));
    }
    RepairLevel(levels_.back());
    if (levels_.back().rings.empty()) {
      // The roof has closed.
      levels_.pop_back();
      return;
    }
    const double dt = std::min(target - h, kNoUpperOffset);
    RoofLevel next = CopyRoofLevel(levels_.back(), levels_.back().index + 1, h + dt);
    AdvanceRoofLevel(levels_.back(), next, dt);
    const double tmin = NextEventStep(levels_.back(), next, dt);
    // Written as a negation so that NaN fails too. A step this small would make no progress and
    // the loop might never end.
    if (!(tmin >= 1e-5)) {
      failed_ = true;
      return;
    }
    // The trial went the full dt, so the level is advanced again, only as far as the first event.
    AdvanceRoofLevel(levels_.back(), next, tmin);
    h += tmin;
    next.height = h;
    levels_.push_back(std::move(next));
  }
  // The limit was reached with rings still open, so the sweep did not close.
  failed_ = true;
}

void RoofBuilder::SetSpeeds(RoofLevel& level, const std::vector<float>& pitches) const {
  for (RoofRing& ring : level.rings) {
    for (RoofVertex& v : ring.vertices) v.speed = SpeedOf(pitches[v.edge]);
  }
}

bool RoofBuilder::RunWavefront() {
  BuildBaseLevel();
  // The height at which the edge of lowest pitch has moved out by the overhang. With 45 degrees
  // and 12 inches it is 12; an edge at 60 degrees moves out only about 6.9 by then.
  PropagateTo(std::tan(minLowerPitch_) * overhang_);
  if (failed_) return false;
  // The outward sweep becomes the eaves: bottom up from the eave level to the wall top.
  std::reverse(levels_.begin(), levels_.end());
  for (RoofLevel& level : levels_) {
    // The outermost level, reached at 12, becomes -12, and the outline itself stays at 0. The
    // speeds are set positive again for the inward sweep.
    level.height = -level.height;
    SetSpeeds(level, lowerPitch_);
  }
  PropagateTo(upperOffset_);
  if (failed_ || levels_.empty()) {
    failed_ = true;
    return false;
  }
  // At the pitch break the last level is copied at the same height with the upper speeds. The
  // count is then odd, so PropagateTo continues from this copy instead of making another.
  if (upperOffset_ < kNoUpperOffset) {
    RoofLevel upper = CopyRoofLevel(levels_.back(), static_cast<int32_t>(levels_.size()),
                                    levels_.back().height);
    SetSpeeds(upper, upperPitch_);
    levels_.push_back(std::move(upper));
    PropagateTo(kNoUpperOffset);
  }
  return !failed_;
}

bool RoofBuilder::Generate(
    const std::vector<Point2>& outline, const std::vector<float>& lowerPitch,
    const std::vector<float>& upperPitch, float upperOffset, MeshBuilder* roofSurface,
    MeshBuilder* ridgeCaps, MeshBuilder* soffit, MeshBuilder* fascia, MeshBuilder* gableWalls,
    MeshBuilder* gableWallsInside, MeshBuilder* ceiling, float ridgeCapWidth,
    const std::vector<uint8_t>& edgeFlags, const std::vector<int32_t>& edgeIds, float overhang,
    float thickness, int32_t gutterStyle, float wallHeight, std::vector<RoofCutter>* cutters,
    float pitch, float upperPitchValue, float gableEndLength, int32_t gableEndStyle,
    std::vector<RoofEdgeInfo>& edgeInfos, std::vector<std::vector<Point2>>& gutterLines,
    std::vector<Point3>& ridgeLines, bool useLegacyElevation) {
  (void)upperPitchValue;  // replaced by the per-edge upper pitches below
  // A small overhang is kept even when none is asked for, so the outward sweep has some height to
  // cover.
  overhang_ = std::max(static_cast<double>(overhang), 0.1);
  ridgeCapWidth_ = ridgeCapWidth;
  roofSurface_ = roofSurface;
  ridgeCaps_ = ridgeCaps;
  soffit_ = soffit;
  fascia_ = fascia;
  gableWalls_ = gableWalls;
  gableWallsInside_ = gableWallsInside;
  ceiling_ = ceiling;
  gutterStyle_ = gutterStyle;
  cutters_ = cutters;
  upperOffset_ = upperOffset;
  thickness_ = thickness;
  wallHeight_ = wallHeight;
  gableEndStyle_ = gableEndStyle;
  gableEndLength_ = 0.0;
  if (gableEndLength > 0.0f && overhang_ >= 1.0) {
    // A gable end must reach at least an inch past the overhang: with 12 inches of overhang, a
    // length of 5 becomes 13.
    gableEndLength_ = std::max(static_cast<double>(gableEndLength), overhang_ + 1.0);
  }
  if (!SetInput(outline, lowerPitch, upperPitch, edgeFlags, edgeIds, pitch)) return false;
  if (upperOffset_ >= kNoUpperOffset) upperPitch_ = lowerPitch_;

  minLowerPitch_ = minUpperPitch_ = 9999999.0;
  for (size_t i = 0; i < outline_.size(); ++i) {
    minX_ = std::min(minX_, outline_[i].x);
    minZ_ = std::min(minZ_, outline_[i].y);
    maxX_ = std::max(maxX_, outline_[i].x);
    maxZ_ = std::max(maxZ_, outline_[i].y);
    minLowerPitch_ = std::min(minLowerPitch_, static_cast<double>(lowerPitch_[i]));
    minUpperPitch_ = std::min(minUpperPitch_, static_cast<double>(upperPitch_[i]));
  }
  // Catches the case where the fallback pitch put in by SetInput was itself upright.
  if (minLowerPitch_ >= kVertical || minUpperPitch_ >= kVertical) {
    minLowerPitch_ = minUpperPitch_ = kFallbackPitch;
    lowerPitch_[0] = upperPitch_[0] = static_cast<float>(kFallbackPitch);
  }
  lowerDrop_ = upperDrop_ = thickness_;
  if (!useLegacyElevation) {
    // Thickness is measured square to the slope.
    lowerDrop_ = thickness_ / std::max(std::cos(minLowerPitch_), 0.01745);
    upperDrop_ = thickness_ / std::max(std::cos(minUpperPitch_), 0.01745);
  }

  if (!RunWavefront() || levels_.size() < 2 || levels_.back().height >= kNoUpperOffset) {
    failed_ = true;
    return false;
  }
  BuildFaces();
  EmitFaces();
  BuildRidgeCaps(ridgeLines);
  BuildUnderside(gutterLines);
  if (gableEndLength_ > 0.0) BuildGableEnds();
  // The entries follow the cleaned outline, so there can be fewer than the caller gave corners.
  edgeInfos.resize(outline_.size());
  for (size_t i = 0; i < outline_.size(); ++i) GetEdgeInfo(static_cast<int>(i), edgeInfos[i]);
  return true;
}

// Tests the sloping faces and keeps the nearest hit. `hit` and `normal` may be null, are left
// untouched on a miss, and `normal` needs room for three values. `reversed` turns the winding of
// the tested polygon only; the normal returned is still that of the stored plane.
bool RoofBuilder::RayCast(const DPoint3& origin, const DPoint3& direction, double maxDistance,
                          DPoint3* hit, double* normal, bool reversed) const {
  double best = 9999999.0;
  std::vector<DPoint3> points;
  for (const RoofFace& face : faces_) {
    if (face.isWall || face.points.size() < 3) continue;
    points = face.points;
    if (reversed) std::reverse(points.begin(), points.end());
    DPoint3 at;
    if (!IntersectRayPolygonDouble(origin, direction, maxDistance, nullptr, points.data(),
                                   static_cast<int>(points.size()), &at)) {
      continue;
    }
    const DPoint3 d = at - origin;
    const double distance = std::sqrt(Dot(d, d));
    if (distance >= best) continue;
    best = distance;
    if (hit) *hit = at;
    if (normal) {
      const DPlane& plane = planes_[face.plane].plane;
      normal[0] = plane.a;
      normal[1] = plane.b;
      normal[2] = plane.c;
    }
  }
  return best < 9999999.0;
}

}  // namespace caldrix
