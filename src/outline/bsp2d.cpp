#include "outline/bsp2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/geometry/positiveunion.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylinemeasure.h"
#include "outline/polygonclip.h"

namespace caldrix {

namespace {

// Polygons below this size keep their distances and sides on the stack.
constexpr int kSmallClipPolygon = 40;
// Polygons of at least this many vertices are cut by the sweep rather than the tree.
constexpr size_t kSweepClipPolygon = 64;
// A polygon is cut in two at most this many times over to open the holes of the sweep's cut.
constexpr int kMaxHoleSplits = 4;
// Outlines of up to this many edges are inserted in their own order.
constexpr size_t kInOrderEdges = 64;
// Crossings between nearly equal distances divide by this instead.
constexpr double kNoDivisor = 9999999.0;
// Polyline pieces join where their ends agree within this on every axis.
constexpr float kJoinTolerance = 1e-5f;

// --- What the clips need to know of each vertex type -------------------------------------------

double GroundX(const Point2& p) { return p.x; }
double GroundZ(const Point2& p) { return p.y; }
double GroundX(const Point3& p) { return p.x; }
double GroundZ(const Point3& p) { return p.z; }
double GroundX(const MeshVertex& v) { return v.position.x; }
double GroundZ(const MeshVertex& v) { return v.position.z; }
double GroundX(const ColorMeshVertex& v) { return v.position.x; }
double GroundZ(const ColorMeshVertex& v) { return v.position.z; }

float Mix(float from, float to, double t) {
  return static_cast<float>(from + (static_cast<double>(to) - from) * t);
}
Point3 Mix(const Point3& from, const Point3& to, double t) {
  return {Mix(from.x, to.x, t), Mix(from.y, to.y, t), Mix(from.z, to.z, t)};
}
// A unit normal again, unless it has (nearly) vanished.
Point3 RescaleNormal(const Point3& n) {
  const double length = std::sqrt(static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y +
                                  static_cast<double>(n.z) * n.z);
  if (!(length > 1e-5)) return n;
  return {static_cast<float>(n.x / length), static_cast<float>(n.y / length),
          static_cast<float>(n.z / length)};
}

// v + (u − v)·t over every field.
Point2 Crossing(const Point2& v, const Point2& u, double t) {
  return {Mix(v.x, u.x, t), Mix(v.y, u.y, t)};
}
Point3 Crossing(const Point3& v, const Point3& u, double t) { return Mix(v, u, t); }
MeshVertex Crossing(const MeshVertex& v, const MeshVertex& u, double t) {
  return {Mix(v.position, u.position, t), RescaleNormal(Mix(v.normal, u.normal, t)),
          Mix(v.u, u.u, t), Mix(v.v, u.v, t)};
}
ColorMeshVertex Crossing(const ColorMeshVertex& v, const ColorMeshVertex& u, double t) {
  return {Mix(v.position, u.position, t),
          {Mix(v.colour.r, u.colour.r, t), Mix(v.colour.g, u.colour.g, t),
           Mix(v.colour.b, u.colour.b, t), Mix(v.colour.a, u.colour.a, t)},
          RescaleNormal(Mix(v.normal, u.normal, t)),
          Mix(v.u, u.u, t),
          Mix(v.v, u.v, t)};
}

bool SameEnd(const Point2& a, const Point2& b) {
  return std::abs(a.x - b.x) < kJoinTolerance && std::abs(a.y - b.y) < kJoinTolerance;
}
bool SameEnd(const Point3& a, const Point3& b) { return Point3::IsNear(a, b, kJoinTolerance); }

// True when the ground ranges of the points and of the box overlap.
template <typename Vertex>
bool OverlapsGround(const std::vector<Vertex>& points, const DBox3& bounds) {
  double minX = 9999999.0, minZ = 9999999.0, maxX = -9999999.0, maxZ = -9999999.0;
  for (const Vertex& v : points) {
    minX = std::min(minX, GroundX(v));
    maxX = std::max(maxX, GroundX(v));
    minZ = std::min(minZ, GroundZ(v));
    maxZ = std::max(maxZ, GroundZ(v));
  }
  return !(maxX < bounds.minX || minX > bounds.maxX || maxZ < bounds.minZ || minZ > bounds.maxZ);
}

// --- Telling before the sweep that a side of its cut would have a hole -------------------------

// At most this many contours are looked at, so that many small holes cost no more than a sweep.
constexpr int kHoleCandidates = 16;

struct GroundBox {
  double minX = 9999999.0, minZ = 9999999.0, maxX = -9999999.0, maxZ = -9999999.0;
  void Add(const Point3& p) {
    minX = std::min<double>(minX, p.x);
    maxX = std::max<double>(maxX, p.x);
    minZ = std::min<double>(minZ, p.z);
    maxZ = std::max<double>(maxZ, p.z);
  }
  // True when the boxes come within `margin` of each other.
  bool Near(const GroundBox& o, double margin) const {
    return !(maxX + margin < o.minX || o.maxX + margin < minX || maxZ + margin < o.minZ ||
             o.maxZ + margin < minZ);
  }
};

// True when an edge of the closed contour comes within `margin` of the box.
bool EdgeNear(const std::vector<Point3>& contour, const GroundBox& box, double margin) {
  const size_t n = contour.size();
  for (size_t i = 0; i < n; ++i) {
    GroundBox edge;
    edge.Add(contour[i]);
    edge.Add(contour[(i + 1) % n]);
    if (edge.Near(box, margin)) return true;
  }
  return false;
}

// The winding number of the closed contour about (x, z), counter-clockwise (x right, z up)
// counting +1.
int WindingXZ(const std::vector<Point3>& contour, double x, double z) {
  int winding = 0;
  const size_t n = contour.size();
  for (size_t i = 0; i < n; ++i) {
    const Point3& a = contour[i];
    const Point3& b = contour[(i + 1) % n];
    const double side =
        (static_cast<double>(b.x) - a.x) * (z - a.z) - (x - a.x) * (static_cast<double>(b.z) - a.z);
    if (a.z <= z) {
      if (b.z > z && side > 0) ++winding;
    } else if (b.z <= z && side < 0) {
      --winding;
    }
  }
  return winding;
}

double TurningXZ(const std::vector<Point3>& contour) {
  double sum = 0;
  for (size_t i = 0; i < contour.size(); ++i) {
    const Point3& p = contour[i];
    const Point3& q = contour[(i + 1) % contour.size()];
    sum += static_cast<double>(p.x) * q.z - static_cast<double>(q.x) * p.z;
  }
  return sum;
}

// Which sides of the polygon's cut by the contours (counted as the sweep counts them: +1 inside
// a contour whose turning is negative) certainly have a hole. That is so where a contour lies
// inside the polygon, away from its edges and from every other contour's edges, and the count
// of the contours changes across it from positive to not: the region it bounds is then an
// island of one side wholly inside the other. Anything less clear-cut (a contour near another
// edge, too many contours to look at) is left to the sweep, which finds holes exactly.
struct SidesWithHoles {
  bool inside = false;
  bool outside = false;
  // The middle x of a contour that makes each side's hole: a cut there opens that hole.
  double insideX = 0;
  double outsideX = 0;
};
SidesWithHoles CertainHoles(const std::vector<Point3>& polygon,
                            const std::vector<std::vector<Point3>>& contours) {
  SidesWithHoles holes;
  GroundBox polygonBox;
  for (const Point3& p : polygon) polygonBox.Add(p);
  // Well beyond the sweep's own rounding, so that no edge it could merge or cross is missed.
  const double margin =
      1e-3 * std::max({1.0, polygonBox.maxX - polygonBox.minX, polygonBox.maxZ - polygonBox.minZ});
  const double polygonTurning = TurningXZ(polygon);
  int looked = 0;
  for (size_t c = 0; c < contours.size() && looked < kHoleCandidates; ++c) {
    const std::vector<Point3>& contour = contours[c];
    if (contour.size() < 3) continue;
    GroundBox box;
    for (const Point3& p : contour) box.Add(p);
    if (!(box.minX - margin > polygonBox.minX && box.maxX + margin < polygonBox.maxX &&
          box.minZ - margin > polygonBox.minZ && box.maxZ + margin < polygonBox.maxZ)) {
      continue;
    }
    ++looked;
    const double turning = TurningXZ(contour);
    if (turning == 0 || EdgeNear(polygon, box, margin)) continue;
    bool alone = true;
    for (size_t o = 0; o < contours.size() && alone; ++o) {
      if (o != c) alone = !EdgeNear(contours[o], box, margin);
    }
    if (!alone) continue;
    // No edge comes near the contour's box, so one of its points tells the polygon's count and
    // the other contours' count about the whole of it. The polygon counts positive inside in
    // its own turning sense.
    const double x = contour[0].x;
    const double z = contour[0].z;
    const int inPolygon = WindingXZ(polygon, x, z) * (polygonTurning > 0 ? 1 : -1);
    if (!(inPolygon > 0)) continue;
    int around = 0;
    for (size_t o = 0; o < contours.size(); ++o) {
      if (o != c) around -= WindingXZ(contours[o], x, z);
    }
    // Just inside the contour its own count is -1 when it turns counter-clockwise, +1 when
    // clockwise (for some part of it, when it crosses itself).
    const int within = around + (turning > 0 ? -1 : 1);
    const double middleX = 0.5 * (box.minX + box.maxX);
    if (around > 0 && !(within > 0) && !holes.inside) {
      holes.inside = true;
      holes.insideX = middleX;
    }
    if (!(around > 0) && within > 0 && !holes.outside) {
      holes.outside = true;
      holes.outsideX = middleX;
    }
  }
  return holes;
}

// The signed distances and sides of a polygon's or polyline's vertices against one node line,
// kept on the stack for small polygons.
class Classification {
 public:
  template <typename Vertex>
  void Run(const std::vector<Vertex>& points, double a, double b, double c, double tolerance) {
    count_ = static_cast<int>(points.size());
    distance_ = smallDistance_;
    side_ = smallSide_;
    if (count_ >= kSmallClipPolygon) {
      largeDistance_.resize(count_);
      largeSide_.resize(count_);
      distance_ = largeDistance_.data();
      side_ = largeSide_.data();
    }
    first_ = -1;
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < count_; ++i) {
      distance_[i] = a * GroundX(points[i]) + b * GroundZ(points[i]) + c;
      side_[i] = static_cast<int8_t>(ClassifySide(distance_[i], tolerance));
      if (side_[i] != 0 && first_ < 0) first_ = i;
      negative = negative || side_[i] < 0;
      positive = positive || side_[i] > 0;
    }
    bothSides_ = negative && positive;
  }

