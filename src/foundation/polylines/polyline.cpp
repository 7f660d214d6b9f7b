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
    size_t total = 0;
    for (const Polyline* outline : outlines) total += outline ? outline->points.size() : 0;
    owners_.reserve(total);
    boxes_.reserve(total);
    double scale = 1.0;
    for (size_t o = 0; o < outlines.size(); ++o) {
      firstSegment_.push_back(static_cast<uint32_t>(owners_.size()));
      if (!outlines[o]) continue;
      const std::vector<Point3>& pts = outlines[o]->points;
      for (size_t i = 0; i < pts.size(); ++i) {
        Push(static_cast<uint32_t>(o), pts[i], pts[(i + 1) % pts.size()]);
        scale = std::max({scale, std::fabs(static_cast<double>(pts[i].x)),
                          std::fabs(static_cast<double>(pts[i].z))});
      }
    }
    firstSegment_.push_back(static_cast<uint32_t>(owners_.size()));
    scale_ = std::isfinite(scale) ? scale : 1.0;
    // A crossing needs the closest points within √1e-5, plus the rounding of float positions.
    margin_ = 0.01 + 1e-5 * scale_;
    // The outline's segments may be long and slanted (a spiky outline): filed along their way.
    gridded_ = grid_.Build(boxes_, 0.0, true);
  }

  // The largest coordinate magnitude of the outlines (at least 1).
  double Scale() const { return scale_; }

  // Records that the segment c–d now belongs to outline `o` as well.
  void AddTo(uint32_t o, const Point3& c, const Point3& d) {
    Push(o, c, d);
    if (gridded_) grid_.Add(boxes_.back());
  }

  // Records that the segments outline `o` was built with now belong to outline `to` instead.
  // A hole joined into the outer outline (0) is moved to it rather than added again: the tests
  // of MergeHoles ask first whether a cut crosses outline 0 and only then whether it crosses
  // any other, so a hole's segments counted under both would never change an answer.
  void MoveTo(uint32_t o, uint32_t to) {
    for (uint32_t id = firstSegment_[o]; id < firstSegment_[o + 1]; ++id) owners_[id] = to;
  }

  // Whether the cut crosses outline `o` (others false) or any present outline but `o`
  // (others true), as FindNearestCrossingXZ counts a crossing.
  bool Crosses(size_t o, const Point3& from, const Point3& to, bool others) const {
    const auto test = [&](uint32_t id) {
      if ((owners_[id] == o) == others) return false;
      // The ground positions are those of the float points, exactly.
      const SegmentGrid::Segment& s = boxes_[id];
      return CutCrossesSegmentXZ(from, to,
                                 {static_cast<float>(s.a.x), 0.0f, static_cast<float>(s.a.y)},
                                 {static_cast<float>(s.b.x), 0.0f, static_cast<float>(s.b.y)});
    };
    if (!gridded_) {
      for (uint32_t id = 0; id < owners_.size(); ++id) {
        if (test(id)) return true;
      }
      return false;
    }
    return grid_.AnyNear({from.x, from.z}, {to.x, to.z}, margin_, test);
  }

  const std::vector<Polyline*>& Outlines() const { return outlines_; }

 private:
  void Push(uint32_t o, const Point3& c, const Point3& d) {
    owners_.push_back(o);
    boxes_.push_back({{c.x, c.z}, {d.x, d.z}});
  }

  const std::vector<Polyline*>& outlines_;
  // Per segment: the outline it belongs to, and its ground ends (the crossing tests look at
  // nothing else).
  std::vector<uint32_t> owners_;
  std::vector<SegmentGrid::Segment> boxes_;
  std::vector<uint32_t> firstSegment_;  // outline o built segments [o], [o + 1]
  SegmentGrid grid_;
  bool gridded_ = false;
  double margin_ = 0;
  double scale_ = 1;
};

