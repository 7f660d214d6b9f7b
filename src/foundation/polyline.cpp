#include "foundation/polyline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/curve.h"
#include "foundation/lines.h"
#include "foundation/polylinemeasure.h"
#include "foundation/projection.h"
#include "foundation/segmentgrid.h"
#include "foundation/subobjectid.h"

namespace caldrix {

namespace {

float SegmentLength(const Point3& a, const Point3& b) {
  const Point3 d = b - a;
  return std::sqrt(Dot(d, d));
}

float GapSquared(const Point3& a, const Point3& b) {
  const Point3 d = b - a;
  return Dot(d, d);
}

// The record of vertex k, or a stand-in for a polyline whose points were set without records:
// each vertex its own source, on curve `curveIndex`.
PolylineVertexInfo InfoAt(const Polyline& polyline, size_t k, int curveIndex) {
  if (k < polyline.vertexInfo.size()) return polyline.vertexInfo[k];
  return {SubObjectId::Make(static_cast<int>(k), curveIndex), 0.0f, 0};
}

// --- Hole bridges ------------------------------------------------------------------------------
//
// The bridge from an outline to a hole is the shortest candidate pair (outer vertex k, hole
// vertex m) whose shortened segment crosses no outline and no earlier bridge, ties going to the
// first pair in the order k, then m; failing that, the shortest pair that crossed only a
// bridge; failing that, (0, 0). The search below finds that pair without measuring every pair
// against every outline: pairs are measured in rounds of growing ground distance, each round
// testing, shortest first, only those no unmeasured pair can undercut, and the crossing tests
// look only at the outline segments a grid finds near the segment.

class HoleBridgeSearch {
 public:
  HoleBridgeSearch(const Polyline& outer, const Polyline& hole, int holeCurve,
                   const std::vector<Polyline*>& outlines, const std::vector<Point3>& bridges)
      : outer_(outer), hole_(hole), outlines_(outlines), bridges_(bridges) {
    int32_t previous = -1;
    for (size_t k = 0; k < outer.points.size(); ++k) {
      const int32_t id = InfoAt(outer, k, 0).sourceId;
      if (id != previous) outerCandidates_.push_back(static_cast<uint32_t>(k));
      previous = id;
    }
    // The hole's walk starts from -1 for the first outer candidate and from its own last id for
    // every later one, so its first vertex may be a candidate for the one and not the others.
    const size_t holeCount = hole.points.size();
    std::vector<int32_t> ids(holeCount);
    for (size_t m = 0; m < holeCount; ++m) ids[m] = InfoAt(hole, m, holeCurve).sourceId;
    firstVertexForFirst_ = ids[0] != -1;
    firstVertexForLater_ = ids[0] != ids[holeCount - 1];
    for (size_t m = 0; m < holeCount; ++m) {
      if (m == 0 ? firstVertexForFirst_ || firstVertexForLater_ : ids[m] != ids[m - 1]) {
        holeCandidates_.push_back(static_cast<uint32_t>(m));
      }
    }
    BuildOutlineGrid();
  }

