#include "foundation/polylines/polyline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/geometry/segmentgrid.h"
#include "foundation/math/lines.h"
#include "foundation/math/projection.h"
#include "foundation/polylines/polylinemeasure.h"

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

// The segments of every outline in a list, filed in a grid for the crossing tests. While
// MergeHoles joins its holes one by one the outer outline only gains segments (those of the
// joined hole and the two bridge segments), so one index serves the whole run.
class OutlineSegments {
 public:
  explicit OutlineSegments(const std::vector<Polyline*>& outlines) : outlines_(outlines) {
    double scale = 1.0;
    for (size_t o = 0; o < outlines.size(); ++o) {
      if (!outlines[o]) continue;
      const std::vector<Point3>& pts = outlines[o]->points;
      for (size_t i = 0; i < pts.size(); ++i) {
        Push(static_cast<uint32_t>(o), pts[i], pts[(i + 1) % pts.size()]);
        scale = std::max({scale, std::fabs(static_cast<double>(pts[i].x)),
                          std::fabs(static_cast<double>(pts[i].z))});
      }
    }
    scale_ = std::isfinite(scale) ? scale : 1.0;
    // A crossing needs the closest points within √1e-5, plus the rounding of float positions.
    margin_ = 0.01 + 1e-5 * scale_;
    gridded_ = grid_.Build(boxes_);
  }

  // The largest coordinate magnitude of the outlines (at least 1).
  double Scale() const { return scale_; }

  // Records that the segment c–d now belongs to outline `o` as well.
  void AddTo(uint32_t o, const Point3& c, const Point3& d) {
    Push(o, c, d);
    if (gridded_) grid_.Add(boxes_.back());
  }

  // Whether the cut crosses outline `o` (others false) or any present outline but `o`
  // (others true), as FindNearestCrossingXZ counts a crossing.
  bool Crosses(size_t o, const Point3& from, const Point3& to, bool others) const {
    const auto test = [&](uint32_t id) {
      const Tagged& segment = segments_[id];
      return (segment.outline == o) != others &&
             CutCrossesSegmentXZ(from, to, segment.c, segment.d);
    };
    if (!gridded_) {
      for (uint32_t id = 0; id < segments_.size(); ++id) {
        if (test(id)) return true;
      }
      return false;
    }
    return grid_.AnyNear({from.x, from.z}, {to.x, to.z}, margin_, test);
  }

  const std::vector<Polyline*>& Outlines() const { return outlines_; }

 private:
  struct Tagged {
    uint32_t outline;
    Point3 c, d;
  };

  void Push(uint32_t o, const Point3& c, const Point3& d) {
    segments_.push_back({o, c, d});
    boxes_.push_back({{c.x, c.z}, {d.x, d.z}});
  }

  const std::vector<Polyline*>& outlines_;
  std::vector<Tagged> segments_;
  std::vector<SegmentGrid::Segment> boxes_;
  SegmentGrid grid_;
  bool gridded_ = false;
  double margin_ = 0;
  double scale_ = 1;
};

// A candidate pair and how it measures.
struct BridgePair {
  float measure;
  uint64_t order;  // the scan's order: outer candidate, then hole vertex
  size_t k;
  size_t m;
  bool operator<(const BridgePair& other) const {
    return measure != other.measure ? measure < other.measure : order < other.order;
  }
};

// Working lists kept from one hole to the next, so that joining many holes does not allocate
// (and fault in) fresh memory for each.
struct BridgeScratch {
  std::vector<uint32_t> outerCandidates;
  std::vector<uint32_t> holeCandidates;
  std::vector<int32_t> holeIds;
  std::vector<SegmentGrid::Segment> outerPoints;
  SegmentGrid outerGrid;
  std::vector<BridgePair> pairs;
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> info;
};

class HoleBridgeSearch {
 public:
  HoleBridgeSearch(const Polyline& outer, const Polyline& hole, int holeCurve,
                   const OutlineSegments& outlines, const std::vector<Point3>& bridges,
                   BridgeScratch& scratch)
      : outer_(outer),
        hole_(hole),
        outlines_(outlines),
        bridges_(bridges),
        scratch_(scratch),
        outerCandidates_(scratch.outerCandidates),
        holeCandidates_(scratch.holeCandidates) {
    outerCandidates_.clear();
    holeCandidates_.clear();
    int32_t previous = -1;
    for (size_t k = 0; k < outer.points.size(); ++k) {
      const int32_t id = InfoAt(outer, k, 0).sourceId;
      if (id != previous) outerCandidates_.push_back(static_cast<uint32_t>(k));
      previous = id;
    }
    // The hole's walk starts from -1 for the first outer candidate and from its own last id for
    // every later one, so its first vertex may be a candidate for the one and not the others.
    const size_t holeCount = hole.points.size();
    std::vector<int32_t>& ids = scratch.holeIds;
    ids.resize(holeCount);
    for (size_t m = 0; m < holeCount; ++m) ids[m] = InfoAt(hole, m, holeCurve).sourceId;
    firstVertexForFirst_ = ids[0] != -1;
    firstVertexForLater_ = ids[0] != ids[holeCount - 1];
    for (size_t m = 0; m < holeCount; ++m) {
      if (m == 0 ? firstVertexForFirst_ || firstVertexForLater_ : ids[m] != ids[m - 1]) {
        holeCandidates_.push_back(static_cast<uint32_t>(m));
      }
    }
  }