// A candidate pair and how it measures.
struct BridgePair {
  float measure;
  uint64_t place;  // the outer vertex's place along the outline from its start
  uint32_t m;      // the hole vertex
  uint32_t node;   // the outer vertex
  bool operator<(const BridgePair& other) const {
    if (measure != other.measure) return measure < other.measure;
    return place != other.place ? place < other.place : m < other.m;
  }
};

// The outer outline while holes are joined into it, as a ring of vertices: a join splices the
// hole in instead of copying the whole outline, so joining h holes costs about the holes' own
// size, not h times the outline's.
// - Each vertex's place along the outline, counted from the current start, is kept as a label
//   that grows along the ring (labels wrap once, at an arbitrary vertex); a splice takes labels
//   from the gap it goes into, relabelling the smallest neighbourhood with room when the gap is
//   used up. The scan order of the tie-break is the order of (label - start's label).
// - Bridge candidates (a vertex whose source differs from the one before it in the outline's
//   order; the start's "before" is -1) are filed once in a point grid, with the points of every
//   hole still to come, and switched on and off: a join changes candidacy only at the spliced
//   vertices, the vertex bridged from and the old start.
class HoleRing {
 public:
  // `holes` are the outlines that may be joined (null for entries that will not be); their
  // points are filed up front.
  HoleRing(const Polyline& outer, const std::vector<const Polyline*>& holes) : holes_(holes) {
    size_t capacity = outer.points.size();
    for (const Polyline* hole : holes) {
      if (hole) capacity += hole->points.size() + 2;
    }
    nodes_.reserve(capacity);
    const size_t count = outer.points.size();
    // Room for every vertex to come at an even spacing.
    const uint64_t spacing = UINT64_MAX / (capacity + 1);
    for (size_t k = 0; k < count; ++k) {
      Node node;
      node.point = outer.points[k];
      node.info = InfoAt(outer, k, 0);
      node.prev = static_cast<uint32_t>(k == 0 ? count - 1 : k - 1);
      node.next = static_cast<uint32_t>(k + 1 == count ? 0 : k + 1);
      node.label = spacing * k;
      node.filed = static_cast<uint32_t>(k);
      nodes_.push_back(node);
    }
    size_ = count;
    // The grid: the outline's vertices (filed id = vertex), then each hole's points.
    std::vector<SegmentGrid::Segment> filed;
    filed.reserve(capacity);
    const auto file = [&](const Point3& p) {
      filed.push_back({{p.x, p.z}, {p.x, p.z}});
      scale_ = std::max(
          {scale_, std::fabs(static_cast<double>(p.x)), std::fabs(static_cast<double>(p.z))});
      minX_ = std::min(minX_, static_cast<double>(p.x));
      minZ_ = std::min(minZ_, static_cast<double>(p.z));
      maxX_ = std::max(maxX_, static_cast<double>(p.x));
      maxZ_ = std::max(maxZ_, static_cast<double>(p.z));
    };
    for (const Point3& p : outer.points) file(p);
    gridded_ = std::isfinite(scale_) && grid_.Build(filed);
    filedNode_.resize(count);
    for (size_t k = 0; k < count; ++k) filedNode_[k] = static_cast<uint32_t>(k);
    // The holes' points are filed as they join, but bound the search from the start.
    filed.clear();
    for (const Polyline* hole : holes) {
      if (!hole) continue;
      for (const Point3& p : hole->points) file(p);
      filed.clear();
    }
    gridded_ = gridded_ && std::isfinite(scale_);
    for (size_t k = 0; k < count; ++k) Update(static_cast<uint32_t>(k));
  }