  // The pair (k, m) to bridge.
  std::pair<size_t, size_t> Find() {
    if (outerCandidates_.empty() || holeCandidates_.empty()) return {0, 0};
    SegmentGrid outerGrid;
    std::vector<SegmentGrid::Segment> outerPoints;
    for (uint32_t k : outerCandidates_) {
      const Point3& p = outer_.points[k];
      outerPoints.push_back({{p.x, p.z}, {p.x, p.z}});
    }
    double holeMinX = INFINITY, holeMinZ = INFINITY, holeMaxX = -INFINITY, holeMaxZ = -INFINITY;
    for (uint32_t m : holeCandidates_) {
      const Point3& q = hole_.points[m];
      holeMinX = std::min(holeMinX, static_cast<double>(q.x));
      holeMinZ = std::min(holeMinZ, static_cast<double>(q.z));
      holeMaxX = std::max(holeMaxX, static_cast<double>(q.x));
      holeMaxZ = std::max(holeMaxZ, static_cast<double>(q.z));
    }
    // Without finite positions every pair is measured at once.
    const bool gridded =
        outerGrid.Build(outerPoints) && std::isfinite(holeMinX + holeMinZ + holeMaxX + holeMaxZ);
    // The float measure may fall short of the exact one by rounding of the positions.
    const double slack = 1e-5 * scale_;
    double reach = 0;
    if (gridded) {
      double minX = holeMinX, minZ = holeMinZ, maxX = holeMaxX, maxZ = holeMaxZ;
      for (const SegmentGrid::Segment& s : outerPoints) {
        minX = std::min(minX, s.a.x);
        minZ = std::min(minZ, s.a.y);
        maxX = std::max(maxX, s.a.x);
        maxZ = std::max(maxZ, s.a.y);
      }
      const double diagonal = std::hypot(maxX - minX, maxZ - minZ);
      reach = std::max(diagonal / std::sqrt(static_cast<double>(outerCandidates_.size())), slack);
    }

    float measuredBelow = -1.0f;  // pairs measuring below this were tested in earlier rounds
    bool everything = !gridded;
    for (;;) {
      // Pairs whose ground distance may lie within `reach`.
      std::vector<Pair> pairs;
      const auto consider = [&](size_t rank, size_t m) {
        const size_t k = outerCandidates_[rank];
        if (m == 0 && !(rank == 0 ? firstVertexForFirst_ : firstVertexForLater_)) return;
        Pair pair{0.0f, rank * hole_.points.size() + m, k, m};
        Point3 from, to;
        pair.measure = Shortened(outer_.points[k], hole_.points[m], from, to);
        // The scan never takes a pair that does not measure below the starting best.
        if (pair.measure < Polyline::kFarDistance2 && pair.measure >= measuredBelow) {
          pairs.push_back(pair);
        }
      };
      if (everything) {
        for (size_t rank = 0; rank < outerCandidates_.size(); ++rank) {
          for (uint32_t m : holeCandidates_) consider(rank, m);
        }
      } else {
        for (uint32_t m : holeCandidates_) {
          const Point3& q = hole_.points[m];
          const DPoint2 at{q.x, q.z};
          outerGrid.AnyNear(at, at, reach, [&](uint32_t rank) {
            consider(rank, m);
            return false;
          });
        }
      }
      std::sort(pairs.begin(), pairs.end());
      // Every pair left out lies farther than `reach` on the ground and so measures at least
      // this much.
      const double shortest = std::max(ShortenedLength(reach) - slack, 0.0);
      const float bound =
          everything ? INFINITY : static_cast<float>(shortest * shortest * (1 - 1e-5));
      for (const Pair& pair : pairs) {
        if (!(pair.measure < bound)) break;
        switch (Classify(outer_.points[pair.k], hole_.points[pair.m])) {
          case Verdict::kAccepted:
            return {pair.k, pair.m};
          case Verdict::kBridgeCrossed:
            if (!fallback_) fallback_ = pair;
            break;
          case Verdict::kRejected:
            break;
        }
      }
      if (everything) break;
      measuredBelow = bound;
      reach *= 2;
      // Once the reach spans both point sets, the next round takes every pair.
      everything = !(reach <= allWithin_);
    }
    if (fallback_) return {fallback_->k, fallback_->m};
    return {0, 0};
  }

 private:
  struct Pair {
    float measure;
    uint64_t order;  // the scan's order: outer candidate, then hole vertex
    size_t k;
    size_t m;
    bool operator<(const Pair& other) const {
      return measure != other.measure ? measure < other.measure : order < other.order;
    }
  };

  enum class Verdict { kAccepted, kRejected, kBridgeCrossed };

  // The segment P–Q shortened at both ends by min(0.1 L, 1) along its ground direction (L its
  // ground length), so that touching its own ends is no crossing; returns its squared length.
  static float Shortened(const Point3& p, const Point3& q, Point3& from, Point3& to) {
    from = p;
    to = q;
    const float dx = q.x - p.x, dz = q.z - p.z;
    const float groundLength = std::sqrt(dx * dx + dz * dz);
    if (groundLength != 0.0f) {
      const float s = std::min(0.1f * groundLength, 1.0f) / groundLength;
      from.x += dx * s;
      from.z += dz * s;
      to.x -= dx * s;
      to.z -= dz * s;
    }
    return GapSquared(from, to);
  }

  // The ground length of a shortened segment of ground length `length`: it grows with it.
  static double ShortenedLength(double length) { return length - 2 * std::min(0.1 * length, 1.0); }