  // The first vertex off the line, or -1 when every vertex is on it.
  int First() const { return first_; }
  int FirstSide() const { return first_ < 0 ? 0 : side_[first_]; }
  bool BothSides() const { return bothSides_; }
  int Side(int i) const { return side_[i]; }

  // The crossing of the line between vertex `previous` and vertex `i`; a vertex on the line
  // serves as the crossing itself.
  template <typename Vertex>
  Vertex CrossingAt(const std::vector<Vertex>& points, int previous, int i) const {
    double divisor = distance_[i] - distance_[previous];
    if (std::abs(divisor) < 1e-5) divisor = kNoDivisor;
    return Crossing(points[i], points[previous], distance_[i] / divisor);
  }

 private:
  int count_ = 0;
  int first_ = -1;
  bool bothSides_ = false;
  double* distance_ = smallDistance_;
  int8_t* side_ = smallSide_;
  double smallDistance_[kSmallClipPolygon];
  int8_t smallSide_[kSmallClipPolygon];
  std::vector<double> largeDistance_;
  std::vector<int8_t> largeSide_;
};

// Joins pieces whose ends meet, scanning the whole list from its first piece: a later piece
// that starts where this one ends is appended to it; failing that, this piece is appended to
// a later piece that ends where it starts. Pieces of fewer than 2 points are removed.
template <typename Point>
void JoinPieces(std::vector<std::vector<Point>>& pieces) {
  size_t i = 0;
  while (i < pieces.size()) {
    if (pieces[i].size() < 2) {
      pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    bool joined = false;
    for (size_t j = i + 1; j < pieces.size() && !joined; ++j) {
      if (pieces[j].size() < 2 || !SameEnd(pieces[j].front(), pieces[i].back())) continue;
      pieces[i].insert(pieces[i].end(), pieces[j].begin() + 1, pieces[j].end());
      pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
      joined = true;
    }
    for (size_t j = i + 1; j < pieces.size() && !joined; ++j) {
      if (pieces[j].size() < 2 || !SameEnd(pieces[j].back(), pieces[i].front())) continue;
      pieces[j].insert(pieces[j].end(), pieces[i].begin() + 1, pieces[i].end());
      pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
      joined = true;
    }
    if (!joined) ++i;
  }
}

}  // namespace

// --- Building ------------------------------------------------------------------------------------

struct Bsp2D::EdgePart {
  int32_t node;
  DPoint2 p;
  DPoint2 q;
};

void Bsp2D::Build(std::vector<DPoint2>& outline, double minY, double maxY, bool keepOutside,
                  float simplifyTolerance) {
  nodes_.clear();
  nodesBuilt_.done = false;
  contours_.clear();
  sweepContours_.clear();
  hasEdges_ = false;
  bounds_ = DBox3{};
  keepOutside_ = keepOutside;
  if (simplifyTolerance > 0.0f) {
    SimplifyPolyline2DDouble(outline, true, nullptr, simplifyTolerance, 9999999.0f);
  }
  if (outline.size() < 3) return;
  if (!IsPolygonNegative2DDouble(outline)) std::reverse(outline.begin(), outline.end());
  AddContour(outline, false);
  bounds_.minY = minY;
  bounds_.maxY = maxY;
}

void Bsp2D::AddHole(std::vector<DPoint2>& outline, float simplifyTolerance) {
  if (simplifyTolerance > 0.0f) {
    SimplifyPolyline2DDouble(outline, true, nullptr, simplifyTolerance, 9999999.0f);
  }
  if (outline.size() < 3) return;
  // Holes run the other way round, so that their inside is on the outline's outside.
  if (IsPolygonNegative2DDouble(outline)) std::reverse(outline.begin(), outline.end());
  AddContour(outline, true);
  bounds_.minY = std::min(bounds_.minY, 0.0);
  bounds_.maxY = std::max(bounds_.maxY, 0.0);
}

void Bsp2D::BuildFromPoints(const std::vector<Point3>& outline, double minY, double maxY,
                            bool keepOutside, float simplifyTolerance) {
  std::vector<DPoint2> ground;
  CopyPointsXZDouble(outline, ground);
  Build(ground, minY, maxY, keepOutside, simplifyTolerance);
}

void Bsp2D::BuildFromPolylines(const std::vector<std::vector<Point3>>& outlines, double minY,
                               double maxY, float simplifyTolerance) {
  if (outlines.empty()) return;
  BuildFromPoints(outlines[0], minY, maxY, false, simplifyTolerance);
  std::vector<DPoint2> ground;
  for (size_t i = 1; i < outlines.size(); ++i) {
    CopyPointsXZDouble(outlines[i], ground);
    AddHole(ground, simplifyTolerance);
  }
}

void Bsp2D::AddContour(const std::vector<DPoint2>& outline, bool hole) {
  contours_.push_back(outline);
  nodesBuilt_.done = false;
  // The bounds and emptiness are those of the edges the tree will be made of.
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const DPoint2& start = outline[i];
    const DPoint2 d = outline[(i + 1) % n] - start;
    if (!(std::sqrt(d.x * d.x + d.y * d.y) > tolerance_)) continue;
    hasEdges_ = true;
    bounds_.minX = std::min(bounds_.minX, start.x);
    bounds_.maxX = std::max(bounds_.maxX, start.x);
    bounds_.minZ = std::min(bounds_.minZ, start.y);
    bounds_.maxZ = std::max(bounds_.maxZ, start.y);
  }
  std::vector<Point3>& ground = sweepContours_.emplace_back();
  ground.reserve(n);
  double turning = 0;
  for (size_t i = 0; i < n; ++i) {
    const DPoint2& p = outline[i];
    const DPoint2& q = outline[(i + 1) % n];
    turning += p.x * q.y - q.x * p.y;
    ground.push_back({static_cast<float>(p.x), 0.0f, static_cast<float>(p.y)});
  }
  // The sweep counts a contour +1 inside when this sum is negative.
  if ((turning > 0) != hole) std::reverse(ground.begin(), ground.end());
}

