#include "foundation/polylines/wideoutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "foundation/curves/figures.h"
#include "foundation/geometry/doubletessellator.h"
#include "foundation/geometry/positiveunion.h"
#include "foundation/geometry/segmentgrid.h"
#include "foundation/math/angles.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/lines.h"
#include "foundation/polylines/polylinedetail.h"

namespace caldrix {

namespace {

constexpr float kEdgeMaxMiter = 32.0f;

Point3 FlatXZ(const Point3& p) { return {p.x, 0.0f, p.z}; }

Point3 WideUnitXZ(const Point3& v) {
  Point3 d = FlatXZ(v);
  d.Normalize();
  return d;
}

Point3 WideWithY(Point3 p, float y) {
  p.y = y;
  return p;
}

Point3 WideSegmentNormal(const Point3& from, const Point3& to) {
  Point3 n{-(to.z - from.z), 0.0f, to.x - from.x};
  n.Normalize();
  return n;
}

void PadEdgesToEqualLength(std::vector<Point3>& a, std::vector<Point3>& b) {
  std::vector<Point3>& shorter = a.size() < b.size() ? a : b;
  const size_t target = std::max(a.size(), b.size());
  if (shorter.empty()) return;
  const Point3 last = shorter.back();
  shorter.resize(target, last);
}

// Contours for one merge, gathered straight into the tessellator's single list of points.
struct MergeInput {
  std::vector<platform::TessPoint> points;
  std::vector<size_t> sizes;

