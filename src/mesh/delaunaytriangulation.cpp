/*
 * Builds a Delaunay triangulation of points seen from above (x and z) by inserting them one at a
 * time into linked edge records that start as one enclosing triangle. That triangle, its corners'
 * far directions and the walk hints must be set up before the first insertion, which reads them.
 * An insertion finds the face around the point, joins the point to that face's corners, swaps
 * edges that fail the circle test and leaves an edge for the next walk to start from. Numbers 0 to
 * 2 mean the enclosing corners in both insertion and input numbering, so finished faces subtract
 * 3.
 */
#include "mesh/delaunaytriangulation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>
#include <utility>

#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "mesh/kdtree.h"

namespace caldrix {

namespace {

// Bounds one walk, so that a walk sent in circles by rounding still ends; the point is then left
// out.
constexpr int kMaxLocateSteps = 1'000'000;
constexpr double kBoundsMargin = 20.0;
constexpr float kSupportSpacingCells = 8.0f;
constexpr float kLevelTolerance = 1e-5f;
constexpr float kNoLineDistance = 9999999.0f;
constexpr float kMinBlendDistance = 0.1f;
constexpr double kBlendPower = 1.25;
// Grid cells of the walk hints per inserted point.
constexpr double kPointsPerHintCell = 2.0;
constexpr int64_t kMaxHintCells = int64_t{1} << 22;
// Each coarser grid of walk hints has this many times fewer cells.
constexpr double kHintGridStep = 16.0;
// How far the directions of the far corners are turned off those of their finite places.
constexpr double kFarTurn = 0.0537;

// Twice the signed area, positive when a, b, c turn counter-clockwise: (0, 0), (2, 0), (0, 1)
// gives 2.
double TriArea(const DPoint2& a, const DPoint2& b, const DPoint2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The sign means "strictly inside" only for a, b, c counter-clockwise and reverses for the other
// order, so InsertVertex tests the turn first.
bool InCircle(const DPoint2& a, const DPoint2& b, const DPoint2& c, const DPoint2& p) {
  return (a.x * a.x + a.y * a.y) * TriArea(b, c, p) - (b.x * b.x + b.y * b.y) * TriArea(a, c, p) +
             (c.x * c.x + c.y * c.y) * TriArea(a, b, p) -
             (p.x * p.x + p.y * p.y) * TriArea(a, b, c) >
         0.0;
}

// The circumcentre of the triangle 0, u, w.
DPoint2 CentreThroughOrigin(const DPoint2& u, const DPoint2& w) {
  // The centre c solves 2 c·u = u·u and 2 c·w = w·w. For u = (2, 0) and w = (0, 2), d is 8 and the
  // centre (1, 1). Parallel u and w make d zero and leave no finite centre.
  const double d = 2 * Cross(u, w);
  const double uu = Dot(u, u), ww = Dot(w, w);
  return {(w.y * uu - u.y * ww) / d, (u.x * ww - w.x * uu) / d};
}

bool SamePoint(const DPoint2& a, const DPoint2& b) {
  return std::abs(a.x - b.x) < DelaunayTriangulation::kEqualTolerance &&
         std::abs(a.y - b.y) < DelaunayTriangulation::kEqualTolerance;
}

double Distance(const DPoint2& a, const DPoint2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

float GroundDistance(const Point3& a, const Point3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

Point3 Lerp(const Point3& a, const Point3& b, float t) { return a + (b - a) * t; }

// The place of cell (x, y) of a 65,536 × 65,536 grid along a Hilbert curve through it.
uint32_t HilbertPlace(uint32_t x, uint32_t y) {
  constexpr uint32_t kSide = 1u << 16;
  uint32_t place = 0;
  for (uint32_t s = kSide / 2; s > 0; s /= 2) {
    const uint32_t rx = (x & s) != 0 ? 1 : 0;
    const uint32_t ry = (y & s) != 0 ? 1 : 0;
    // The quadrant's rank on the curve: (rx, ry) of (0, 0) gives 0, (0, 1) gives 1, (1, 1) gives 2
    // and (1, 0) gives 3. A quadrant holds s * s cells, and the largest sum, 2^32 - 1, just fits.
    place += s * s * ((3 * rx) ^ ry);
    if (ry == 0) {
      if (rx == 1) {
        // Mirroring by the full side flips the bits above s as well, which does no harm because
        // later rounds read only lower bits.
        x = kSide - 1 - x;
        y = kSide - 1 - y;
      }
      std::swap(x, y);
    }
  }
  return place;
}

// Sorts `order` by `places` (both reordered alike), keeping the order of equal places: a radix
// sort by 11 bits at a time, three passes for the 32 bits.
void SortByPlace(std::vector<uint32_t>& places, std::vector<int32_t>& order) {
  constexpr int kBits = 11;
  constexpr uint32_t kBuckets = 1u << kBits;
  std::vector<uint32_t> placesOut(places.size());
  std::vector<int32_t> orderOut(order.size());
  std::vector<size_t> starts(kBuckets);
  for (int shift = 0; shift < 32; shift += kBits) {
    std::fill(starts.begin(), starts.end(), 0);
    for (const uint32_t place : places) ++starts[(place >> shift) & (kBuckets - 1)];
    size_t at = 0;
    // Turns the counts into first positions: 3, 0, 2 become 0, 3, 3.
    for (size_t& start : starts) at += std::exchange(start, at);
    for (size_t i = 0; i < places.size(); ++i) {
      // Filling each bucket from its front keeps equal digits in their order, which the passes
      // over the higher bits rely on.
      const size_t to = starts[(places[i] >> shift) & (kBuckets - 1)]++;
      placesOut[to] = places[i];
      orderOut[to] = order[i];
    }
    places.swap(placesOut);
    order.swap(orderOut);
  }
}

// The input points in the order they are inserted: along a Hilbert curve over their bounds, so
// that each lands next to the one before (a short walk, and the structure's records near in
// memory are near on the ground); points in one cell in input order, so of two equal points
// the earlier is inserted first and the later one joins no triangle, as in input order.
std::vector<int32_t> InsertionOrder(const std::vector<Point3>& points) {
  double minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
  for (const Point3& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
    minX = std::min(minX, static_cast<double>(p.x));
    minZ = std::min(minZ, static_cast<double>(p.z));
    maxX = std::max(maxX, static_cast<double>(p.x));
    maxZ = std::max(maxZ, static_cast<double>(p.z));
  }
  const double side = std::max(maxX - minX, maxZ - minZ);
  // One scale for both axes keeps the cells square. Without any extent, or without a finite point,
  // it is 0, so all points share cell 0 and stay in input order.
  const double scale = side > 0 && std::isfinite(side) ? 65535.0 / side : 0.0;
  const auto cell = [&](double v, double low) {
    const double c = (v - low) * scale;
    // NaN fails the comparison and goes to cell 0; converting it to an integer would be undefined.
    return c > 0 ? static_cast<uint32_t>(std::min(c, 65535.0)) : 0u;
  };
  std::vector<uint32_t> places(points.size());
  std::vector<int32_t> order(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    places[i] = HilbertPlace(cell(points[i].x, minX), cell(points[i].z, minZ));
    order[i] = static_cast<int32_t>(i);
  }
  SortByPlace(places, order);
  return order;
}

}  // namespace

// Each call starts afresh. Points are only ever appended to `points`, and only when `ids` is
// given, so the numbers in `triangles` stay valid for it. `hullEdges` is added to without being
// emptied.
DelaunayTriangulation& DelaunayTriangulation::Build(const Box3& bounds, std::vector<Point3>& points,
                                                    const std::vector<int32_t>* ids,
                                                    std::vector<int32_t>& triangles,
                                                    std::vector<int32_t>* hullEdges,
                                                    float terrainCellSize) {
  triangles.clear();
  terrainCellSize_ = terrainCellSize;
  vertices.clear();
  heights.clear();
  lineIds.clear();
  next_.clear();
  origin_.clear();
  deleted_.clear();
  sites_.clear();
  vertexOf_.clear();
  startingEdge = -1;
  // A refusal leaves `triangles` empty and startingEdge at -1.
  if (static_cast<int64_t>(points.size()) > kMaxPoints) {
    LogWarning("Delaunay triangulation refused: %zu points, at most %lld can be told apart",
               points.size(), static_cast<long long>(kMaxPoints));
    return *this;
  }
  if (ids) lineIds = *ids;

  Box3 box = bounds;
  if (!box.IsEmpty()) {
    box.minX -= kBoundsMargin;
    box.minZ -= kBoundsMargin;
    box.maxX += kBoundsMargin;
    box.maxZ += kBoundsMargin;
  }
  const double minX = box.minX;
  const double minZ = box.minZ;
  const double maxX = box.maxX;
  const double maxZ = box.maxZ;
  const double width = maxX - minX;
  const double depth = maxZ - minZ;
  // AB passes through (minX, maxZ) and BC through (maxX, maxZ): the box lies inside.
  vertices.reserve(points.size() + 3);
  // For a grown box of 0 to 40 by 0 to 20 the corners are (-20, 0), (20, 40) and (60, 0).
  vertices.push_back({minX - depth, minZ});
  vertices.push_back({minX + width / 2, maxZ + width / 2});
  vertices.push_back({maxX + depth, minZ});
  sites_.reserve(points.size() + 3);
  vertexOf_.reserve(points.size() + 3);
  for (int32_t corner = 0; corner < 3; ++corner) {
    sites_.push_back(vertices[static_cast<size_t>(corner)]);
    vertexOf_.push_back(corner);
  }

  // A point inside a face adds three records and one on an edge four, and deleted records are not
  // reused, so this is room for the usual case and not a limit.
  const size_t records = 3 * points.size() + 8;
  next_.reserve(4 * records);
  origin_.reserve(4 * records);
  deleted_.reserve(records);
  const EdgeId ab = MakeEdge();
  SetEnds(ab, 0, 1);
  const EdgeId bc = MakeEdge();
  Splice(Sym(ab), bc);
  SetEnds(bc, 1, 2);
  const EdgeId ca = MakeEdge();
  Splice(Sym(bc), ca);
  SetEnds(ca, 2, 0);
  Splice(Sym(ca), ab);
  startingEdge = ab;
  PrepareFarCorners();

  PrepareHints(box, points.size());
  heights.reserve(points.size());
  for (const Point3& p : points) {
    // heights and vertices keep the input order, vertices three places ahead because of the
    // corners; only sites_ follows the curve, and vertexOf_ leads back from it.
    heights.push_back(p.y);
    vertices.push_back({p.x, p.z});
  }
  const std::vector<int32_t> order = InsertionOrder(points);
  // The input lies in its own order, not the curve's: gathered in one pass, whose reads do not
  // wait for each other, rather than each insertion beginning by waiting for its point.
  for (const int32_t i : order) {
    sites_.push_back(vertices[static_cast<size_t>(i) + 3]);
    vertexOf_.push_back(i + 3);
  }
  for (int32_t site = 3; site < static_cast<int32_t>(sites_.size()); ++site) InsertVertex(site);

  Collect(triangles, hullEdges);
  if (ids) AddSupportPoints(points, triangles);
  return *this;
}

DelaunayTriangulation::EdgeId DelaunayTriangulation::MakeEdge() {
  const EdgeId e = static_cast<EdgeId>(next_.size());
  // A lone edge: each of its two directions is its own next around its origin, and the two
  // crossing ones follow each other. A record takes four ids, so e >> 2 is the record and the low
  // two bits are the rotation.
  next_.insert(next_.end(), {e, e + 3, e + 2, e + 1});
  origin_.insert(origin_.end(), 4, 0);
  deleted_.push_back(0);
  return e;
}

// Unhooks both ends and then only marks the record. Its ids are not handed out again, so a hint
// that still names it can be recognised by the mark.
void DelaunayTriangulation::DeleteEdge(EdgeId e) {
  Splice(e, Oprev(e));
  Splice(Sym(e), Oprev(Sym(e)));
  deleted_[static_cast<size_t>(e >> 2)] = 1;
}

// Joins the rings around the origins of a and b if they are separate and parts them if they are
// one, with the opposite effect on the face rings; a second call with the same edges undoes the
// first. alpha and beta must be read before the swaps, which change Onext.
void DelaunayTriangulation::Splice(EdgeId a, EdgeId b) {
  const EdgeId alpha = Rot(Onext(a));
  const EdgeId beta = Rot(Onext(b));
  std::swap(next_[static_cast<size_t>(a)], next_[static_cast<size_t>(b)]);
  std::swap(next_[static_cast<size_t>(alpha)], next_[static_cast<size_t>(beta)]);
}

// Adds an edge from the end of a to the start of b, placed so that a, the new edge and b run along
// one left face.
DelaunayTriangulation::EdgeId DelaunayTriangulation::Connect(EdgeId a, EdgeId b) {
  const EdgeId e = MakeEdge();
  SetEnds(e, DestSite(a), OrgSite(b));
  Splice(e, Lnext(a));
  Splice(Sym(e), b);
  return e;
}

// Unhooks e and hooks it in again as the other diagonal of the two triangles beside it. The id
// survives, so a hint that names e still names a live edge.
void DelaunayTriangulation::SwapEdge(EdgeId e) {
  const EdgeId a = Oprev(e);
  const EdgeId b = Oprev(Sym(e));
  Splice(e, a);
  Splice(Sym(e), b);
  Splice(e, Lnext(a));
  Splice(Sym(e), Lnext(b));
  SetEnds(e, DestSite(a), DestSite(b));
}

// Only the two directions along the edge carry sites; the crossing ones keep the 0 from MakeEdge.
void DelaunayTriangulation::SetEnds(EdgeId e, int32_t origin, int32_t destination) {
  origin_[static_cast<size_t>(e)] = origin;
  origin_[static_cast<size_t>(Sym(e))] = destination;
}

// Corner k counts as endlessly far out along farDirections_[k], a unit vector from the middle of
// the triangle, turned by kFarTurn radians. farCentres_[k] is made from the directions of the
// other two corners, so a pair of corners finds its centre under the number of the one left out.
void DelaunayTriangulation::PrepareFarCorners() {
  const DPoint2 centre = (vertices[0] + vertices[1] + vertices[2]) * (1.0 / 3.0);
  const double c = std::cos(kFarTurn), s = std::sin(kFarTurn);
  for (int k = 0; k < 3; ++k) {
    DPoint2 d = vertices[static_cast<size_t>(k)] - centre;
    const double length = Length(d);
    d = length > 0 && std::isfinite(length) ? d * (1.0 / length) : DPoint2{};
    farDirections_[k] = {c * d.x - s * d.y, s * d.x + c * d.y};
  }
  for (int k = 0; k < 3; ++k) {
    farCentres_[k] = CentreThroughOrigin(farDirections_[(k + 1) % 3], farDirections_[(k + 2) % 3]);
  }
}

// Only the sign of the result has meaning. With two far corners the near point no longer matters
// and their directions decide. With one, the near edge is turned against the far direction, and an
// edge exactly parallel to it falls back on the corner's finite place. Three corners are measured
// at their finite places.
double DelaunayTriangulation::Turn(int32_t a, int32_t b, int32_t c, const DPoint2& point) const {
  const auto at = [&](int32_t v) -> const DPoint2& { return v == kPoint ? point : At(v); };
  const int farCount = (a < 3) + (b < 3) + (c < 3);
  if (farCount == 0 || farCount == 3) return TriArea(at(a), at(b), at(c));
  // Turned (which keeps the turn) so that the far corner comes last, or the near point first.
  const int32_t v[3] = {a, b, c};
  // With a far and b and c near, r is 1, which gives p = b, q = c and f = a, the same cyclic
  // order.
  const int r = farCount == 1 ? (a < 3 ? 1 : b < 3 ? 2 : 0) : (a >= 3 ? 0 : b >= 3 ? 1 : 2);
  const int32_t p = v[r], q = v[(r + 1) % 3], f = v[(r + 2) % 3];
  if (farCount == 2) return Cross(farDirections_[q], farDirections_[f]);
  const double turn = Cross(at(q) - at(p), farDirections_[f]);
  return turn != 0 ? turn : TriArea(at(p), at(q), at(f));
}

// Expects a, b, c counter-clockwise. As corners move out without end the circle widens into a
// half-plane: with two far corners its border passes through the near point, square to the
// direction of their centre, and with one it runs along the near edge.
bool DelaunayTriangulation::InCircumcircle(int32_t a, int32_t b, int32_t c,
                                           const DPoint2& point) const {
  const int farCount = (a < 3) + (b < 3) + (c < 3);
  if (farCount == 0) {
    return InCircle(At(a), At(b), At(c), point);
  }
  if (farCount == 3) return true;
  const int32_t v[3] = {a, b, c};
  const int r = farCount == 1 ? (a < 3 ? 1 : b < 3 ? 2 : 0) : (a >= 3 ? 0 : b >= 3 ? 1 : 2);
  const DPoint2& p = At(v[r]);
  if (farCount == 2) {
    // The corner numbers add up to 3, so corners 0 and 2 leave 1, whose centre was made from
    // directions 2 and 0.
    const int32_t missing = 3 - v[(r + 1) % 3] - v[(r + 2) % 3];
    return Dot(point - p, farCentres_[missing]) > 0;
  }
  // The half-plane beyond p → q; on the line itself, the chord between them.
  const DPoint2& q = At(v[(r + 1) % 3]);
  const double side = TriArea(p, q, point);
  // On the line itself, a negative product means that p and q lie in opposite directions from the
  // point, so it is strictly between them.
  return side != 0 ? side > 0 : Dot(p - point, q - point) < 0;
}

bool DelaunayTriangulation::InsideEnclosingTriangle(const DPoint2& point) const {
  // The corners run clockwise in x, z, which makes this negative; multiplying by it gives inner
  // points a positive side whichever way the triangle turns.
  const double turning = TriArea(vertices[0], vertices[1], vertices[2]);
  for (int k = 0; k < 3; ++k) {
    const double side = TriArea(vertices[static_cast<size_t>(k)],
                                vertices[static_cast<size_t>((k + 1) % 3)], point) *
                        turning;
    // Written as a negated comparison so that NaN is refused as well; a point on the border
    // passes.
    if (!(side >= 0)) return false;
  }
  return true;
}

bool DelaunayTriangulation::RightOf(const DPoint2& p, EdgeId e) const {
  const int32_t origin = OrgSite(e), destination = DestSite(e);
  // Away from the corners (nearly every step of a walk), the plain turn.
  if (origin >= 3 && destination >= 3) return TriArea(p, At(destination), At(origin)) > 0.0;
  return Turn(kPoint, destination, origin, p) > 0.0;
}

bool DelaunayTriangulation::OnEdge(const DPoint2& p, EdgeId e) const {
  // A point never lies on an edge to a corner far out.
  if (OrgSite(e) < 3 || DestSite(e) < 3) return false;
  const DPoint2& a = At(OrgSite(e));
  const DPoint2& b = At(DestSite(e));
  // Far off the line (|dx| + |dy| is at least the length, and a point within the tolerance of
  // an end lies nearer the line than this): no need to measure.
  const double area = std::abs(TriArea(a, b, p));
  if (area > kEqualTolerance * (std::abs(b.x - a.x) + std::abs(b.y - a.y))) return false;
  const double toA = Distance(p, a);
  const double toB = Distance(p, b);
  if (toA < kEqualTolerance || toB < kEqualTolerance) return true;
  const double length = Distance(a, b);
  if (toA > length || toB > length) return false;
  // TriArea is length times height, so this is the distance from the line. The length cannot be 0
  // here, since a point away from both ends would have been turned down by the test before.
  return area / length < kEqualTolerance;
}

// Measures both candidate starts at their destinations, because the edges noted by InsertVertex
// end at the point just inserted. Later swaps may have moved a hint, but that only affects the
// length of the walk.
DelaunayTriangulation::EdgeId DelaunayTriangulation::Locate(const DPoint2& point) const {
  EdgeId start = startingEdge;
  const EdgeId hint = Hint(point);
  if (hint >= 0 && hint != start) {
    auto distance = [&](EdgeId e) {
      const DPoint2& d = At(DestSite(e));
      return (d.x - point.x) * (d.x - point.x) + (d.y - point.y) * (d.y - point.y);
    };
    if (distance(hint) < distance(start)) start = hint;
  }
  return LocateFrom(start, point);
}

// Returns an edge whose left face holds the point or that has the point at one end, or -1 when the
// steps run out.
DelaunayTriangulation::EdgeId DelaunayTriangulation::LocateFrom(EdgeId e,
                                                                const DPoint2& point) const {
  for (int step = 0; step < kMaxLocateSteps; ++step) {
    if (SamePoint(point, At(OrgSite(e))) || SamePoint(point, At(DestSite(e)))) {
      return e;
    }
    // Once the point is not right of e, Onext(e) and Dprev(e) are the other two sides of e's left
    // face, seen from outside. A point not right of one of them lies beyond that side, so the walk
    // crosses there; right of both, it is in the face.
    if (RightOf(point, e)) {
      e = Sym(e);
    } else if (!RightOf(point, Onext(e))) {
      e = Onext(e);
    } else if (!RightOf(point, Dprev(e))) {
      e = Dprev(e);
    } else {
      return e;
    }
  }
  return -1;
}

// The point keeps its place in vertices and sites_ even if InsertVertex leaves it out of the mesh,
// so the numbers after it stay aligned.
void DelaunayTriangulation::InsertSite(const DPoint2& point) {
  vertices.push_back(point);
  sites_.push_back(point);
  vertexOf_.push_back(static_cast<int32_t>(vertices.size()) - 1);
  InsertVertex(static_cast<int32_t>(sites_.size()) - 1);
}

void DelaunayTriangulation::InsertVertex(int32_t site) {
  const DPoint2 point = At(site);
  if (!InsideEnclosingTriangle(point)) return;
  EdgeId e = Locate(point);
  if (e < 0 || SamePoint(point, At(OrgSite(e))) || SamePoint(point, At(DestSite(e)))) return;
  // Taking away the edge under the point merges its two triangles into one four-sided face, so no
  // flat triangle arises. e steps to its neighbour first, whose Onext is the edge to delete. Sides
  // of the enclosing triangle are not removed, as OnEdge is false for them.
  if (OnEdge(point, e)) {
    e = Oprev(e);
    DeleteEdge(Onext(e));
  }

  EdgeId base = MakeEdge();
  SetEnds(base, OrgSite(e), site);
  Splice(base, e);
  // This first spoke ends both loops below. Setting it here also replaces a start that may just
  // have been deleted.
  startingEdge = base;
  // Goes round the face and adds a spoke from the end of each side to the point: two more in a
  // triangle, three in a four-sided face.
  do {
    base = Connect(e, Sym(base));
    e = Oprev(base);
  } while (Lnext(e) != startingEdge);

  for (;;) {
    // e is a side opposite the new point and `across` the third vertex of the triangle beyond it.
    // The turn test confirms that this vertex lies on the far side of e, which also keeps the
    // enclosing triangle's own sides from being swapped.
    const EdgeId t = Oprev(e);
    const int32_t across = DestSite(t), to = DestSite(e), from = OrgSite(e);
    // Away from the corners (nearly every test), the plain predicates.
    const bool flip = across >= 3 && to >= 3 && from >= 3
                          ? TriArea(At(across), At(to), At(from)) > 0 &&
                                InCircle(At(from), At(across), At(to), point)
                          : Turn(across, to, from) > 0 && InCircumcircle(from, across, to, point);
    // A swap puts two new sides opposite the point, so the loop steps back to test them before
    // going on. Without a swap it moves to the next side and stops when it is back at the first
    // spoke.
    if (flip) {
      SwapEdge(e);
      e = Oprev(e);
    } else if (Onext(e) == startingEdge) {
      break;
    } else {
      e = Lprev(Onext(e));
    }
  }

  NoteHint(point, startingEdge);
}

// Lays out grids from fine to coarse. For 10,000 points the targets are 5,000, 312.5 and about
// 19.5 cells; the next, about 1.2, is under 16 and ends the loop. Below 64 points or with a flat
// box there are no grids, and walks begin at startingEdge.
void DelaunayTriangulation::PrepareHints(const Box3& box, size_t pointCount) {
  hintGrids_.clear();
  const double width = static_cast<double>(box.maxX) - box.minX;
  const double depth = static_cast<double>(box.maxZ) - box.minZ;
  if (box.IsEmpty() || pointCount < 64 || !(width > 0) || !(depth > 0) || !std::isfinite(width) ||
      !std::isfinite(depth)) {
    return;
  }
  for (double cells = std::min(static_cast<double>(kMaxHintCells),
                               static_cast<double>(pointCount) / kPointsPerHintCell);
       cells >= kHintGridStep; cells /= kHintGridStep) {
    const double side = std::sqrt(width * depth / cells);
    HintGrid grid;
    // Rounding up may give slightly more cells than aimed for; the clamp stops a very narrow box
    // from asking for more columns or rows than that target.
    grid.columns = static_cast<int32_t>(std::clamp(std::ceil(width / side), 1.0, cells));
    grid.rows = static_cast<int32_t>(std::clamp(std::ceil(depth / side), 1.0, cells));
    grid.minX = box.minX;
    grid.minZ = box.minZ;
    grid.scaleX = grid.columns / width;
    grid.scaleZ = grid.rows / depth;
    grid.hints.assign(static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows), -1);
    hintGrids_.push_back(std::move(grid));
  }
}

// Points outside the box use the nearest border cell. Values that are not finite become 0 first,
// because clamping does not remove NaN and it cannot be converted to an index.
size_t DelaunayTriangulation::HintGrid::Cell(const DPoint2& point) const {
  double fx = (point.x - minX) * scaleX;
  double fz = (point.y - minZ) * scaleZ;
  if (!std::isfinite(fx)) fx = 0.0;
  if (!std::isfinite(fz)) fz = 0.0;
  const auto column = static_cast<size_t>(std::clamp(fx, 0.0, columns - 1.0));
  const auto row = static_cast<size_t>(std::clamp(fz, 0.0, rows - 1.0));
  return row * static_cast<size_t>(columns) + column;
}

// The grids run from fine to coarse, so the first live hint comes from the smallest cell that has
// one.
DelaunayTriangulation::EdgeId DelaunayTriangulation::Hint(const DPoint2& point) const {
  for (const HintGrid& grid : hintGrids_) {
    const EdgeId hint = grid.hints[grid.Cell(point)];
    if (hint >= 0 && !IsDeleted(hint)) return hint;
  }
  return -1;
}

void DelaunayTriangulation::NoteHint(const DPoint2& point, EdgeId e) {
  for (HintGrid& grid : hintGrids_) grid.hints[grid.Cell(point)] = e;
}

void DelaunayTriangulation::Collect(std::vector<int32_t>& triangles,
                                    std::vector<int32_t>* hullEdges) const {
  // Every face is taken once, from the first of its edges met in record order (the one of
  // lowest id); the result is what de-duplicating by vertex triples would give, without
  // packing indices into keys.
  std::unordered_set<uint64_t> hullKeys;
  const int32_t records = RecordCount();
  for (int32_t record = 0; record < records; ++record) {
    if (deleted_[static_cast<size_t>(record)]) continue;
    // Rotations 0 and 2 are the edge's two directions, each with a face on its left.
    for (const int rotation : {0, 2}) {
      const EdgeId e0 = record * 4 + rotation;
      const EdgeId e1 = Lnext(e0);
      if (e1 < e0) continue;
      const EdgeId e2 = Lnext(e1);
      if (e2 < e0 || Lnext(e2) != e0) continue;
      int32_t face[3] = {Org(e0), Org(e1), Org(e2)};
      if (face[0] == face[1] || face[1] == face[2] || face[2] == face[0]) continue;
      const int corners = (face[0] < 3) + (face[1] < 3) + (face[2] < 3);
      if (corners == 0) {
        // Puts the largest number first and keeps the turn: 5, 9, 7 becomes 9, 7, 5 and is written
        // as 6, 4, 2.
        const int first =
            face[0] > face[1] ? (face[0] > face[2] ? 0 : 2) : (face[1] > face[2] ? 1 : 2);
        for (int k = 0; k < 3; ++k) triangles.push_back(face[(first + k) % 3] - 3);
      } else if (corners == 1 && hullEdges) {
        // With one enclosing corner in the face, the side opposite it belongs to the outline; the
        // key ignores direction, so a side is written once.
        const int corner = face[0] < 3 ? 0 : face[1] < 3 ? 1 : 2;
        const int32_t a = face[(corner + 1) % 3];
        const int32_t b = face[(corner + 2) % 3];
        const uint64_t key =
            (static_cast<uint64_t>(std::min(a, b)) << 32) | static_cast<uint32_t>(std::max(a, b));
        if (hullKeys.insert(key).second) {
          hullEdges->push_back(a - 3);
          hullEdges->push_back(b - 3);
        }
      }
    }
  }
}

// Samples large sloping triangles whose corners come from one or two lines, and gives each sample
// a height blended from the nearest points of those lines. The samples are appended behind the
// input and do not join the triangulation.
void DelaunayTriangulation::AddSupportPoints(std::vector<Point3>& points,
                                             const std::vector<int32_t>& triangles) {
  const float spacing = kSupportSpacingCells * terrainCellSize_;
  if (!(spacing > 0.0f)) return;
  // Fixed before anything is appended, so the trees are built from input points alone and samples
  // do not influence later heights.
  const size_t inputCount = std::min(points.size(), lineIds.size());
  std::map<int32_t, KdTreeXZ> trees;
  // A line's tree is built when first asked for and then kept, since building it scans the whole
  // input.
  auto treeOf = [&](int32_t line) -> const KdTreeXZ& {
    auto [it, added] = trees.try_emplace(line);
    if (added) {
      std::vector<Point3> linePoints;
      for (size_t i = 0; i < inputCount; ++i) {
        if (lineIds[i] == line) linePoints.push_back(points[i]);
      }
      it->second.Build(linePoints);
    }
    return it->second;
  };

  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int32_t i = triangles[t];
    const int32_t j = triangles[t + 1];
    const int32_t k = triangles[t + 2];
    if (std::max({i, j, k}) >= static_cast<int32_t>(inputCount)) continue;
    // Corners with consecutive input numbers rule the triangle out, as do level corners and three
    // different lines further down.
    if (std::abs(i - j) == 1 || std::abs(j - k) == 1 || std::abs(k - i) == 1) continue;
    const float yi = points[static_cast<size_t>(i)].y;
    const float yj = points[static_cast<size_t>(j)].y;
    const float yk = points[static_cast<size_t>(k)].y;
    if (std::abs(yi - yj) < kLevelTolerance && std::abs(yj - yk) < kLevelTolerance) continue;
    const int32_t li = lineIds[static_cast<size_t>(i)];
    const int32_t lj = lineIds[static_cast<size_t>(j)];
    const int32_t lk = lineIds[static_cast<size_t>(k)];
    if (li != lj && lj != lk && lk != li) continue;

    // Lowest, middle and highest corner; on equal heights the corner tested later counts as
    // the lower.
    int32_t order[3] = {i, j, k};
    auto y = [&](int32_t index) { return points[static_cast<size_t>(index)].y; };
    if (y(order[0]) >= y(order[1])) std::swap(order[0], order[1]);
    if (y(order[1]) >= y(order[2])) std::swap(order[1], order[2]);
    if (y(order[0]) >= y(order[1])) std::swap(order[0], order[1]);
    // Copies, not references: the appending below may move the storage of `points`.
    const Point3 low = points[static_cast<size_t>(order[0])];
    const Point3 middle = points[static_cast<size_t>(order[1])];
    const Point3 high = points[static_cast<size_t>(order[2])];

    std::vector<int32_t> lines;
    for (const int32_t index : {order[2], order[1], order[0]}) {
      const int32_t line = lineIds[static_cast<size_t>(index)];
      if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }

    const float across = GroundDistance(low, middle);
    if (!(across > spacing)) continue;
    // With a cell size of 1 the spacing is 8; a side of 20 gives round(2.5) = 3 steps, so s runs
    // from 0 to 4 and places five positions 5 apart, both ends included.
    const int steps = static_cast<int>(std::round(across / spacing));
    for (int s = 0; s <= steps + 1; ++s) {
      const Point3 edge = Lerp(middle, low, static_cast<float>(s) / static_cast<float>(steps + 1));
      const float reach = GroundDistance(edge, high);
      if (!(reach > spacing)) continue;
      const int samples = static_cast<int>(std::round(reach / spacing));
      for (int q = 0; q <= samples + 1; ++q) {
        const Point3 at = Lerp(high, edge, static_cast<float>(q) / static_cast<float>(samples + 1));
        float weights[3] = {};
        float ys[3] = {};
        float sum = 0.0f;
        for (size_t l = 0; l < lines.size(); ++l) {
          NearestPointQuery<Point3> nearest;
          nearest.query = at;
          nearest.bestDistanceSquared = kNoLineDistance * kNoLineDistance;
          const KdTreeXZ& tree = treeOf(lines[l]);
          tree.FindNearest(0, nearest, 0);
          // The lower limit keeps a sample lying on a line from dividing by zero.
          const float distance =
              std::max(std::sqrt(nearest.bestDistanceSquared), kMinBlendDistance);
          weights[l] =
              static_cast<float>(1.0 / std::pow(static_cast<double>(distance), kBlendPower));
          ys[l] = nearest.best.y;
          sum += weights[l];
        }
        if (sum < 1e-5f) sum = 1.0f;
        float height = 0.0f;
        for (size_t l = 0; l < lines.size(); ++l) height += weights[l] / sum * ys[l];
        points.push_back({at.x, height, at.z});
      }
    }
  }
}

}  // namespace caldrix