  void BuildOutlineGrid() {
    std::vector<SegmentGrid::Segment> segments;
    double scale = 1.0;
    for (size_t o = 0; o < outlines_.size(); ++o) {
      if (!outlines_[o]) continue;
      const std::vector<Point3>& pts = outlines_[o]->points;
      for (size_t i = 0; i < pts.size(); ++i) {
        const Point3& c = pts[i];
        const Point3& d = pts[(i + 1) % pts.size()];
        segments.push_back({{c.x, c.z}, {d.x, d.z}});
        segmentOwner_.push_back({static_cast<uint32_t>(o), static_cast<uint32_t>(i)});
        scale = std::max(
            {scale, std::fabs(static_cast<double>(c.x)), std::fabs(static_cast<double>(c.z))});
      }
    }
    for (const Point3& p : hole_.points) {
      scale = std::max(
          {scale, std::fabs(static_cast<double>(p.x)), std::fabs(static_cast<double>(p.z))});
    }
    for (const Point3& p : outer_.points) {
      scale = std::max(
          {scale, std::fabs(static_cast<double>(p.x)), std::fabs(static_cast<double>(p.z))});
    }
    scale_ = scale;
    // A crossing needs the closest points within √1e-5, plus the rounding of float positions.
    crossingMargin_ = 0.01 + 1e-5 * scale;
    gridded_ = outlineGrid_.Build(segments);
    double minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
    for (const std::vector<Point3>* list : {&outer_.points, &hole_.points}) {
      for (const Point3& p : *list) {
        minX = std::min(minX, static_cast<double>(p.x));
        minZ = std::min(minZ, static_cast<double>(p.z));
        maxX = std::max(maxX, static_cast<double>(p.x));
        maxZ = std::max(maxZ, static_cast<double>(p.z));
      }
    }
    allWithin_ = std::hypot(maxX - minX, maxZ - minZ);
    if (!std::isfinite(allWithin_)) allWithin_ = INFINITY;
  }

  // Whether the cut crosses outline `o` (as FindNearestCrossingXZ counts a crossing).
  bool CrossesOutline(size_t o, const Point3& from, const Point3& to, bool others) const {
    if (!gridded_) {
      if (!others) {
        Point3 crossing;
        float distance = 0.0f;
        return FindNearestCrossingXZ(from, to, outlines_[o]->points, crossing, distance) >= 0;
      }
      for (size_t other = 0; other < outlines_.size(); ++other) {
        if (other != o && outlines_[other] && CrossesOutline(other, from, to, false)) return true;
      }
      return false;
    }
    return outlineGrid_.AnyNear({from.x, from.z}, {to.x, to.z}, crossingMargin_, [&](uint32_t id) {
      const auto [owner, i] = segmentOwner_[id];
      if ((owner == o) == others) return false;
      const std::vector<Point3>& pts = outlines_[owner]->points;
      return CutCrossesSegmentXZ(from, to, pts[i], pts[(i + 1) % pts.size()]);
    });
  }

  bool CrossesBridge(const Point3& from, const Point3& to) const {
    for (size_t b = 0; b + 1 < bridges_.size(); b += 2) {
      if (CutCrossesSegmentXZ(from, to, bridges_[b], bridges_[b + 1]) ||
          CutCrossesSegmentXZ(from, to, bridges_[b + 1], bridges_[b])) {
        return true;
      }
    }
    return false;
  }

  // The outline walk of the scan: the first outline (of those present) crossed rejects the
  // pair; after the first outline passed, the bridges are tested and one crossed makes the
  // pair a fallback; any later outline crossed rejects it.
  Verdict Classify(const Point3& p, const Point3& q) const {
    Point3 from, to;
    Shortened(p, q, from, to);
    size_t first = 0;
    while (first < outlines_.size() && !outlines_[first]) ++first;
    if (first == outlines_.size()) return Verdict::kAccepted;
    if (CrossesOutline(first, from, to, false)) return Verdict::kRejected;
    if (CrossesBridge(from, to)) return Verdict::kBridgeCrossed;
    if (CrossesOutline(first, from, to, true)) return Verdict::kRejected;
    return Verdict::kAccepted;
  }