  // The pair (k, m) to bridge.
  std::pair<size_t, size_t> Find() {
    if (outerCandidates_.empty() || holeCandidates_.empty()) return {0, 0};
    std::vector<SegmentGrid::Segment>& outerPoints = scratch_.outerPoints;
    outerPoints.clear();
    double minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
    const auto grow = [&](const Point3& p) {
      minX = std::min(minX, static_cast<double>(p.x));
      minZ = std::min(minZ, static_cast<double>(p.z));
      maxX = std::max(maxX, static_cast<double>(p.x));
      maxZ = std::max(maxZ, static_cast<double>(p.z));
    };
    for (uint32_t k : outerCandidates_) {
      const Point3& p = outer_.points[k];
      outerPoints.push_back({{p.x, p.z}, {p.x, p.z}});
      grow(p);
    }
    for (uint32_t m : holeCandidates_) grow(hole_.points[m]);
    const double span = std::hypot(maxX - minX, maxZ - minZ);
    // Without finite positions every pair is measured at once.
    SegmentGrid& outerGrid = scratch_.outerGrid;
    bool everything = !std::isfinite(span) || !outerGrid.Build(outerPoints);
    // The float measure may fall short of the exact one by rounding of the positions.
    const double slack =
        1e-5 * std::max(outlines_.Scale(), std::max({std::fabs(minX), std::fabs(maxX),
                                                     std::fabs(minZ), std::fabs(maxZ)}));
    // The first round reaches a little beyond the shortest ground distance of any pair; each
    // later one a little farther.
    double reach = 0;
    if (!everything) {
      const Point3& first = hole_.points[holeCandidates_[0]];
      reach = NearestDistance(
          outerGrid, outerPoints, {first.x, first.z},
          std::max(span / std::sqrt(static_cast<double>(outerPoints.size())), slack));
      for (uint32_t m : holeCandidates_) {
        const DPoint2 at{hole_.points[m].x, hole_.points[m].z};
        outerGrid.AnyNear(at, at, reach, [&](uint32_t id) {
          reach = std::min(reach, GroundDistance(outerPoints[id].a, at));
          return false;
        });
      }
      reach = std::max(reach * kReachGrowth, slack);
    }
    float measuredBelow = -1.0f;  // pairs measuring below this were tested in earlier rounds
    std::vector<BridgePair>& pairs = scratch_.pairs;
    for (;;) {
      // Every pair the round leaves out lies farther than `reach` on the ground and so
      // measures at least `bound`: the round settles the pairs measuring below it.
      const double shortest = std::max(ShortenedLength(reach) - slack, 0.0);
      const float bound =
          everything ? INFINITY : static_cast<float>(shortest * shortest * (1 - 1e-5));
      pairs.clear();
      const auto consider = [&](size_t rank, size_t m) {
        const size_t k = outerCandidates_[rank];
        if (m == 0 && !(rank == 0 ? firstVertexForFirst_ : firstVertexForLater_)) return;
        Point3 from, to;
        const float measure = Shortened(outer_.points[k], hole_.points[m], from, to);
        // The scan never takes a pair that does not measure below the starting best.
        if (measure < bound && measure >= measuredBelow && measure < Polyline::kFarDistance2) {
          pairs.push_back({measure, rank * hole_.points.size() + m, k, m});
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
      // Shortest first; usually the first pair is taken, so the pairs are not sorted in full.
      const auto later = [](const BridgePair& a, const BridgePair& b) { return b < a; };
      std::make_heap(pairs.begin(), pairs.end(), later);
      for (auto end = pairs.end(); end != pairs.begin(); --end) {
        std::pop_heap(pairs.begin(), end, later);
        const BridgePair& pair = *(end - 1);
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
      reach *= kReachGrowth;
      // Once the reach spans both point sets, the next round takes every pair.
      everything = !(reach <= span);
    }
    if (fallback_) return {fallback_->k, fallback_->m};
    return {0, 0};
  }

 private:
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

  static double GroundDistance(const DPoint2& a, const DPoint2& b) {
    const DPoint2 d = b - a;
    return std::sqrt(Dot(d, d));
  }

  // How much farther each round reaches: small steps keep the rounds' lists short.
  static constexpr double kReachGrowth = 1.25;

  // The ground distance from `at` to the nearest of `points` (not empty), searching boxes of
  // growing size from `start`.
  static double NearestDistance(const SegmentGrid& grid,
                                const std::vector<SegmentGrid::Segment>& points, const DPoint2& at,
                                double start) {
    for (double r = start;; r *= 2) {
      double nearest = INFINITY;
      grid.AnyNear(at, at, r, [&](uint32_t id) {
        nearest = std::min(nearest, GroundDistance(points[id].a, at));
        return false;
      });
      // Points outside the box lie farther than r.
      if (nearest <= r || !(r < INFINITY)) return nearest;
    }
  }

  // The ground length of a shortened segment of ground length `length`: it grows with it.
  static double ShortenedLength(double length) { return length - 2 * std::min(0.1 * length, 1.0); }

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
    const std::vector<Polyline*>& outlines = outlines_.Outlines();
    size_t first = 0;
    while (first < outlines.size() && !outlines[first]) ++first;
    if (first == outlines.size()) return Verdict::kAccepted;
    if (outlines_.Crosses(first, from, to, false)) return Verdict::kRejected;
    if (CrossesBridge(from, to)) return Verdict::kBridgeCrossed;
    if (outlines_.Crosses(first, from, to, true)) return Verdict::kRejected;
    return Verdict::kAccepted;
  }

  const Polyline& outer_;
  const Polyline& hole_;
  const OutlineSegments& outlines_;
  const std::vector<Point3>& bridges_;
  BridgeScratch& scratch_;
  std::vector<uint32_t>& outerCandidates_;
  std::vector<uint32_t>& holeCandidates_;
  bool firstVertexForFirst_ = false;
  bool firstVertexForLater_ = false;
  std::optional<BridgePair> fallback_;
};

// One step of MergeHoles on `outer`, with the segment index of `outlines`. When `outer` is
// outlines[outerIndex], the index learns the segments the outer outline gains.
void JoinHole(Polyline& outer, const Polyline& hole, const std::vector<Polyline*>& outlines,
              std::vector<Point3>& bridges, OutlineSegments& index, BridgeScratch& scratch) {
  if (outer.points.empty() || hole.points.empty() || &hole == &outer) return;
  // A hole without records is named as the curve it is in the outline list.
  int holeCurve = 1;
  for (size_t i = 0; i < outlines.size(); ++i) {
    if (outlines[i] == &hole) holeCurve = static_cast<int>(i);
  }
  const auto [k, m] = HoleBridgeSearch(outer, hole, holeCurve, index, bridges, scratch).Find();

  const Point3 p = outer.points[k];
  const Point3 q = hole.points[m];
  bridges.push_back({p.x, 0.0f, p.z});
  bridges.push_back({q.x, 0.0f, q.z});

  // P, the hole from Q round to Q, back to P and round the outline: the two bridge segments
  // start at vertices with source id -1, so they are neither drawn nor measured.
  const size_t outerCount = outer.points.size(), holeCount = hole.points.size();
  std::vector<Point3>& merged = scratch.points;
  std::vector<PolylineVertexInfo>& mergedInfo = scratch.info;
  merged.clear();
  mergedInfo.clear();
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
    merged.push_back(outer.points[o]);
    mergedInfo.push_back(InfoAt(outer, o, 0));
  }
  // The outline's old lists become the scratch lists of the next hole.
  outer.points.swap(merged);
  outer.vertexInfo.swap(mergedInfo);
  outer.length = -1.0f;
  outer.planLength = -1.0f;
}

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
  OutlineSegments index(outlines);
  BridgeScratch scratch;
  for (Polyline* hole : holes) {
    if (!hole || hole == this || points.empty() || hole->points.empty()) continue;
    JoinHole(*this, *hole, outlines, bridges, index, scratch);
    // The outline now also runs round the hole and along both bridge segments (the rest of
    // its segments it had before).
    const std::vector<Point3>& holePoints = hole->points;
    for (size_t i = 0; i < holePoints.size(); ++i) {
      index.AddTo(0, holePoints[i], holePoints[(i + 1) % holePoints.size()]);
    }
    const Point3& p = points[0];
    const Point3& q = points[1];
    index.AddTo(0, p, q);
    index.AddTo(0, points[holePoints.size() + 1], points[holePoints.size() + 2]);
  }
}

void Polyline::MergeHole(const Polyline& hole, const std::vector<Polyline*>& outlines,
                         std::vector<Point3>& bridges) {
  OutlineSegments index(outlines);
  BridgeScratch scratch;
  JoinHole(*this, hole, outlines, bridges, index, scratch);
}

}  // namespace caldrix
