#include "foundation/wideoutline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "foundation/angles.h"
#include "foundation/doubletessellator.h"
#include "foundation/dpoint3.h"
#include "foundation/figures.h"
#include "foundation/lines.h"
#include "foundation/segmentgrid.h"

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

// Where the band may be cut: along[a] and against[r] for each (a, r) of `candidates` in order
// (the last points each side got at a corner). Returns the cuts chosen, or none when the band
// is short, not finite, or offers too few clean caps.
std::vector<std::pair<size_t, size_t>> ChooseBandCuts(
    const std::vector<Point3>& along, const std::vector<Point3>& against,
    const std::vector<std::pair<size_t, size_t>>& candidates, bool closed) {
  std::vector<std::pair<size_t, size_t>> cuts;
  if (along.size() + against.size() < kPiecedBandMinimum) return cuts;
  std::vector<SegmentGrid::Segment> edges;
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
  SegmentGrid grid;
  if (!grid.Build(edges)) return cuts;

  // Ids below edges.size() are band edges; the caps chosen so far follow them.
  std::vector<SegmentGrid::Segment> caps;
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
  return cuts;
}

// The pieces between the cuts as closed contours: the along stretch forwards, the against
// stretch backwards (both ends included). An open band starts and ends at its flat ends; a
// closed one goes round from the last cut to the first.
MergeInput BandPieces(const std::vector<Point3>& along, const std::vector<Point3>& against,
                      const std::vector<std::pair<size_t, size_t>>& cuts, bool closed) {
  std::vector<std::pair<size_t, size_t>> ends = cuts;
  if (closed) {
    ends.push_back({cuts.front().first + along.size(), cuts.front().second + against.size()});
  } else {
    ends.insert(ends.begin(), {0, 0});
    ends.push_back({along.size() - 1, against.size() - 1});
  }
  MergeInput pieces;
  pieces.Reserve(along.size() + against.size() + 2 * ends.size(), ends.size() - 1);
  for (size_t k = 0; k + 1 < ends.size(); ++k) {
    pieces.BeginContour();
    for (size_t i = ends[k].first; i <= ends[k + 1].first; ++i) {
      pieces.Push(along[i % along.size()]);
    }
    for (size_t i = ends[k + 1].second + 1; i-- > ends[k].second;) {
      pieces.Push(against[i % against.size()]);
    }
  }
  return pieces;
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

  const std::vector<std::pair<size_t, size_t>> cuts =
      ChooseBandCuts(along, against, cutCandidates, closed);
  if (!cuts.empty()) {
    MergeBoundary(BandPieces(along, against, cuts, closed), outlines);
    return;
  }
  std::reverse(against.begin(), against.end());
  MergeOutlinePair(along, against, outlines, closed);
}

bool MergeOutlines(const std::vector<std::vector<Point3>>& outers,
                   const std::vector<std::vector<Point3>>& holes,
                   std::vector<std::vector<Point3>>& result) {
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