  const Polyline& outer_;
  const Polyline& hole_;
  const std::vector<Polyline*>& outlines_;
  const std::vector<Point3>& bridges_;
  std::vector<uint32_t> outerCandidates_;
  std::vector<uint32_t> holeCandidates_;
  bool firstVertexForFirst_ = false;
  bool firstVertexForLater_ = false;
  SegmentGrid outlineGrid_;
  std::vector<std::pair<uint32_t, uint32_t>> segmentOwner_;  // outline, segment
  bool gridded_ = false;
  double crossingMargin_ = 0;
  double scale_ = 1;  // the largest coordinate magnitude, at least 1
  double allWithin_ = INFINITY;
  std::optional<Pair> fallback_;
};

}  // namespace

Polyline::Polyline(const Polyline& other) { Assign(other); }

Polyline& Polyline::operator=(const Polyline& other) {
  Assign(other);
  return *this;
}

// --- Building --------------------------------------------------------------------------------

void Polyline::Clear() {
  points.clear();
  vertexInfo.clear();
  closed = false;
  length = -1.0f;
  planLength = -1.0f;
  bounds = Box3();
  exactBounds = Box3();
  wideLine.reset();
  // The rectangle itself stays; a stamp of 0 matches no render pass, so it is recomputed.
  screenStamp = 0;
}

void Polyline::Assign(const Polyline& other) {
  wideLine.reset();
  if (this == &other) return;
  points = other.points;
  closed = other.closed;
  vertexInfo = other.vertexInfo;
  length = other.length;
  planLength = other.planLength;
  bounds = other.bounds;
  exactBounds = other.exactBounds;
  screenRect = other.screenRect;
  screenStamp = other.screenStamp;
}

void Polyline::BuildFromCurve(const Curve& curve, int heightMode, bool useIds, float maxChord,
                              int fixedSteps, float heightRule, bool carryHeights,
                              uint32_t pickMask, const SurfaceHeightSource* surface) {
  Clear();
  closed = curve.closed;
  curve.Tessellate(points, useIds, &vertexInfo, maxChord, heightMode, fixedSteps, kNoValue,
                   heightRule, pickMask, surface);
  if (!carryHeights || points.empty()) return;
  // Stepped heights: every vertex stays at the height of the control point its run starts on.
  float height = points[0].y;
  const size_t count = std::min(points.size(), vertexInfo.size());
  for (size_t i = 0; i < count; ++i) {
    if (vertexInfo[i].t == 0.0f) height = points[i].y;
    points[i].y = height;
  }
}

void Polyline::BuildFromPoints(const std::vector<Point3>& positions,
                               const std::vector<int32_t>* pointTypes, bool isClosed,
                               int heightMode, const SurfaceHeightSource* surface) {
  Clear();
  Curve curve;
  if (!curve.SetPoints(positions, pointTypes, isClosed)) return;
  closed = curve.closed;
  curve.Tessellate(points, false, &vertexInfo, kNoValue, heightMode, 0, kNoValue, kNoValue, 0,
                   surface);
}

// --- Measures --------------------------------------------------------------------------------

bool Polyline::IsCounted(size_t j) const {
  return vertexInfo.empty() || j >= vertexInfo.size() || vertexInfo[j].sourceId != -1;
}

const Box3& Polyline::GetBounds() {
  if (!bounds.IsEmpty()) return bounds;
  bounds = Box3();
  BoundBox::AddPoints(bounds, points.data(), static_cast<int>(points.size()));
  exactBounds = bounds;
  if (bounds.IsEmpty()) return bounds;
  // Picking and culling never see a box of zero thickness.
  const auto grow = [](float& low, float& high) {
    if (high - low < 1.0f) {
      low -= 0.5f;
      high += 0.5f;
    }
  };
  grow(bounds.minX, bounds.maxX);
  grow(bounds.minY, bounds.maxY);
  grow(bounds.minZ, bounds.maxZ);
  return bounds;
}

float Polyline::GetLength() {
  if (length >= 0.0f) return length;
  length = 0.0f;
  const size_t n = points.size();
  for (size_t j = 0; j + 1 < n; ++j) length += SegmentLength(points[j], points[j + 1]);
  if (closed && n > 0) length += SegmentLength(points[n - 1], points[0]);
  return length;
}

float Polyline::GetPlanLength() {
  if (planLength >= 0.0f) return planLength;
  planLength = 0.0f;
  const size_t n = points.size();
  const size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
  for (size_t j = 0; j < segments; ++j) {
    if (!IsCounted(j)) continue;
    const Point3& a = points[j];
    const Point3& b = points[j + 1 < n ? j + 1 : 0];
    const float dx = b.x - a.x, dz = b.z - a.z;
    planLength += std::sqrt(dx * dx + dz * dz);
  }
  return planLength;
}

Point3 Polyline::GetPointAtDistance(float s) const {
  if (points.empty()) return {};
  const size_t n = points.size();
  const size_t segments = closed ? n : n - 1;
  float start = 0.0f;
  for (size_t j = 0; j < segments; ++j) {
    if (!IsCounted(j)) continue;
    const Point3& a = points[j];
    const Point3& b = points[j + 1 < n ? j + 1 : 0];
    const float segmentLength = SegmentLength(a, b);
    if (segmentLength < 1e-5f) continue;
    const float end = start + segmentLength;
    if (s <= end) return a + (b - a) * ((s - start) / (end - start));
    start = end;
  }
  return points.back();
}

// --- Searches --------------------------------------------------------------------------------

float Polyline::FindNearestPoint(const Point3& p, Point3* nearest, int* segment, float* t) const {
  float best = kFarDistance2;
  Point3 bestPoint{};
  int bestSegment = -1;
  float bestT = 0.0f;
  const size_t n = points.size();
  const size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
  for (size_t j = 0; j < segments; ++j) {
    if (!IsCounted(j)) continue;
    const size_t e = j + 1 < n ? j + 1 : 0;
    Point3 c;
    float param = 0.0f;
    ClosestPointOnSegment(c, p, points[j], points[e], &param, true);
    const float d2 = GapSquared(c, p);
    if (d2 < best) {
      best = d2;
      bestPoint = c;
      bestT = param;
      bestSegment = static_cast<int>(Point3::IsNear(c, points[e], 1e-5f) ? e : j);
    }
  }
  if (nearest) *nearest = bestPoint;
  if (segment) *segment = bestSegment;
  if (t) *t = bestT;
  return std::sqrt(best);
}

namespace {

// The ground-plane search shared by the double and the float query: segments of squared length
// at most `degenerate` give their start point.
double FindNearestXZ(const std::vector<Point3>& points, bool closed,
                     const std::vector<PolylineVertexInfo>& info, double px, double pz,
                     double degenerate, double* nearestX, double* nearestZ, int* segment) {
  double best = Polyline::kFarDistance2;
  double bestX = 0.0, bestZ = 0.0;
  int bestSegment = -1;
  const size_t n = points.size();
  const size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
  for (size_t j = 0; j < segments; ++j) {
    if (!info.empty() && j < info.size() && info[j].sourceId == -1) continue;
    const size_t e = j + 1 < n ? j + 1 : 0;
    const double ax = points[j].x, az = points[j].z;
    const double dx = points[e].x - ax, dz = points[e].z - az;
    const double length2 = dx * dx + dz * dz;
    double cx = ax, cz = az;
    if (length2 > degenerate) {
      const double t = std::clamp(((px - ax) * dx + (pz - az) * dz) / length2, 0.0, 1.0);
      cx = ax + dx * t;
      cz = az + dz * t;
    }
    const double d2 = (cx - px) * (cx - px) + (cz - pz) * (cz - pz);
    if (d2 < best) {
      best = d2;
      bestX = cx;
      bestZ = cz;
      const bool atEnd = std::fabs(cx - points[e].x) < 1e-5 && std::fabs(cz - points[e].z) < 1e-5;
      bestSegment = static_cast<int>(atEnd ? e : j);
    }
  }
  *nearestX = bestX;
  *nearestZ = bestZ;
  if (segment) *segment = bestSegment;
  return std::sqrt(best);
}

}  // namespace

double Polyline::FindNearestPoint2D(const DPoint2& p, DPoint2* nearest, int* segment) const {
  double x = 0.0, z = 0.0;
  const double distance = FindNearestXZ(points, closed, vertexInfo, p.x, p.y, 0.0, &x, &z, segment);
  if (nearest) *nearest = {x, z};
  return distance;
}

float Polyline::FindNearestPoint2DFloat(const Point2& p, Point2* nearest, int* segment) const {
  double x = 0.0, z = 0.0;
  const double distance =
      FindNearestXZ(points, closed, vertexInfo, p.x, p.y, 1e-5, &x, &z, segment);
  if (nearest) *nearest = {static_cast<float>(x), static_cast<float>(z)};
  return static_cast<float>(distance);
}

float Polyline::FindNearestToSegment(const Point3& a, const Point3& b, Point3* first,
                                     Point3* second, int* segment) const {
  float best = kFarDistance2;
  bool found = false;
  Point3 bestFirst, bestSecond;
  int bestSegment = -1;
  const size_t n = points.size();
  const size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
  for (size_t j = 0; j < segments; ++j) {
    if (!IsCounted(j)) continue;
    const Point3& p = points[j];
    const Point3& q = points[j + 1 < n ? j + 1 : 0];
    Point3 onQuery, onPolyline;
    if (Point3::IsNear(p, q, 1e-5f)) {
      onPolyline = p;
      ClosestPointOnSegment(onQuery, p, a, b, nullptr, true);
    } else if (!ClosestPointsOfLines(a, b, p, q, onQuery, onPolyline, nullptr, nullptr, true)) {
      continue;  // parallel: the neighbouring segments give the answer
    }
    const float d2 = GapSquared(onQuery, onPolyline);
    if (d2 < best) {
      best = d2;
      found = true;
      bestFirst = onQuery;
      bestSecond = onPolyline;
      bestSegment = static_cast<int>(j);
    }
  }
  if (!found) return kNoValue;
  if (first) *first = bestFirst;
  if (second) *second = bestSecond;
  if (segment) *segment = bestSegment;
  return std::sqrt(best);
}

float Polyline::PickNearest(const Point3& rayStart, const Point3& rayEnd, Point3* hit, int* segment,
                            int pixelTolerance, const ScreenView* view) const {
  Point3 onRay, onPolyline;
  const float distance = FindNearestToSegment(rayStart, rayEnd, &onRay, &onPolyline, segment);
  if (distance >= kNoValue) return kNoValue;
  if (pixelTolerance != -1 && view) {
    Point2 s1, s2;
    ProjectToScreen(onRay, s1, view->viewRect, view->viewProjection);
    ProjectToScreen(onPolyline, s2, view->viewRect, view->viewProjection);
    const float dx = static_cast<float>(std::lround(s1.x) - std::lround(s2.x));
    const float dy = static_cast<float>(std::lround(s1.y) - std::lround(s2.y));
    const float pixels2 = dx * dx + dy * dy;
    const int pixels = pixels2 >= static_cast<float>(INT_MAX) || !std::isfinite(pixels2)
                           ? INT_MAX
                           : static_cast<int>(pixels2);
    if (!(pixels < pixelTolerance)) return kNoValue;
  }
  if (hit) *hit = onPolyline;
  return distance;
}

// --- Screen ----------------------------------------------------------------------------------

Box2 Polyline::GetScreenRect(int32_t passNumber, const ScreenView& view) {
  if (passNumber != screenStamp) {
    screenStamp = passNumber;
    screenRect = Box2();
    if (!points.empty()) {
      GetScreenBounds(screenRect, Matrix(), points.data(), static_cast<int>(points.size()),
                      static_cast<int>(sizeof(Point3)), view);
    }
  }
  return screenRect;
}

// --- Drawing runs ----------------------------------------------------------------------------

void Polyline::GetDrawRuns(std::vector<std::vector<Point3>>& runs, bool closeLast,
                           size_t maxBatch) const {
  runs.clear();
  maxBatch = std::max<size_t>(maxBatch, 2);
  std::vector<Point3> batch;
  const auto flush = [&] {
    if (batch.size() >= 2) runs.push_back(batch);
    batch.clear();
  };
  for (size_t i = 0; i < points.size(); ++i) {
    if (IsCounted(i)) {
      batch.push_back(points[i]);
      if (batch.size() >= maxBatch) {
        const Point3 last = batch.back();
        flush();
        batch.push_back(last);  // consecutive batches share one vertex
      }
    } else if (!batch.empty()) {
      batch.push_back(points[i]);
      flush();
    }
  }
  if (closeLast && closed && !points.empty() && IsCounted(points.size() - 1) && !batch.empty()) {
    batch.push_back(points[0]);
  }
  flush();
}

void Polyline::GetSegmentRuns(int32_t sourceId, std::vector<std::vector<Point3>>& out) const {
  out.clear();
  if (sourceId == -1 || vertexInfo.size() != points.size() || points.size() < 2) return;
  std::vector<Point3> run;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    if (vertexInfo[i].sourceId == sourceId) {
      run.push_back(points[i]);
      continue;
    }
    if (run.empty()) continue;
    run.push_back(points[i]);  // the run's segment ends on the next vertex
    if (run.size() >= 2) out.push_back(run);
    run.clear();
  }
  if (!run.empty()) {
    if (closed) run.push_back(points[0]);
    if (run.size() >= 2) out.push_back(run);
  }
}