void Bsp2D::EnsureNodes() const {
  if (nodesBuilt_.done.load(std::memory_order_acquire)) return;
  const std::lock_guard<std::mutex> lock(nodesBuilt_.mutex);
  if (nodesBuilt_.done.load(std::memory_order_relaxed)) return;
  nodes_.clear();
  for (const std::vector<DPoint2>& contour : contours_) AddEdges(contour);
  nodesBuilt_.done.store(true, std::memory_order_release);
}

void Bsp2D::AddEdges(const std::vector<DPoint2>& outline) const {
  std::vector<EdgePart> stack;
  const size_t n = outline.size();
  // Edges in outline order make a tree as deep as the outline is long, and every polygon cut
  // walks all of it. A long outline's edges go in a fixed shuffled order instead: the tree then
  // stays shallow (logarithmic depth expected) and a cut visits few lines.
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i + 1);
  if (n > kInOrderEdges) {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (size_t i = n - 1; i > 0; --i) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      std::swap(order[i], order[(state >> 33) % (i + 1)]);
    }
  }
  for (const uint32_t i : order) {
    const DPoint2& start = outline[i - 1];
    const DPoint2& end = outline[i % n];
    const DPoint2 d = end - start;
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(length > tolerance_)) continue;
    Node line;
    line.a = -d.y / length;
    line.b = d.x / length;
    line.c = -(line.a * start.x + line.b * start.y);
    InsertEdge(start, end, line, stack);
  }
}