  void Reserve(size_t pointCount, size_t contourCount) {
    points.reserve(pointCount);
    sizes.reserve(contourCount);
  }
  void BeginContour() { sizes.push_back(0); }
  void Push(const Point3& p) {
    points.push_back({p.x, p.y, p.z});
    ++sizes.back();
  }
  void AddContour(const std::vector<Point3>& contour, bool reversed) {
    BeginContour();
    if (reversed) {
      for (auto p = contour.rbegin(); p != contour.rend(); ++p) Push(*p);
    } else {
      for (const Point3& p : contour) Push(p);
    }
  }
};

bool MergeBoundary(MergeInput input, std::vector<std::vector<Point3>>& result) {
  DoubleTessellator tessellator;
  const bool merged = TessellatePolygonsDouble(tessellator, std::move(input.points), input.sizes);
  if (tessellator.HasError()) return false;
  // Without an error an empty outcome is a real answer (nothing of positive winding) and must
  // not leave an earlier result standing.
  if (merged) {
    tessellator.CollectContours(result);
  } else {
    result.clear();
  }
  return true;
}

// --- Cutting a long band into short pieces ---------------------------------------------------
//
// The tessellator's sweep walks whole face rings when it splits or joins them, and a widened
// line is one ring of all its points: on long lines the walks make the merge quadratic. The
// band is therefore handed over as short pieces, each one stretch of the along side, a cap
// across to the against side, that side's stretch back and the cap before it. Neighbouring
// pieces run their common cap in opposite directions, so the winding numbers add up to the
// band's own everywhere, and the merged outline is the same region. A cap is used only where
// it touches no edge of the band and no other cap: then the tessellator splits no edge at a
// cap, and the caps, inside the region on both sides, leave nothing in the output, which stays
// the very outline the whole ring gives.

// Bands shorter than this go over whole: they are quick as they are.
constexpr size_t kPiecedBandMinimum = 1024;
// Points of the along side per piece: long enough that the caps are few, short enough that the
// rings stay small.
constexpr size_t kPieceLength = 256;

// The sign of (b − a) × (c − a) in the ground plane, or 0 when it is too near zero to trust.
int GroundTurn(const DPoint2& a, const DPoint2& b, const DPoint2& c) {
  const double left = (b.x - a.x) * (c.y - a.y);
  const double right = (b.y - a.y) * (c.x - a.x);
  const double turn = left - right;
  const double doubt = 1e-12 * (std::fabs(left) + std::fabs(right));
  if (turn > doubt) return 1;
  if (turn < -doubt) return -1;
  return 0;
}

// Whether the cap p–q touches the segment c–d anywhere but at a common end point, erring
// towards yes when the arithmetic cannot tell.
bool CapTouches(const DPoint2& p, const DPoint2& q, const DPoint2& c, const DPoint2& d) {
  const bool sharedEnd = c == p || c == q || d == p || d == q;
  if (sharedEnd) {
    // Only a segment along the cap would touch more than the common end.
    const DPoint2& other = (c == p || c == q) ? d : c;
    const DPoint2& capOther = (c == p || d == p) ? q : p;
    return GroundTurn(p, q, other) == 0 || GroundTurn(c, d, capOther) == 0;
  }
  const int c1 = GroundTurn(p, q, c), c2 = GroundTurn(p, q, d);
  const int c3 = GroundTurn(c, d, p), c4 = GroundTurn(c, d, q);
  return c1 * c2 <= 0 && c3 * c4 <= 0;
}

DPoint2 Ground(const Point3& p) { return {p.x, p.z}; }

// The band's edges in the ground plane, indexed, and where it is cut. Edge ids: the along
// edges (i to i + 1), the against edges (i to i + 1), then the two closing edges (a closed
// band's along and against rings; an open band's flat end and flat start). The grid holds the
// edges, then the caps in the order of `cuts`.
struct BandLayout {
  std::vector<SegmentGrid::Segment> edges;
  std::vector<SegmentGrid::Segment> caps;
  std::vector<std::pair<size_t, size_t>> cuts;
  SegmentGrid grid;
};

// Where the band may be cut: along[a] and against[r] for each (a, r) of `candidates` in order
// (the last points each side got at a corner). Leaves no cuts when the band is short, not
// finite, or offers too few clean caps.
void ChooseBandCuts(const std::vector<Point3>& along, const std::vector<Point3>& against,
                    const std::vector<std::pair<size_t, size_t>>& candidates, bool closed,
                    BandLayout& layout) {
  std::vector<std::pair<size_t, size_t>>& cuts = layout.cuts;
  cuts.clear();
  if (along.size() + against.size() < kPiecedBandMinimum) return;
  std::vector<SegmentGrid::Segment>& edges = layout.edges;
  edges.reserve(along.size() + against.size() + 2);
  for (const std::vector<Point3>* side : {&along, &against}) {
    for (size_t i = 0; i + 1 < side->size(); ++i) {
      edges.push_back({Ground((*side)[i]), Ground((*side)[i + 1])});
    }
  }
  if (closed) {
    edges.push_back({Ground(along.back()), Ground(along.front())});
    edges.push_back({Ground(against.back()), Ground(against.front())});
  } else {
    edges.push_back({Ground(along.back()), Ground(against.back())});
    edges.push_back({Ground(against.front()), Ground(along.front())});
  }
  SegmentGrid& grid = layout.grid;
  if (!grid.Build(edges)) return;

  // Ids below edges.size() are band edges; the caps chosen so far follow them.
  std::vector<SegmentGrid::Segment>& caps = layout.caps;
  size_t next = closed ? 0 : kPieceLength;
  for (const auto& [a, r] : candidates) {
    if (a < next || a + kPieceLength / 2 >= along.size()) continue;
    const DPoint2 p = Ground(along[a]), q = Ground(against[r]);
    if (p == q) continue;
    const bool touches = grid.AnyNear(p, q, 0.0, [&](uint32_t id) {
      const SegmentGrid::Segment& e = id < edges.size() ? edges[id] : caps[id - edges.size()];
      return CapTouches(p, q, e.a, e.b);
    });
    if (touches) continue;
    grid.Add({p, q});
    caps.push_back({p, q});
    cuts.push_back({a, r});
    next = a + kPieceLength;
  }
  // A closed band needs two cuts to make pieces, an open one one.
  if (cuts.size() < (closed ? 2u : 1u)) cuts.clear();
}

// The pieces between the cuts, each from cut k to cut k + 1: an open band starts and ends at
// its flat ends; a closed one goes round from the last cut to the first.
std::vector<std::pair<size_t, size_t>> PieceEnds(size_t alongCount, size_t againstCount,
                                                 const std::vector<std::pair<size_t, size_t>>& cuts,
                                                 bool closed) {
  std::vector<std::pair<size_t, size_t>> ends = cuts;
  if (closed) {
    ends.push_back({cuts.front().first + alongCount, cuts.front().second + againstCount});
  } else {
    ends.insert(ends.begin(), {0, 0});
    ends.push_back({alongCount - 1, againstCount - 1});
  }
  return ends;
}

// Piece k as a closed contour: the along stretch forwards, the against stretch backwards (both
// ends included).
void AddBandPiece(const std::vector<Point3>& along, const std::vector<Point3>& against,
                  const std::vector<std::pair<size_t, size_t>>& ends, size_t k, MergeInput& input) {
  input.BeginContour();
  for (size_t i = ends[k].first; i <= ends[k + 1].first; ++i) {
    input.Push(along[i % along.size()]);
  }
  for (size_t i = ends[k + 1].second + 1; i-- > ends[k].second;) {
    input.Push(against[i % against.size()]);
  }
}

size_t BandPieceSize(const std::vector<std::pair<size_t, size_t>>& ends, size_t k) {
  return ends[k + 1].first - ends[k].first + ends[k + 1].second - ends[k].second + 2;
}

// All the pieces, in order.
MergeInput BandPieces(const std::vector<Point3>& along, const std::vector<Point3>& against,
                      const std::vector<std::pair<size_t, size_t>>& cuts, bool closed) {
  const std::vector<std::pair<size_t, size_t>> ends =
      PieceEnds(along.size(), against.size(), cuts, closed);
  MergeInput pieces;
  pieces.Reserve(along.size() + against.size() + 2 * ends.size(), ends.size() - 1);
  for (size_t k = 0; k + 1 < ends.size(); ++k) AddBandPiece(along, against, ends, k, pieces);
  return pieces;
}

// --- Merging the pieces in separate runs -----------------------------------------------------
//
// One run over all the pieces still sweeps them all at once: a line that wanders over the same
// ground again and again is cut by the sweep line many times over, and the run grows much
// faster than the band. So pieces that cannot meet in the merge are merged in separate runs.
// Two pieces are grouped when an edge of one comes near an edge of the other anywhere but at
// the two ends of the cap they share, or when either lies inside the other's winding. Then in
// every place at most one group winds at all, the groups' outlines meet only along caps, and
// each outline is, edge for edge, the part of the whole merge that the group covers. The
// groups go to the tessellator a few thousand points at a time, and a cap between two runs,
// which then comes out of both in opposite directions, is spliced away: what is left is the
// very outline one run over all the pieces gives, in another order of contours.

// Points per run: enough that the runs are few, few enough that each stays quick.
constexpr size_t kRunPoints = 4096;

// The smallest distance at which edges of separate runs may pass each other: far above the
// rounding of the tessellator's tests, far below any feature of a drawn line.
constexpr double kApartRelative = 1e-6;

// Which piece each band edge belongs to, and +1 or −1 for whether its piece runs it forwards.
struct EdgeOwners {
  std::vector<uint32_t> piece;
  std::vector<int8_t> sign;
};

EdgeOwners OwnersOfEdges(size_t alongCount, size_t againstCount,
                         const std::vector<std::pair<size_t, size_t>>& cuts, bool closed) {
  const size_t pieceCount = closed ? cuts.size() : cuts.size() + 1;
  EdgeOwners owners;
  owners.piece.reserve(alongCount + againstCount);
  owners.sign.reserve(alongCount + againstCount);
  // The piece of the edge from point i of a side: the cuts at or before i say.
  auto side = [&](size_t count, bool againstSide, int8_t sign) {
    size_t passed = 0;
    for (size_t i = 0; i + 1 < count; ++i) {
      while (passed < cuts.size() &&
             (againstSide ? cuts[passed].second : cuts[passed].first) <= i) {
        ++passed;
      }
      owners.piece.push_back(
          static_cast<uint32_t>(closed ? (passed == 0 ? pieceCount - 1 : passed - 1) : passed));
      owners.sign.push_back(sign);
    }
  };
  side(alongCount, false, 1);
  side(againstCount, true, -1);
  if (closed) {
    // Both closing edges run from the last point, after every cut: the last piece's.
    owners.piece.push_back(static_cast<uint32_t>(pieceCount - 1));
    owners.sign.push_back(1);
    owners.piece.push_back(static_cast<uint32_t>(pieceCount - 1));
    owners.sign.push_back(-1);
  } else {
    owners.piece.push_back(static_cast<uint32_t>(pieceCount - 1));
    owners.sign.push_back(1);
    owners.piece.push_back(0);
    owners.sign.push_back(1);
  }
  return owners;
}

// Groups of pieces as a forest of parents.
struct PieceGroups {
  std::vector<uint32_t> parent;