  // Bridges hole `entry` (its curve index `holeCurve`) into the outline and returns the two
  // ends of the bridge: the outline's vertex and the hole's.
  std::pair<Point3, Point3> Join(size_t entry, int holeCurve, const OutlineSegments& outlines,
                                 const std::vector<Point3>& bridges) {
    const Polyline& hole = *holes_[entry];
    const auto [k, m] = Find(hole, holeCurve, outlines, bridges);
    const Point3 p = nodes_[k].point;
    const Point3 q = hole.points[m];

    // P, the hole from Q round to Q, back to P, then the outline on from the vertex bridged
    // from: the two bridge segments start at vertices with source id -1, so they are neither
    // drawn nor measured. P becomes the start.
    const size_t holeCount = hole.points.size();
    const uint32_t base = static_cast<uint32_t>(nodes_.size());
    const PolylineVertexInfo bridgeInfo{-1, 0.0f, 0};
    for (size_t i = 0; i < holeCount; ++i) {
      Node node;
      node.point = hole.points[i];
      node.info = InfoAt(hole, i, holeCurve);
      nodes_.push_back(node);
    }
    const uint32_t bridgeStart = base + static_cast<uint32_t>(holeCount);
    const uint32_t bridgeEnd = bridgeStart + 1;
    nodes_.push_back({p, bridgeInfo});
    nodes_.push_back({q, bridgeInfo});
    uint32_t previous = nodes_[k].prev;
    const auto link = [&](uint32_t n) {
      nodes_[previous].next = n;
      nodes_[n].prev = previous;
      previous = n;
    };
    link(bridgeStart);
    for (size_t i = 0; i < holeCount; ++i) link(base + static_cast<uint32_t>((m + i) % holeCount));
    link(bridgeEnd);
    link(k);
    const uint32_t oldStart = start_;
    start_ = bridgeStart;
    size_ += holeCount + 2;
    Label(bridgeStart, static_cast<uint32_t>(holeCount + 2));

    for (uint32_t n = base; n <= bridgeEnd; ++n) Update(n);
    Update(k);
    Update(oldStart);
    return {p, q};
  }