int32_t Bsp2D::NewLeaf(const Node& line) const {
  nodes_.push_back({-1, -1, line.a, line.b, line.c});
  return static_cast<int32_t>(nodes_.size() - 1);
}

void Bsp2D::InsertEdge(const DPoint2& p, const DPoint2& q, const Node& line,
                       std::vector<EdgePart>& stack) const {
  if (nodes_.empty()) {
    NewLeaf(line);
    return;
  }
  // Follows one part of the edge down to where it ends in a new leaf; the other parts of
  // split edges wait on the stack.
  stack.clear();
  stack.push_back({0, p, q});
  while (!stack.empty()) {
    EdgePart part = stack.back();
    stack.pop_back();
    for (;;) {
      const Node& node = nodes_[part.node];
      const double dp = node.a * part.p.x + node.b * part.p.y + node.c;
      const double dq = node.a * part.q.x + node.b * part.q.y + node.c;
      const int sp = ClassifySide(dp, tolerance_);
      const int sq = ClassifySide(dq, tolerance_);
      if (sp == 0 && sq == 0) break;  // on the node's line: already bounded there
      int side = sp != 0 ? sp : sq;
      if (sp * sq == -1) {
        // Split: the negative part goes on here, the positive part waits.
        const DPoint2 x = part.q + (part.p - part.q) * (dq / (dq - dp));
        const DPoint2 negativeEnd = sp < 0 ? part.p : part.q;
        const DPoint2 positiveEnd = sp < 0 ? part.q : part.p;
        if (node.positive >= 0) {
          stack.push_back({node.positive, x, positiveEnd});
        } else {
          const int32_t leaf = NewLeaf(line);
          nodes_[part.node].positive = leaf;
        }
        part.p = negativeEnd;
        part.q = x;
        side = -1;
      }
      const int32_t child = side < 0 ? nodes_[part.node].negative : nodes_[part.node].positive;
      if (child >= 0) {
        part.node = child;
        continue;
      }
      const int32_t leaf = NewLeaf(line);
      (side < 0 ? nodes_[part.node].negative : nodes_[part.node].positive) = leaf;
      break;
    }
  }
}