  uint32_t Find(uint32_t k) {
    while (parent[k] != k) {
      parent[k] = parent[parent[k]];
      k = parent[k];
    }
    return k;
  }
  void Join(uint32_t a, uint32_t b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
};

// Whether the segments e and f come within `apart` of each other. A common end point counts
// as near unless `shared(point)` allows it; then they are near only when the far end of one
// comes within `apart` of the other.
template <class Shared>
bool EdgesNear(const SegmentGrid::Segment& e, const SegmentGrid::Segment& f, double apart,
               Shared&& shared) {
  const double apart2 = apart * apart;
  for (const DPoint2* x : {&e.a, &e.b}) {
    for (const DPoint2* y : {&f.a, &f.b}) {
      if (!(*x == *y)) continue;
      const DPoint2& eFar = x == &e.a ? e.b : e.a;
      const DPoint2& fFar = y == &f.a ? f.b : f.a;
      if (eFar == fFar || !shared(*x)) return true;
      return detail::SegmentDistanceSquared(eFar, f.a, f.b) <= apart2 ||
             detail::SegmentDistanceSquared(fFar, e.a, e.b) <= apart2;
    }
  }
  const double c1 = Cross(e.b - e.a, f.a - e.a), c2 = Cross(e.b - e.a, f.b - e.a);
  const double c3 = Cross(f.b - f.a, e.a - f.a), c4 = Cross(f.b - f.a, e.b - f.a);
  if (((c1 < 0 && c2 > 0) || (c1 > 0 && c2 < 0)) && ((c3 < 0 && c4 > 0) || (c3 > 0 && c4 < 0))) {
    return true;
  }
  return std::min({detail::SegmentDistanceSquared(e.a, f.a, f.b),
                   detail::SegmentDistanceSquared(e.b, f.a, f.b),
                   detail::SegmentDistanceSquared(f.a, e.a, e.b),
                   detail::SegmentDistanceSquared(f.b, e.a, e.b)}) <= apart2;
}

// Groups the pieces so that pieces of different groups cannot meet in the merge (see above).
std::vector<uint32_t> GroupPieces(const BandLayout& layout, const EdgeOwners& owners,
                                  const std::vector<std::pair<size_t, size_t>>& ends,
                                  size_t alongCount, bool closed) {
  const std::vector<SegmentGrid::Segment>& edges = layout.edges;
  const std::vector<SegmentGrid::Segment>& caps = layout.caps;
  const size_t cutCount = caps.size();
  const size_t pieceCount = ends.size() - 1;
  // The pieces before and after cut c.
  auto before = [&](size_t c) -> uint32_t {
    return static_cast<uint32_t>(closed ? (c == 0 ? pieceCount - 1 : c - 1) : c);
  };
  auto after = [&](size_t c) -> uint32_t { return static_cast<uint32_t>(closed ? c : c + 1); };

  double extent = 0;
  for (const SegmentGrid::Segment& e : edges) {
    extent = std::max({extent, std::fabs(e.a.x), std::fabs(e.a.y)});
  }
  const double apart = kApartRelative * (1.0 + extent);

  PieceGroups groups;
  groups.parent.resize(pieceCount);
  for (size_t k = 0; k < pieceCount; ++k) groups.parent[k] = static_cast<uint32_t>(k);

  // Neighbouring pieces may share the end points of the cap between them, and nothing else.
  auto sharedCapEnd = [&](uint32_t x, uint32_t y, const DPoint2& point) {
    for (size_t c = closed ? y : std::min(x, y), turn = 0; turn < 2; ++turn, c = x) {
      if (c >= cutCount) continue;
      if (!((before(c) == x && after(c) == y) || (before(c) == y && after(c) == x))) continue;
      if (caps[c].a == point || caps[c].b == point) return true;
    }
    return false;
  };
  for (size_t id = 0; id < edges.size(); ++id) {
    const SegmentGrid::Segment& e = edges[id];
    const uint32_t piece = owners.piece[id];
    layout.grid.AnyNear(e.a, e.b, apart, [&](uint32_t other) {
      if (other >= edges.size() || other <= id) return false;
      const uint32_t otherPiece = owners.piece[other];
      if (otherPiece == piece || groups.Find(piece) == groups.Find(otherPiece)) return false;
      const bool near = EdgesNear(e, edges[other], apart, [&](const DPoint2& point) {
        return sharedCapEnd(piece, otherPiece, point);
      });
      if (near) groups.Join(piece, otherPiece);
      return false;
    });
  }
  // A cap must stay clear of every edge but the four that end at its ends, and of the other
  // caps; else the two pieces it joins go together, with whatever comes near.
  for (size_t c = 0; c < cutCount; ++c) {
    const SegmentGrid::Segment& cap = caps[c];
    layout.grid.AnyNear(cap.a, cap.b, apart, [&](uint32_t other) {
      if (other >= edges.size()) {
        const size_t otherCut = other - edges.size();
        if (otherCut == c ||
            !EdgesNear(cap, caps[otherCut], apart, [](const DPoint2&) { return false; })) {
          return false;
        }
        groups.Join(before(c), before(otherCut));
        groups.Join(before(c), after(otherCut));
        groups.Join(before(c), after(c));
        return false;
      }
      const uint32_t otherPiece = owners.piece[other];
      const bool own = otherPiece == before(c) || otherPiece == after(c);
      if (EdgesNear(cap, edges[other], apart, [&](const DPoint2&) { return own; })) {
        groups.Join(before(c), after(c));
        groups.Join(before(c), otherPiece);
      }
      return false;
    });
  }

  // Containment: no other group may wind about a point of a piece. The winding of each group
  // about a point in the middle of each side of each piece, counted along a ray to +x.
  double right = -INFINITY;
  for (const SegmentGrid::Segment& e : edges) right = std::max({right, e.a.x, e.b.x});
  std::vector<std::pair<uint32_t, int>> windings;
  auto wind = [&](uint32_t piece, const DPoint2& v) {
    windings.clear();
    auto add = [&](uint32_t otherPiece, int turn) {
      const uint32_t group = groups.Find(otherPiece);
      if (group != groups.Find(piece)) windings.push_back({group, turn});
    };
    layout.grid.AnyNear(v, DPoint2{right + 1.0, v.y}, 0.0, [&](uint32_t id) {
      const SegmentGrid::Segment& s = id < edges.size() ? edges[id] : caps[id - edges.size()];
      if ((s.a.y > v.y) == (s.b.y > v.y)) return false;
      const double x = s.a.x + (v.y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
      if (!(x > v.x)) return false;
      const int turn = s.b.y > s.a.y ? 1 : -1;
      if (id < edges.size()) {
        add(owners.piece[id], turn * owners.sign[id]);
      } else {
        add(before(id - edges.size()), turn);
        add(after(id - edges.size()), -turn);
      }
      return false;
    });
    std::sort(windings.begin(), windings.end());
    for (size_t i = 0; i < windings.size();) {
      int sum = 0;
      size_t j = i;
      for (; j < windings.size() && windings[j].first == windings[i].first; ++j) {
        sum += windings[j].second;
      }
      if (sum != 0) groups.Join(piece, windings[i].first);
      i = j;
    }
  };
  // The edge in the middle of each side of each piece (a closed band's closing edges come
  // last among the edges).
  const size_t againstCount = edges.size() - alongCount;
  for (size_t k = 0; k < pieceCount; ++k) {
    const size_t alongMiddle = (ends[k].first + ends[k + 1].first) / 2 % alongCount;
    const size_t againstMiddle = (ends[k].second + ends[k + 1].second) / 2 % againstCount;
    const size_t ids[2] = {
        alongMiddle + 1 < alongCount ? alongMiddle : edges.size() - 2,
        againstMiddle + 1 < againstCount ? alongCount - 1 + againstMiddle : edges.size() - 1};
    for (const size_t id : ids) wind(static_cast<uint32_t>(k), (edges[id].a + edges[id].b) * 0.5);
  }

  std::vector<uint32_t> group(pieceCount);
  for (size_t k = 0; k < pieceCount; ++k) group[k] = groups.Find(static_cast<uint32_t>(k));
  return group;
}

// Merges the pieces in separate runs and splices the runs' outlines at the caps between them.
// False (with `result` untouched) when a run fails or its outline is not as the grouping
// promises; the caller then merges all the pieces at once.
bool MergeBandInRuns(const std::vector<Point3>& along, const std::vector<Point3>& against,
                     const BandLayout& layout, bool closed,
                     std::vector<std::vector<Point3>>& result) {
  const std::vector<std::pair<size_t, size_t>>& cuts = layout.cuts;
  const std::vector<std::pair<size_t, size_t>> ends =
      PieceEnds(along.size(), against.size(), cuts, closed);
  const size_t pieceCount = ends.size() - 1;
  const EdgeOwners owners = OwnersOfEdges(along.size(), against.size(), cuts, closed);
  const std::vector<uint32_t> group = GroupPieces(layout, owners, ends, along.size(), closed);

  // Runs: whole groups in the order of their first pieces, a run closed once it is big enough.
  std::vector<uint32_t> groupRun(pieceCount, UINT32_MAX), pieceRun(pieceCount);
  std::vector<size_t> groupSize(pieceCount, 0);
  for (size_t k = 0; k < pieceCount; ++k) groupSize[group[k]] += BandPieceSize(ends, k);
  uint32_t runCount = 0;
  size_t runSize = 0;
  for (size_t k = 0; k < pieceCount; ++k) {
    const uint32_t g = group[k];
    if (groupRun[g] == UINT32_MAX) {
      if (runSize >= kRunPoints) {
        ++runCount;
        runSize = 0;
      }
      groupRun[g] = runCount;
      runSize += groupSize[g];
    }
    pieceRun[k] = groupRun[g];
  }
  ++runCount;
  if (runCount < 2) return false;
  std::vector<std::vector<uint32_t>> runPieces(runCount);
  for (size_t k = 0; k < pieceCount; ++k)
    runPieces[pieceRun[k]].push_back(static_cast<uint32_t>(k));

  // The caps between runs, found again in the runs' outlines by their end points (a cap's ends
  // are on no other edge, so each comes out of each of its two runs once).
  const size_t cutCount = cuts.size();
  auto before = [&](size_t c) { return closed ? (c == 0 ? pieceCount - 1 : c - 1) : c; };
  auto after = [&](size_t c) { return closed ? c : c + 1; };
  struct CapEnds {
    size_t cut;
    bool isP;  // along[a] rather than against[r]
  };
  auto key = [](const Point3& p) {
    uint32_t x, y, z;
    std::memcpy(&x, &p.x, 4);
    std::memcpy(&y, &p.y, 4);
    std::memcpy(&z, &p.z, 4);
    return (static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^
           (static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full) ^ z;
  };
  std::unordered_multimap<uint64_t, CapEnds> capEnds;
  // nodes[c][0..3]: p in the run before, q in the run before, p in the run after, q after.
  std::vector<std::array<uint32_t, 4>> capNodes(cutCount);
  for (size_t c = 0; c < cutCount; ++c) {
    capNodes[c].fill(UINT32_MAX);
    if (pieceRun[before(c)] == pieceRun[after(c)]) continue;
    capEnds.insert({key(along[cuts[c].first]), {c, true}});
    capEnds.insert({key(against[cuts[c].second]), {c, false}});
  }

  std::vector<Point3> points;
  std::vector<uint32_t> next;
  points.reserve(along.size() + against.size());
  next.reserve(along.size() + against.size());
  std::vector<std::vector<Point3>> contours;
  for (uint32_t run = 0; run < runCount; ++run) {
    size_t size = 0;
    for (const uint32_t k : runPieces[run]) size += BandPieceSize(ends, k);
    MergeInput input;
    input.Reserve(size, runPieces[run].size());
    for (const uint32_t k : runPieces[run]) AddBandPiece(along, against, ends, k, input);
    if (!MergeBoundary(std::move(input), contours)) return false;
    for (const std::vector<Point3>& contour : contours) {
      const uint32_t first = static_cast<uint32_t>(points.size());
      for (size_t i = 0; i < contour.size(); ++i) {
        const Point3& p = contour[i];
        const uint32_t node = static_cast<uint32_t>(points.size());
        points.push_back(p);
        next.push_back(i + 1 < contour.size() ? node + 1 : first);
        const auto [from, to] = capEnds.equal_range(key(p));
        for (auto it = from; it != to; ++it) {
          const size_t c = it->second.cut;
          const Point3& end = it->second.isP ? along[cuts[c].first] : against[cuts[c].second];
          if (!(end == p)) continue;
          const bool runBefore = pieceRun[before(c)] == run;
          if (!runBefore && pieceRun[after(c)] != run) return false;
          uint32_t& slot = capNodes[c][(runBefore ? 0 : 2) + (it->second.isP ? 0 : 1)];
          if (slot != UINT32_MAX) return false;
          slot = node;
        }
      }
    }
  }

  // Splice: the run before has p → q, the run after q → p; both edges go, p and q stay once.
  std::vector<uint8_t> gone(points.size(), 0);
  for (size_t c = 0; c < cutCount; ++c) {
    if (pieceRun[before(c)] == pieceRun[after(c)]) continue;
    const auto [pBefore, qBefore, pAfter, qAfter] = capNodes[c];
    if (pBefore == UINT32_MAX || qBefore == UINT32_MAX || pAfter == UINT32_MAX ||
        qAfter == UINT32_MAX || next[pBefore] != qBefore || next[qAfter] != pAfter) {
      return false;
    }
    next[pBefore] = next[pAfter];
    next[qAfter] = next[qBefore];
    gone[qBefore] = 1;
    gone[pAfter] = 1;
  }

  result.clear();
  for (uint32_t start = 0; start < points.size(); ++start) {
    if (gone[start]) continue;
    std::vector<Point3> contour;
    for (uint32_t node = start; !gone[node]; node = next[node]) {
      contour.push_back(points[node]);
      gone[node] = 1;
    }
    result.push_back(std::move(contour));
  }
  return true;
}

}  // namespace

void BuildEdgesFromCenterline(const std::vector<Point3>& centreline,
                              const std::vector<int32_t>& types, std::vector<Point3>& outline,
                              std::vector<int32_t>& outTypes, const std::vector<float>& widths) {
  outline.clear();
  outTypes.clear();
  std::vector<Point3> p = centreline;
  std::vector<int32_t> t = types;
  std::vector<float> w = widths;
  t.resize(p.size(), 0);
  w.resize(p.size(), 0.0f);

  auto erase = [&](size_t index) {
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(index));
    t.erase(t.begin() + static_cast<std::ptrdiff_t>(index));
    w.erase(w.begin() + static_cast<std::ptrdiff_t>(index));
  };
  size_t i = 0;
  while (i + 1 < p.size() && p.size() >= 3) {
    const Point3 d = p[i + 1] - p[i];
    if (Dot(d, d) < 0.010000001f) {
      erase(i + 1 == p.size() - 1 ? i : i + 1);
    } else {
      ++i;
    }
  }
  const size_t n = p.size();
  if (n < 2) return;
  t.front() = 0;
  t.back() = 0;

  std::vector<Point3> first(n), second(n);
  Point3 previousPerpendicular{};
  for (size_t k = 0; k < n; ++k) {
    Point3 direction{};
    if (k + 1 < n) {
      direction = p[k + 1] - p[k];
      direction.Normalize();
    }
    const Point3 perpendicular{direction.z, 0.0f, -direction.x};
    Point3 miter = FlatXZ(previousPerpendicular + perpendicular);
    miter.Normalize();
    float c = Dot(previousPerpendicular, miter);
    if (!(c >= 1e-5f)) c = 1.0f;
    const float half = w[k] * 0.5f;
    const float reach = std::min(half / c, kEdgeMaxMiter * half);
    first[k] = p[k] - miter * reach;
    second[k] = p[k] + miter * reach;
    previousPerpendicular = perpendicular;
  }

  outline = first;
  outline.insert(outline.end(), second.rbegin(), second.rend());
  outTypes = t;
  outTypes.insert(outTypes.end(), t.rbegin(), t.rend());
}

void AddWideOutlineCorner(int vertex, int previousSegment, const std::vector<Point3>& outerStarts,
                          const std::vector<Point3>& outerEnds,
                          const std::vector<Point3>& innerStarts,
                          const std::vector<Point3>& innerEnds, std::vector<Point3>& outerOutline,
                          std::vector<Point3>& innerOutline, std::vector<Point3>& outerEdge,
                          std::vector<Point3>& innerEdge, const Point3& vertexPoint,
                          float halfWidth, bool turn, bool mitred) {
  const int j = vertex;
  const int p = previousSegment;
  // Segments that continue almost straight meet in the middle of the two offset points.
  constexpr float kStraight = -0.9999f;

  // Inner side.
  {
    const Point3& end = innerEnds[p];
    const Point3& start = innerStarts[j];
    const Point3 dPrev = WideUnitXZ(end - innerStarts[p]);
    const Point3 dBack = WideUnitXZ(start - innerEnds[j]);
    if (Dot(dBack, dPrev) < kStraight) {
      const Point3 middle = WideWithY((end + start) * 0.5f, start.y);
      innerOutline.push_back(middle);
      innerEdge.push_back(middle);
    } else {
      Point3 onPrevious, onNext;
      float s = 0.0f, t = 0.0f;
      const bool met = ClosestPointsOfLines(FlatXZ(innerStarts[p]), FlatXZ(end), FlatXZ(start),
                                            FlatXZ(innerEnds[j]), onPrevious, onNext, &s, &t, true);
      const Point3 gap = onNext - onPrevious;
      const bool crossing = met && Dot(gap, gap) <= 1e-5f;
      if (crossing && s >= 0.5f && t <= 0.5f) {
        // The offset segments cross in the halves next to the corner, so the contour can turn
        // there. That encloses the same region as the detour below with far fewer self
        // overlaps, which the tessellator's sweep pays for dearly on long paths.
        innerOutline.push_back(WideWithY(onPrevious, start.y));
      } else {
        // A detour through the centre line keeps the contour valid however the offset
        // segments overlap; the merge removes it again.
        innerOutline.push_back(end);
        innerOutline.push_back(vertexPoint);
        innerOutline.push_back(start);
      }
      if (crossing) {
        innerEdge.push_back(WideWithY(onPrevious, start.y));
      } else {
        innerEdge.push_back(end);
        innerEdge.push_back(start);
      }
    }
  }

  // Outer side.
  const Point3& end = outerEnds[p];
  const Point3& start = outerStarts[j];
  const Point3 dPrev = WideUnitXZ(end - outerStarts[p]);
  const Point3 dBack = WideUnitXZ(start - outerEnds[j]);
  const float dot = Dot(dBack, dPrev);
  if (dot < kStraight) {
    const Point3 middle = WideWithY((end + start) * 0.5f, start.y);
    outerOutline.push_back(middle);
    outerEdge.push_back(middle);
  } else if (mitred) {
    const float theta = std::acos(std::clamp(dot, -1.0f, 1.0f));
    const float halfOpening = kHalfPiF - theta * 0.5f;
    const float reach =
        halfOpening < kHalfPiF - 1e-5f ? halfWidth * std::tan(halfOpening) : 9999999.0f;
    const float fullWidth = 2.0f * halfWidth;
    if (reach < fullWidth) {
      const Point3 tip = WideWithY(end + dPrev * reach, start.y);
      outerOutline.push_back(tip);
      outerEdge.push_back(tip);
    } else {
      // Too sharp for a mitre: clip it at the full width.
      const Point3 a = WideWithY(end + dPrev * fullWidth, start.y);
      const Point3 b = WideWithY(start + dBack * fullWidth, start.y);
      outerOutline.push_back(a);
      outerOutline.push_back(b);
      outerEdge.push_back(a);
      outerEdge.push_back(b);
    }
  } else {
    const Point3& from = turn ? end : start;
    const Point3& to = turn ? start : end;
    float a1 = GetHeadingXZ(from - vertexPoint) + kHalfPiF;
    const float a2 = GetHeadingXZ(to - vertexPoint) + kHalfPiF;
    if (a1 > a2) a1 -= kTwoPiF;
    // The arc goes straight onto the end of the outline (no list of its own per corner), then
    // gets the corner's height there and a copy on the edge.
    const size_t arcStart = outerOutline.size();
    if (a2 - a1 > ArcAngleStep) {
      SweepPointAroundY(vertexPoint, outerOutline, a1, a2, halfWidth, -1);
      if (!turn) {
        std::reverse(outerOutline.begin() + static_cast<std::ptrdiff_t>(arcStart),
                     outerOutline.end());
      }
    } else {
      outerOutline.push_back(end);
      outerOutline.push_back(start);
    }
    for (size_t i = arcStart; i < outerOutline.size(); ++i) {
      outerOutline[i] = WideWithY(outerOutline[i], start.y);
      outerEdge.push_back(outerOutline[i]);
    }
  }

  PadEdgesToEqualLength(outerEdge, innerEdge);
}

void BuildWideOutline(const std::vector<Point3>& polyline, float width,
                      const std::vector<uint8_t>& cornerFlags,
                      std::vector<std::vector<Point3>>& outlines, std::vector<Point3>& alongEdge,
                      std::vector<Point3>& againstEdge, bool closed) {
  outlines.clear();
  alongEdge.clear();
  againstEdge.clear();
  const int n = static_cast<int>(polyline.size());
  if (n < 2) return;
  const float u = width * 0.5f;

  std::vector<Point3> normals(n), alongStarts(n), alongEnds(n), againstStarts(n), againstEnds(n);
  for (int j = 0; j < n; ++j) {
    const Point3& from = polyline[j];
    const Point3& to = polyline[(j + 1) % n];
    normals[j] = WideSegmentNormal(from, to);
    alongStarts[j] = from + normals[j] * u;
    alongEnds[j] = to + normals[j] * u;
    againstStarts[j] = from - normals[j] * u;
    againstEnds[j] = to - normals[j] * u;
  }

  std::vector<Point3> along, against;  // the working contours L and R
  // The last point each side has after each corner: where the band may be cut.
  std::vector<std::pair<size_t, size_t>> cutCandidates;
  int firstCorner = 0;
  int lastCorner = n - 1;
  if (!closed) {
    along.push_back(alongStarts[0]);
    against.push_back(againstStarts[0]);
    alongEdge.push_back(alongStarts[0]);
    againstEdge.push_back(againstStarts[0]);
    firstCorner = 1;
    lastCorner = n - 2;
  }
  for (int j = firstCorner; j <= lastCorner; ++j) {
    const int p = j == 0 ? n - 1 : j - 1;
    const float t = normals[p].z * normals[j].x - normals[j].z * normals[p].x;
    const bool alongIsOuter = t > 0.0f;
    const bool mitred = static_cast<size_t>(j) < cornerFlags.size() && cornerFlags[j] != 0;
    if (alongIsOuter) {
      AddWideOutlineCorner(j, p, alongStarts, alongEnds, againstStarts, againstEnds, along, against,
                           alongEdge, againstEdge, polyline[j], u, true, mitred);
    } else {
      AddWideOutlineCorner(j, p, againstStarts, againstEnds, alongStarts, alongEnds, against, along,
                           againstEdge, alongEdge, polyline[j], u, false, mitred);
    }
    if (!along.empty() && !against.empty()) {
      cutCandidates.push_back({along.size() - 1, against.size() - 1});
    }
  }
  if (!closed) {
    along.push_back(alongEnds[n - 2]);
    against.push_back(againstEnds[n - 2]);
    alongEdge.push_back(alongEnds[n - 2]);
    againstEdge.push_back(againstEnds[n - 2]);
  }

  BandLayout layout;
  ChooseBandCuts(along, against, cutCandidates, closed, layout);
  if (!layout.cuts.empty()) {
    if (MergeBandInRuns(along, against, layout, closed, outlines)) return;
    MergeBoundary(BandPieces(along, against, layout.cuts, closed), outlines);
    return;
  }
  std::reverse(against.begin(), against.end());
  MergeOutlinePair(along, against, outlines, closed);
}

bool MergeOutlines(const std::vector<std::vector<Point3>>& outers,
                   const std::vector<std::vector<Point3>>& holes,
                   std::vector<std::vector<Point3>>& result) {
  if (UnionPositive(outers, holes, result)) return true;
  // Non-finite points, or crossings the grid could not settle: the tessellator decides (and
  // reports its error).
  size_t pointCount = 0;
  for (const std::vector<Point3>& outer : outers) pointCount += outer.size();
  for (const std::vector<Point3>& hole : holes) pointCount += hole.size();
  MergeInput input;
  input.Reserve(pointCount, outers.size() + holes.size());
  for (const std::vector<Point3>& outer : outers) input.AddContour(outer, false);
  for (const std::vector<Point3>& hole : holes) input.AddContour(hole, true);
  return MergeBoundary(std::move(input), result);
}

bool MergeOutlinePair(const std::vector<Point3>& first, const std::vector<Point3>& second,
                      std::vector<std::vector<Point3>>& result, bool separate) {
  MergeInput input;
  input.Reserve(first.size() + second.size(), 2);
  input.AddContour(first, false);
  if (separate) {
    input.AddContour(second, false);
  } else {
    for (const Point3& p : second) input.Push(p);
  }
  return MergeBoundary(std::move(input), result);
}

}  // namespace caldrix