// --- Splitting and editing -------------------------------------------------------------------

void Polyline::SplitByCurve(std::vector<std::vector<Point3>>& out) const {
  out.clear();
  if (closed && !vertexInfo.empty() && vertexInfo.size() == points.size()) {
    for (size_t i = 0; i < points.size(); ++i) {
      const int32_t id = vertexInfo[i].sourceId;
      if (id == -1) continue;
      const size_t curve = static_cast<size_t>(SubObjectId::CurveIndex(id));
      if (out.size() <= curve) out.resize(curve + 1);
      out[curve].push_back(points[i]);
    }
  } else if (!points.empty()) {
    out.push_back(points);
  }
}

void Polyline::GetCurvePointLists(std::vector<std::vector<Point3>>& out) const {
  out.assign(1, {});
  if (closed) {
    SplitByCurve(out);
    for (std::vector<Point3>& list : out) {
      if (list.size() > 1) list.push_back(list.front());
    }
  } else if (vertexInfo.size() != points.size()) {
    out[0] = points;
  } else {
    for (size_t i = 0; i < points.size(); ++i) {
      out.back().push_back(points[i]);
      if (vertexInfo[i].sourceId == -1) out.emplace_back();
    }
  }
}

void Polyline::SetHeight(float y) {
  for (Point3& p : points) p.y = y;
  bounds = Box3();
  exactBounds = Box3();
  length = -1.0f;
}