// --- Queries -------------------------------------------------------------------------------------

bool Bsp2D::Contains(double x, double z) const {
  if (IsEmpty()) return false;
  EnsureNodes();
  int32_t i = 0;
  for (;;) {
    const Node& node = nodes_[i];
    if (node.a * x + node.b * z + node.c < tolerance_) {
      if (node.negative < 0) return true;
      i = node.negative;
    } else {
      if (node.positive < 0) return false;
      i = node.positive;
    }
  }
}

template <typename Vertex>
void Bsp2D::ClipPolygon(const std::vector<Vertex>& polygon, bool keepOutside,
                        std::vector<std::vector<Vertex>>& kept,
                        std::vector<std::vector<Vertex>>* removed) const {
  if (IsEmpty()) {
    kept.push_back(polygon);
    return;
  }
  if (!OverlapsGround(polygon, bounds_)) {
    if (keepOutside) {
      kept.push_back(polygon);
    } else if (removed != nullptr) {
      removed->push_back(polygon);
    }
    return;
  }
  EnsureNodes();
  const int keptSide = keepOutside ? 1 : -1;
  auto childOf = [this](int32_t node, int side) {
    return side < 0 ? nodes_[node].negative : nodes_[node].positive;
  };
  // A part at a missing child ends here: kept or removed by its side.
  auto settle = [&](int side, std::vector<Vertex>&& part) {
    if (side == keptSide) {
      kept.push_back(std::move(part));
    } else if (removed != nullptr) {
      removed->push_back(std::move(part));
    }
  };
  struct Work {
    int32_t node;
    std::vector<Vertex> polygon;
  };
  // Work is taken from the back, so that parts come out in the order a depth-first walk that
  // handles the removed side first would give them.
  std::vector<Work> stack;
  stack.push_back({0, polygon});
  Classification sides;
  while (!stack.empty()) {
    Work work = std::move(stack.back());
    stack.pop_back();
    const std::vector<Vertex>& points = work.polygon;
    if (points.size() < 3) continue;
    const Node& node = nodes_[work.node];
    sides.Run(points, node.a, node.b, node.c, tolerance_);
    if (!sides.BothSides()) {
      // Wholly on one side; a polygon on the line goes toward the kept side.
      const int first = sides.FirstSide();
      const int side = first != 0 ? first : keptSide;
      const int32_t child = childOf(work.node, side);
      if (child >= 0) {
        stack.push_back({child, std::move(work.polygon)});
      } else {
        settle(side, std::move(work.polygon));
      }
      continue;
    }

    const int32_t keptChild = childOf(work.node, keptSide);
    const int32_t otherChild = childOf(work.node, -keptSide);
    // The removed part is not built when it has nowhere to go.
    const bool buildOther = otherChild >= 0 || removed != nullptr;
    std::vector<Vertex> keptPart;
    std::vector<Vertex> otherPart;
    auto partOf = [&](int side) -> std::vector<Vertex>* {
      if (side == keptSide) return &keptPart;
      return buildOther ? &otherPart : nullptr;
    };
    auto add = [](std::vector<Vertex>* part, const Vertex& v) {
      if (part != nullptr) part->push_back(v);
    };
    const int n = static_cast<int>(points.size());
    const int first = sides.First();
    int current = sides.Side(first);
    for (int k = 1; k <= n; ++k) {
      const int i = (first + k) % n;
      const int side = sides.Side(i);
      if (side == 0 || side == current) {
        add(partOf(current), points[i]);
        continue;
      }
      const int previous = (i + n - 1) % n;
      if (sides.Side(previous) == 0) {
        // The vertex on the line is the crossing: already in the current part.
        add(partOf(side), points[previous]);
      } else {
        const Vertex crossing = sides.CrossingAt(points, previous, i);
        add(partOf(current), crossing);
        add(partOf(side), crossing);
      }
      add(partOf(side), points[i]);
      current = side;
    }

    if (keptChild < 0) {
      kept.push_back(std::move(keptPart));
    } else {
      stack.push_back({keptChild, std::move(keptPart)});
    }
    if (!buildOther) continue;
    if (otherChild >= 0) {
      stack.push_back({otherChild, std::move(otherPart)});
    } else {
      settle(-keptSide, std::move(otherPart));
    }
  }
}