  // The outline from its start.
  void WriteTo(Polyline& outer) const {
    outer.points.clear();
    outer.vertexInfo.clear();
    outer.points.reserve(size_);
    outer.vertexInfo.reserve(size_);
    uint32_t n = start_;
    for (size_t i = 0; i < size_; ++i) {
      outer.points.push_back(nodes_[n].point);
      outer.vertexInfo.push_back(nodes_[n].info);
      n = nodes_[n].next;
    }
    outer.length = -1.0f;
    outer.planLength = -1.0f;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // A relabelled neighbourhood leaves at least this much between neighbours.
  static constexpr uint64_t kRoomyGap = uint64_t{1} << 32;

  struct Node {
    Point3 point;
    PolylineVertexInfo info;
    uint32_t prev = 0;
    uint32_t next = 0;
    uint64_t label = 0;
    uint32_t filed = kNone;  // the vertex's id in the grid
    bool candidate = false;
  };

  enum class Verdict { kAccepted, kRejected, kBridgeCrossed };

  uint64_t Place(uint32_t n) const { return nodes_[n].label - nodes_[start_].label; }

  // Sets whether vertex n is a bridge candidate, filing it if it never was.
  void Update(uint32_t n) {
    Node& node = nodes_[n];
    const int32_t before = n == start_ ? -1 : nodes_[node.prev].info.sourceId;
    const bool candidate = node.info.sourceId != before;
    if (candidate == node.candidate) return;
    node.candidate = candidate;
    liveCount_ += candidate ? 1 : -1;
    if (candidate && node.filed == kNone && gridded_) {
      node.filed = static_cast<uint32_t>(filedNode_.size());
      filedNode_.push_back(n);
      grid_.Add({{node.point.x, node.point.z}, {node.point.x, node.point.z}});
    }
  }

  // Gives labels to the `count` vertices just spliced in from `first` on.
  void Label(uint32_t first, uint32_t count) {
    uint32_t left = nodes_[first].prev;
    uint32_t right = first;
    for (uint32_t i = 0; i < count; ++i) right = nodes_[right].next;
    // The gap itself if it has room; else the neighbourhood, doubling, until it has room to
    // spare for all its vertices; else the whole ring.
    size_t inside = count;
    for (size_t step = 1; inside + 2 <= size_; step *= 2) {
      const uint64_t span = nodes_[right].label - nodes_[left].label;
      if (span / (inside + 1) >= (step == 1 ? 1 : kRoomyGap)) {
        Relabel(left, inside, span / (inside + 1));
        return;
      }
      if (inside + 2 == size_) break;
      for (size_t i = 0; i < step && inside + 2 < size_; ++i) {
        left = nodes_[left].prev;
        ++inside;
        if (inside + 2 == size_) break;
        right = nodes_[right].next;
        ++inside;
      }
    }
    Relabel(first, size_ - 1, UINT64_MAX / size_);
  }

  // Labels the `inside` vertices after `left`, `gap` apart.
  void Relabel(uint32_t left, size_t inside, uint64_t gap) {
    uint64_t label = nodes_[left].label;
    uint32_t n = left;
    for (size_t i = 0; i < inside; ++i) {
      n = nodes_[n].next;
      label += gap;
      nodes_[n].label = label;
    }
  }

  // The pair (outer vertex, hole vertex) to bridge: the shortest candidate pair whose shortened
  // segment crosses no outline and no earlier bridge, ties going to the first pair in the
  // outline's order, then the hole's; failing that, the shortest pair that crossed only a
  // bridge; failing that, the start and the hole's first point.
  std::pair<uint32_t, size_t> Find(const Polyline& hole, int holeCurve,
                                   const OutlineSegments& outlines,
                                   const std::vector<Point3>& bridges) {
    const size_t holeCount = hole.points.size();
    // The hole's walk starts from -1 for the first outer candidate and from its own last id for
    // every later one, so its first vertex may be a candidate for the one and not the others.
    ids_.resize(holeCount);
    for (size_t m = 0; m < holeCount; ++m) ids_[m] = InfoAt(hole, m, holeCurve).sourceId;
    const bool firstVertexForFirst = ids_[0] != -1;
    const bool firstVertexForLater = ids_[0] != ids_[holeCount - 1];
    holeCandidates_.clear();
    for (size_t m = 0; m < holeCount; ++m) {
      if (m == 0 ? firstVertexForFirst || firstVertexForLater : ids_[m] != ids_[m - 1]) {
        holeCandidates_.push_back(static_cast<uint32_t>(m));
      }
    }
    if (liveCount_ == 0 || holeCandidates_.empty()) return {start_, 0};
    uint32_t firstCandidate = start_;
    while (!nodes_[firstCandidate].candidate) firstCandidate = nodes_[firstCandidate].next;

    double minX = minX_, minZ = minZ_, maxX = maxX_, maxZ = maxZ_;
    for (uint32_t m : holeCandidates_) {
      const Point3& p = hole.points[m];
      minX = std::min(minX, static_cast<double>(p.x));
      minZ = std::min(minZ, static_cast<double>(p.z));
      maxX = std::max(maxX, static_cast<double>(p.x));
      maxZ = std::max(maxZ, static_cast<double>(p.z));
    }
    const double span = std::hypot(maxX - minX, maxZ - minZ);
    // Without finite positions every pair is measured at once.
    bool everything = !gridded_ || !std::isfinite(span);
    // The float measure may fall short of the exact one by rounding of the positions.
    const double slack = 1e-5 * std::max({outlines.Scale(), scale_, std::fabs(minX),
                                          std::fabs(maxX), std::fabs(minZ), std::fabs(maxZ)});
    const auto live = [&](uint32_t id) {
      const uint32_t n = filedNode_[id];
      return nodes_[n].candidate ? n : kNone;
    };
    // The first round reaches a little beyond the shortest ground distance of any pair; each
    // later one a little farther.
    double reach = 0;
    if (!everything) {
      // A first bound from a few hole vertices spread round the hole, so that the gathering
      // below starts with boxes about as small as it ends with.
      const double start = std::max(span / std::sqrt(static_cast<double>(liveCount_)), slack);
      reach = INFINITY;
      const size_t samples = std::min<size_t>(holeCandidates_.size(), 8);
      for (size_t s = 0; s < samples; ++s) {
        const Point3& p = hole.points[holeCandidates_[s * holeCandidates_.size() / samples]];
        reach = std::min(reach, NearestDistance({p.x, p.z}, std::min(start, reach), live));
      }
      // The pairs the first round looks at are gathered on the way: each hole vertex looks as
      // far as the first round can reach given the shortest distance found so far (a box of
      // that half-side). The candidates any such box can hold are fetched from the grid once,
      // with the hole's box grown by the farthest look, and sorted along x.
      double holeMinX = INFINITY, holeMinZ = INFINITY, holeMaxX = -INFINITY, holeMaxZ = -INFINITY;
      for (uint32_t m : holeCandidates_) {
        const Point3& p = hole.points[m];
        holeMinX = std::min(holeMinX, static_cast<double>(p.x));
        holeMinZ = std::min(holeMinZ, static_cast<double>(p.z));
        holeMaxX = std::max(holeMaxX, static_cast<double>(p.x));
        holeMaxZ = std::max(holeMaxZ, static_cast<double>(p.z));
      }
      gathered_.clear();
      grid_.AnyNear({holeMinX, holeMinZ}, {holeMaxX, holeMaxZ},
                    std::max(reach * kReachGrowth, slack), [&](uint32_t id) {
                      const uint32_t n = live(id);
                      if (n != kNone) {
                        gathered_.push_back({nodes_[n].point.x, nodes_[n].point.z, n});
                      }
                      return false;
                    });
      if (gathered_.size() <= kGatheredPerHoleVertex * holeCandidates_.size()) {
        std::sort(gathered_.begin(), gathered_.end(),
                  [](const Gathered& a, const Gathered& b) { return a.x < b.x; });
      }
      near_.clear();
      // Where the hole lies among many more candidates (beside a dense outline), each hole
      // vertex asks the grid for its own box instead.
      const bool sweep = gathered_.size() <= kGatheredPerHoleVertex * holeCandidates_.size();
      for (uint32_t m : holeCandidates_) {
        const DPoint2 at{hole.points[m].x, hole.points[m].z};
        const double look = std::max(reach * kReachGrowth, slack);
        if (!sweep) {
          grid_.AnyNear(at, at, look, [&](uint32_t id) {
            const uint32_t n = live(id);
            if (n == kNone) return false;
            const double distance = GroundDistance(nodes_[n].point, at);
            reach = std::min(reach, distance);
            near_.push_back({n, m, distance});
            return false;
          });
          continue;
        }
        auto i = std::lower_bound(gathered_.begin(), gathered_.end(), at.x - look,
                                  [](const Gathered& g, double x) { return g.x < x; });
        for (; i != gathered_.end() && i->x <= at.x + look; ++i) {
          if (std::fabs(i->z - at.y) > look) continue;
          const double distance = GroundDistance(nodes_[i->n].point, at);
          reach = std::min(reach, distance);
          near_.push_back({i->n, m, distance});
        }
      }
      reach = std::max(reach * kReachGrowth, slack);
    }
    std::optional<BridgePair> fallback;
    float measuredBelow = -1.0f;  // pairs measuring below this were tested in earlier rounds
    for (;;) {
      // Every pair the round leaves out lies farther than `reach` on the ground and so
      // measures at least `bound`: the round settles the pairs measuring below it.
      const double shortest = std::max(ShortenedLength(reach) - slack, 0.0);
      const float bound =
          everything ? INFINITY : static_cast<float>(shortest * shortest * (1 - 1e-5));
      pairs_.clear();
      const auto consider = [&](uint32_t n, uint32_t m) {
        if (m == 0 && !(n == firstCandidate ? firstVertexForFirst : firstVertexForLater)) return;
        Point3 from, to;
        const float measure = Shortened(nodes_[n].point, hole.points[m], from, to);
        // The scan never takes a pair that does not measure below the starting best.
        if (measure < bound && measure >= measuredBelow && measure < Polyline::kFarDistance2) {
          pairs_.push_back({measure, Place(n), m, n});
        }
      };
      if (!everything && measuredBelow < 0) {
        // Those farther than the round's reach measure at least its bound: passed over.
        for (const NearPair& pair : near_) {
          if (pair.distance <= reach + slack) consider(pair.n, pair.m);
        }
      } else if (everything) {
        uint32_t n = start_;
        for (size_t i = 0; i < size_; ++i, n = nodes_[n].next) {
          if (!nodes_[n].candidate) continue;
          for (uint32_t m : holeCandidates_) consider(n, m);
        }
      } else {
        for (uint32_t m : holeCandidates_) {
          const Point3& q = hole.points[m];
          const DPoint2 at{q.x, q.z};
          grid_.AnyNear(at, at, reach, [&](uint32_t id) {
            const uint32_t n = live(id);
            if (n != kNone) consider(n, m);
            return false;
          });
        }
      }
      // Shortest first; usually the first pair is taken, so the pairs are not sorted in full.
      const auto later = [](const BridgePair& a, const BridgePair& b) { return b < a; };
      std::make_heap(pairs_.begin(), pairs_.end(), later);
      for (auto end = pairs_.end(); end != pairs_.begin(); --end) {
        std::pop_heap(pairs_.begin(), end, later);
        const BridgePair& pair = *(end - 1);
        switch (Classify(nodes_[pair.node].point, hole.points[pair.m], outlines, bridges)) {
          case Verdict::kAccepted:
            return {pair.node, pair.m};
          case Verdict::kBridgeCrossed:
            if (!fallback) fallback = pair;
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
    if (fallback) return {fallback->node, fallback->m};
    return {start_, 0};
  }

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

  static double GroundDistance(const Point3& a, const DPoint2& b) {
    const DPoint2 d = b - DPoint2{a.x, a.z};
    return std::sqrt(Dot(d, d));
  }

  // Up to this many candidates near a hole per hole vertex, the first round sweeps them
  // sorted along x; beyond, each hole vertex asks the grid.
  static constexpr size_t kGatheredPerHoleVertex = 1;

  // How much farther each round reaches: small steps keep the rounds' lists short.
  static constexpr double kReachGrowth = 1.25;

  // The ground distance from `at` to the nearest candidate (there is one), searching boxes of
  // growing size from `start`.
  template <class Live>
  double NearestDistance(const DPoint2& at, double start, const Live& live) const {
    for (double r = start;; r *= 2) {
      double nearest = INFINITY;
      grid_.AnyNear(at, at, r, [&](uint32_t id) {
        const uint32_t n = live(id);
        if (n != kNone) nearest = std::min(nearest, GroundDistance(nodes_[n].point, at));
        return false;
      });
      // Points outside the box lie farther than r.
      if (nearest <= r || !(r < INFINITY)) return nearest;
    }
  }

  // The ground length of a shortened segment of ground length `length`: it grows with it.
  static double ShortenedLength(double length) { return length - 2 * std::min(0.1 * length, 1.0); }

  static bool CrossesBridge(const Point3& from, const Point3& to,
                            const std::vector<Point3>& bridges) {
    for (size_t b = 0; b + 1 < bridges.size(); b += 2) {
      if (CutCrossesSegmentXZ(from, to, bridges[b], bridges[b + 1]) ||
          CutCrossesSegmentXZ(from, to, bridges[b + 1], bridges[b])) {
        return true;
      }
    }
    return false;
  }

  // The outline walk of the scan: the first outline (of those present) crossed rejects the
  // pair; after the first outline passed, the bridges are tested and one crossed makes the
  // pair a fallback; any later outline crossed rejects it.
  static Verdict Classify(const Point3& p, const Point3& q, const OutlineSegments& index,
                          const std::vector<Point3>& bridges) {
    Point3 from, to;
    Shortened(p, q, from, to);
    const std::vector<Polyline*>& outlines = index.Outlines();
    size_t first = 0;
    while (first < outlines.size() && !outlines[first]) ++first;
    if (first == outlines.size()) return Verdict::kAccepted;
    if (index.Crosses(first, from, to, false)) return Verdict::kRejected;
    if (CrossesBridge(from, to, bridges)) return Verdict::kBridgeCrossed;
    if (index.Crosses(first, from, to, true)) return Verdict::kRejected;
    return Verdict::kAccepted;
  }

  const std::vector<const Polyline*>& holes_;
  std::vector<Node> nodes_;
  uint32_t start_ = 0;
  size_t size_ = 0;       // vertices in the ring
  size_t liveCount_ = 0;  // candidates
  SegmentGrid grid_;
  bool gridded_ = false;
  std::vector<uint32_t> filedNode_;  // the vertex of each grid id
  double scale_ = 1.0;
  double minX_ = INFINITY, minZ_ = INFINITY, maxX_ = -INFINITY, maxZ_ = -INFINITY;
  // Working lists kept from one hole to the next.
  std::vector<int32_t> ids_;
  std::vector<uint32_t> holeCandidates_;
  std::vector<BridgePair> pairs_;
  struct Gathered {
    double x, z;  // the candidate's ground position
    uint32_t n;
  };
  std::vector<Gathered> gathered_;
  struct NearPair {
    uint32_t n;       // outer vertex
    uint32_t m;       // hole vertex
    double distance;  // on the ground
  };
  std::vector<NearPair> near_;
};

// The curve index a hole's vertices are named by when it has no records: its (last) place in
// the outline list, 1 when it is not listed.
int HoleCurve(const Polyline& hole, const std::vector<Polyline*>& outlines) {
  int holeCurve = 1;
  for (size_t i = 0; i < outlines.size(); ++i) {
    if (outlines[i] == &hole) holeCurve = static_cast<int>(i);
  }
  return holeCurve;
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
  if (holes.empty() || points.empty()) return;
  std::vector<Polyline*> outlines;
  outlines.reserve(holes.size() + 1);
  outlines.push_back(this);
  outlines.insert(outlines.end(), holes.begin(), holes.end());
  std::vector<const Polyline*> joined;
  joined.reserve(holes.size());
  for (const Polyline* hole : holes) {
    joined.push_back(hole && hole != this && !hole->points.empty() ? hole : nullptr);
  }
  if (std::all_of(joined.begin(), joined.end(), [](const Polyline* h) { return !h; })) return;
  std::vector<Point3> bridges;
  OutlineSegments index(outlines);
  HoleRing ring(*this, joined);
  for (size_t j = 0; j < joined.size(); ++j) {
    const Polyline* hole = joined[j];
    if (!hole) continue;
    const auto [p, q] = ring.Join(j, HoleCurve(*hole, outlines), index, bridges);
    bridges.push_back({p.x, 0.0f, p.z});
    bridges.push_back({q.x, 0.0f, q.z});
    // The outline now also runs round the hole and along both bridge segments (the rest of
    // its segments it had before). The hole's own entry in the list is then empty, as that
    // outline is now part of the outer one.
    index.MoveTo(static_cast<uint32_t>(j + 1), 0);
    index.AddTo(0, p, q);
    index.AddTo(0, q, p);
  }
  ring.WriteTo(*this);
}

void Polyline::MergeHole(const Polyline& hole, const std::vector<Polyline*>& outlines,
                         std::vector<Point3>& bridges) {
  if (points.empty() || hole.points.empty() || &hole == this) return;
  const OutlineSegments index(outlines);
  const std::vector<const Polyline*> joined = {&hole};
  HoleRing ring(*this, joined);
  const auto [p, q] = ring.Join(0, HoleCurve(hole, outlines), index, bridges);
  bridges.push_back({p.x, 0.0f, p.z});
  bridges.push_back({q.x, 0.0f, q.z});
  ring.WriteTo(*this);
}

}  // namespace caldrix