void Polyline::MergeHoles(const std::vector<Polyline*>& holes) {
  if (holes.empty()) return;
  std::vector<Polyline*> outlines;
  outlines.reserve(holes.size() + 1);
  outlines.push_back(this);
  outlines.insert(outlines.end(), holes.begin(), holes.end());
  std::vector<Point3> bridges;
  for (Polyline* hole : holes) {
    if (hole) MergeHole(*hole, outlines, bridges);
  }
}

void Polyline::MergeHole(const Polyline& hole, const std::vector<Polyline*>& outlines,
                         std::vector<Point3>& bridges) {
  if (points.empty() || hole.points.empty() || &hole == this) return;
  // A hole without records is named as the curve it is in the outline list.
  int holeCurve = 1;
  for (size_t i = 0; i < outlines.size(); ++i) {
    if (outlines[i] == &hole) holeCurve = static_cast<int>(i);
  }
  HoleBridgeSearch search(*this, hole, holeCurve, outlines, bridges);
  const auto [k, m] = search.Find();

  const Point3 p = points[k];
  const Point3 q = hole.points[m];
  bridges.push_back({p.x, 0.0f, p.z});
  bridges.push_back({q.x, 0.0f, q.z});

  // P, the hole from Q round to Q, back to P and round the outline: the two bridge segments
  // start at vertices with source id -1, so they are neither drawn nor measured.
  const size_t outerCount = points.size(), holeCount = hole.points.size();
  std::vector<Point3> merged;
  std::vector<PolylineVertexInfo> mergedInfo;
  merged.reserve(outerCount + holeCount + 2);
  mergedInfo.reserve(outerCount + holeCount + 2);
  const PolylineVertexInfo bridgeInfo{-1, 0.0f, 0};
  merged.push_back(p);
  mergedInfo.push_back(bridgeInfo);
  for (size_t i = 0; i < holeCount; ++i) {
    const size_t h = (m + i) % holeCount;
    merged.push_back(hole.points[h]);
    mergedInfo.push_back(InfoAt(hole, h, holeCurve));
  }
  merged.push_back(q);
  mergedInfo.push_back(bridgeInfo);
  for (size_t i = 0; i < outerCount; ++i) {
    const size_t o = (k + i) % outerCount;
    merged.push_back(points[o]);
    mergedInfo.push_back(InfoAt(*this, o, 0));
  }
  points = std::move(merged);
  vertexInfo = std::move(mergedInfo);
  length = -1.0f;
  planLength = -1.0f;
}

}  // namespace caldrix