void Bsp2D::ClipPointPolygons(const std::vector<Point3>& polygon,
                              std::vector<std::vector<Point3>>& kept,
                              std::vector<std::vector<Point3>>* removed) const {
  if (polygon.size() >= kSweepClipPolygon && !IsEmpty() && OverlapsGround(polygon, bounds_) &&
      ClipBySweep(polygon, sweepContours_, kept, removed, 0)) {
    return;
  }
  ClipPolygon(polygon, keepOutside_, kept, removed);
}

bool Bsp2D::ClipBySweep(const std::vector<Point3>& polygon,
                        const std::vector<std::vector<Point3>>& contours,
                        std::vector<std::vector<Point3>>& kept,
                        std::vector<std::vector<Point3>>* removed, int splits) const {
  // The polygon's plane (Newell's normal through its centre) gives points on the outline their
  // height; a polygon off its plane, or too steep to be cut from above, stays with the tree.
  const size_t n = polygon.size();
  double nx = 0, ny = 0, nz = 0, cx = 0, cy = 0, cz = 0;
  double minX = polygon[0].x, maxX = minX, minZ = polygon[0].z, maxZ = minZ;
  for (size_t i = 0; i < n; ++i) {
    const Point3& p = polygon[i];
    const Point3& q = polygon[(i + 1) % n];
    nx += (static_cast<double>(p.y) - q.y) * (static_cast<double>(p.z) + q.z);
    ny += (static_cast<double>(p.z) - q.z) * (static_cast<double>(p.x) + q.x);
    nz += (static_cast<double>(p.x) - q.x) * (static_cast<double>(p.y) + q.y);
    cx += p.x;
    cy += p.y;
    cz += p.z;
    minX = std::min<double>(minX, p.x);
    maxX = std::max<double>(maxX, p.x);
    minZ = std::min<double>(minZ, p.z);
    maxZ = std::max<double>(maxZ, p.z);
  }
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(length > 0) || !(std::abs(ny) > 0.2 * length)) return false;
  nx /= length;
  ny /= length;
  nz /= length;
  cx /= static_cast<double>(n);
  cy /= static_cast<double>(n);
  cz /= static_cast<double>(n);
  const double flat = 1e-5 * std::max({1.0, maxX - minX, maxZ - minZ});
  for (const Point3& p : polygon) {
    if (!(std::abs(nx * (p.x - cx) + ny * (p.y - cy) + nz * (p.z - cz)) <= flat)) return false;
  }
  // A side with a hole is no set of simple polygons. Where that is plain before the sweep, the
  // polygon is cut in two across the contour that makes the hole, which opens it onto the
  // cut, and each half is swept on its own; a tree's cells would cut a long polygon into
  // thousands of pieces, at a cost that grows faster than its length.
  const SidesWithHoles holes = CertainHoles(polygon, contours);
  const bool keptHole = keepOutside_ ? holes.outside : holes.inside;
  if (keptHole || (removed != nullptr && (holes.inside || holes.outside))) {
    const bool insideHole = keptHole ? !keepOutside_ : holes.inside;
    return ClipHalvesBySweep(polygon, contours, insideHole ? holes.insideX : holes.outsideX, kept,
                             removed, splits);
  }
  const std::function<float(float, float)> heightAt = [&](float x, float z) {
    return static_cast<float>(cy - (nx * (x - cx) + nz * (z - cz)) / ny);
  };

  // The sweep counts a contour +1 inside when its Newell normal points up (+y); the pieces are
  // given back turning as the polygon does.
  const bool reversed = ny < 0;
  std::vector<std::vector<Point3>> subject(1, polygon);
  if (reversed) std::reverse(subject[0].begin(), subject[0].end());
  std::vector<std::vector<Point3>> keptPieces, removedPieces;
  if (removed == nullptr) {
    const ClipPart keptPart = keepOutside_ ? ClipPart::kOutside : ClipPart::kInside;
    if (!ClipPositive(subject, contours, keptPart, &heightAt, keptPieces)) return false;
  } else {
    // Both sides from one sweep.
    std::vector<std::vector<Point3>>& insidePieces = keepOutside_ ? removedPieces : keptPieces;
    std::vector<std::vector<Point3>>& outsidePieces = keepOutside_ ? keptPieces : removedPieces;
    if (!ClipPositive(subject, contours, &heightAt, insidePieces, outsidePieces)) {
      return false;
    }
  }
  // A hole runs the other way round: such a side is no set of simple polygons.
  auto holeFree = [](const std::vector<std::vector<Point3>>& pieces) {
    for (const std::vector<Point3>& piece : pieces) {
      if (!(TurningXZ(piece) < 0)) return false;
    }
    return true;
  };
  if (!holeFree(keptPieces) || !holeFree(removedPieces)) return false;
  auto append = [reversed](std::vector<std::vector<Point3>>& pieces,
                           std::vector<std::vector<Point3>>& to) {
    for (std::vector<Point3>& piece : pieces) {
      if (piece.size() < 3) continue;
      if (reversed) std::reverse(piece.begin(), piece.end());
      to.push_back(std::move(piece));
    }
  };
  append(keptPieces, kept);
  if (removed != nullptr) append(removedPieces, *removed);
  return true;
}

bool Bsp2D::ClipHalvesBySweep(const std::vector<Point3>& polygon,
                              const std::vector<std::vector<Point3>>& contours, double x,
                              std::vector<std::vector<Point3>>& kept,
                              std::vector<std::vector<Point3>>* removed, int splits) const {
  // Each cut opens at least one hole; many holes are left to the tree, whose cost does not
  // grow with their number.
  if (splits >= kMaxHoleSplits) return false;
  const size_t keptBefore = kept.size();
  const size_t removedBefore = removed != nullptr ? removed->size() : 0;
  // A half-plane cut keeps every winding count within the half-plane, so each half of the
  // polygon is swept against the contours' parts on its side only.
  auto cut = [](const std::vector<Point3>& points, const Plane& line, std::vector<Point3>& out) {
    out.resize(2 * points.size());
    out.resize(
        ClipPolygonByPlane(points.data(), static_cast<int>(points.size()), out.data(), line));
  };
  std::vector<Point3> half;
  std::vector<std::vector<Point3>> halfContours;
  for (const float side : {1.0f, -1.0f}) {
    const Plane line{side, 0.0f, 0.0f, static_cast<float>(-side * x)};
    cut(polygon, line, half);
    if (half.size() < 3) continue;
    halfContours.resize(contours.size());
    for (size_t c = 0; c < contours.size(); ++c) cut(contours[c], line, halfContours[c]);
    std::erase_if(halfContours,
                  [](const std::vector<Point3>& contour) { return contour.size() < 3; });
    if (!ClipBySweep(half, halfContours, kept, removed, splits + 1)) {
      // Both halves are cut alike or not at all: the tree cuts the whole polygon.
      kept.resize(keptBefore);
      if (removed != nullptr) removed->resize(removedBefore);
      return false;
    }
  }
  return true;
}

void Bsp2D::ClipPolygons(const std::vector<MeshVertex>& polygon,
                         std::vector<std::vector<MeshVertex>>& kept,
                         std::vector<std::vector<MeshVertex>>* removed, Keep keep) const {
  const bool keepOutside = keep == Keep::kTreeSetting ? keepOutside_ : keep == Keep::kOutside;
  ClipPolygon(polygon, keepOutside, kept, removed);
}

void Bsp2D::ClipColorPolygons(const std::vector<ColorMeshVertex>& polygon,
                              std::vector<std::vector<ColorMeshVertex>>& kept) const {
  ClipPolygon<ColorMeshVertex>(polygon, keepOutside_, kept, nullptr);
}

template <typename Point>
void Bsp2D::ClipPolylinePoints(const std::vector<Point>& polyline,
                               std::vector<std::vector<Point>>& out) const {
  if (IsEmpty() || !OverlapsGround(polyline, bounds_)) {
    if (keepOutside_) out.push_back(polyline);
    JoinPieces(out);
    return;
  }
  EnsureNodes();
  const int keptSide = keepOutside_ ? 1 : -1;
  // Node -1 marks a finished piece: kept pieces wait on the stack like the others, so that
  // the output follows the order of a depth-first walk. Node -2 marks a piece that is dropped.
  constexpr int32_t kFinished = -1;
  constexpr int32_t kDropped = -2;
  struct Work {
    int32_t node;
    std::vector<Point> points;
  };
  std::vector<Work> stack;
  std::vector<Work> pieces;
  stack.push_back({0, polyline});
  Classification sides;
  while (!stack.empty()) {
    Work work = std::move(stack.back());
    stack.pop_back();
    if (work.node == kFinished) {
      out.push_back(std::move(work.points));
      continue;
    }
    const std::vector<Point>& points = work.points;
    if (points.size() < 2) continue;
    const Node& node = nodes_[work.node];
    sides.Run(points, node.a, node.b, node.c, tolerance_);
    // Where a piece on this side goes: a child, the output, or nowhere.
    auto destination = [&](int side) -> int32_t {
      const int32_t child = side < 0 ? node.negative : node.positive;
      if (child >= 0) return child;
      return side == keptSide ? kFinished : kDropped;
    };
    if (!sides.BothSides()) {
      const int first = sides.FirstSide();
      // Wholly on one side; a polyline on the line goes toward the kept side.
      const int side = first != 0 ? first : keptSide;
      const int32_t to = destination(side);
      if (to == kFinished) {
        out.push_back(std::move(work.points));
      } else if (to >= 0) {
        stack.push_back({to, std::move(work.points)});
      }
      continue;
    }

    // Cut into alternating pieces; a piece with nowhere to go is not built.
    pieces.clear();
    const int n = static_cast<int>(points.size());
    const int first = sides.First();
    int current = sides.Side(first);
    pieces.push_back({destination(current), {}});
    if (pieces.back().node != kDropped) {
      pieces.back().points.assign(points.begin(), points.begin() + first + 1);
    }
    for (int i = first + 1; i < n; ++i) {
      const int side = sides.Side(i);
      if (side == 0 || side == current) {
        if (pieces.back().node != kDropped) pieces.back().points.push_back(points[i]);
        continue;
      }
      const Point crossing =
          sides.Side(i - 1) == 0 ? points[i - 1] : sides.CrossingAt(points, i - 1, i);
      if (sides.Side(i - 1) != 0 && pieces.back().node != kDropped) {
        pieces.back().points.push_back(crossing);
      }
      pieces.push_back({destination(side), {}});
      if (pieces.back().node != kDropped) pieces.back().points = {crossing, points[i]};
      current = side;
    }
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
      if (piece->node != kDropped) stack.push_back(std::move(*piece));
    }
  }
  JoinPieces(out);
}

void Bsp2D::ClipPolyline(const std::vector<Point2>& polyline,
                         std::vector<std::vector<Point2>>& out) const {
  ClipPolylinePoints(polyline, out);
}

void Bsp2D::ClipPolylineXZ(const std::vector<Point3>& polyline,
                           std::vector<std::vector<Point3>>& out) const {
  ClipPolylinePoints(polyline, out);
}

bool ClipOutlinesByBsp2Ds(std::vector<std::vector<Point3>>& outlines,
                          const std::vector<const Bsp2D*>& trees) {
  for (auto& outline : outlines) {
    if (!outline.empty()) outline.push_back(outline.front());
  }
  std::vector<std::vector<Point3>> pieces;
  for (const Bsp2D* tree : trees) {
    if (tree == nullptr) continue;
    pieces.clear();
    for (const auto& outline : outlines) tree->ClipPolylineXZ(outline, pieces);
    std::swap(outlines, pieces);
  }
  if (outlines.size() != 1 || outlines[0].size() <= 2 ||
      !Point3::IsNear(outlines[0].front(), outlines[0].back(), 1e-5f)) {
    return false;
  }
  outlines[0].pop_back();
  return true;
}

}  // namespace caldrix
