#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "buildings/roof/roofbuilder.h"
#include "foundation/math/lines.h"
#include "foundation/math/rays.h"
#include "foundation/math/triangles.h"
#include "mesh/csgsolid.h"
#include "mesh/weld.h"

// Cutting the wavefront's levels into planar faces, the strips that carry slopes across gable
// lines, cutter clipping and welding.

namespace caldrix {

namespace {

DPoint3 At(const RoofVertex& v, double height) { return {v.x, height, v.y}; }

DPoint3 UnitOf(DPoint3 v) {
  v.Normalize();
  return v;
}

double Length3(const DPoint3& v) { return std::sqrt(Dot(v, v)); }

// The turn p → a against p → b runs the outline's way round (a convex corner seen from the
// roof side).
bool IsConvexTurn(const DPoint3& p, const DPoint3& a, const DPoint3& b) {
  DPoint3 u = a - p, v = b - p;
  if (u.Normalize() <= 1e-5 || v.Normalize() <= 1e-5) return false;
  return u.z * v.x - u.x * v.z > 1e-5 && Dot(u, v) <= 0.9999999;
}

DBox3 BoxOf(const std::vector<DPoint3>& points) {
  DBox3 box;
  for (const DPoint3& p : points) box.AddPoint(p);
  return box;
}

bool BoxesOverlap(const DBox3& a, const DBox3& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY &&
         a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

// Drops repeated and collinear points; a face without area loses all of them.
void CleanFace(RoofFace& face) {
  std::vector<DPoint3>& pts = face.points;
  for (size_t i = 0; i < pts.size() && pts.size() > 1;) {
    if (DPoint3::NearlyEquals(pts[i], pts[(i + 1) % pts.size()], 1e-5)) {
      pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (size_t i = 0; i < pts.size() && pts.size() >= 3;) {
    const DPoint3& prev = pts[(i + pts.size() - 1) % pts.size()];
    const DPoint3& next = pts[(i + 1) % pts.size()];
    if (DistanceToLineSquaredDouble(pts[i], prev, next) < 1e-10) {
      pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  if (pts.size() >= 3) {
    DPlane plane;
    ComputePolygonDPlane(plane, pts.data(), static_cast<int>(pts.size()), sizeof(DPoint3));
    // The plane's normal is unit length unless the polygon has (almost) no area.
    DPoint3 sum;
    for (size_t i = 0; i < pts.size(); ++i) {
      const DPoint3& a = pts[i];
      const DPoint3& b = pts[(i + 1) % pts.size()];
      sum = sum + DPoint3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                          (a.x - b.x) * (a.y + b.y)};
    }
    if (Dot(sum, sum) < 1e-10) pts.clear();
  }
  face.offsets.assign(pts.size(), DPoint3{});
}

// Corners closer than this are one corner once the faces are built.
constexpr double kWeldTolerance = 0.01;
// The reach of the second mending pass over edges that still have no neighbour. Welding moves
// a corner and both ends of an edge by up to the weld tolerance each, so a corner that lay on
// the edge before the weld (a split event a hair's height above the level below it) can end
// up nearly three times that far from it.
constexpr double kCrackReach = 3.0 * kWeldTolerance;

bool HasPoint(const std::vector<DPoint3>& points, const DPoint3& p) {
  return std::find(points.begin(), points.end(), p) != points.end();
}

// Takes out the spikes a face got where a band thinner than the weld tolerance had its own
// upper corners inserted into its lower edge: a corner whose two neighbours are one point goes,
// with one of the neighbours, until none is left; a face folded flat loses all its corners.
void RemoveSpikes(RoofFace& face) {
  std::vector<DPoint3>& pts = face.points;
  for (size_t i = 0; pts.size() >= 3 && i < pts.size();) {
    const size_t n = pts.size();
    const size_t prev = (i + n - 1) % n;
    const size_t next = (i + 1) % n;
    if (!(pts[prev] == pts[next])) {
      ++i;
      continue;
    }
    // Erase the later index first so that the earlier one stays valid.
    pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(std::max(i, next)));
    pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(std::min(i, next)));
    i = 0;
  }
  if (pts.size() < 3) pts.clear();
  face.offsets.assign(pts.size(), DPoint3{});
}

// Directed face edges by their exact (welded) ends.
using EdgeKey = std::array<double, 6>;
EdgeKey KeyOf(const DPoint3& a, const DPoint3& b) { return {a.x, a.y, a.z, b.x, b.y, b.z}; }
struct EdgeKeyHash {
  size_t operator()(const EdgeKey& key) const {
    size_t h = 0;
    for (double v : key) h = h * 1000003u ^ std::hash<double>()(v);
    return h;
  }
};
using EdgeSet = std::unordered_set<EdgeKey, EdgeKeyHash>;

// Inserts p, a corner of `owner`, into every edge of the face that passes within `reach` of
// it, strictly inside. An edge whose two ends are corners of the owner too is an edge the two
// faces share (a sliver's base under its own apex): it stays as it is; so does an edge that
// `paired` (when given) holds the other way round.
void InsertPointOnEdge(RoofFace& face, const DPoint3& p, const std::vector<DPoint3>& owner,
                       double reach, const EdgeSet* paired) {
  std::vector<DPoint3>& pts = face.points;
  for (size_t k = 0; k < pts.size(); ++k) {
    const DPoint3 a = pts[k];
    const DPoint3 b = pts[(k + 1) % pts.size()];
    if (HasPoint(owner, a) && HasPoint(owner, b)) continue;
    if (paired && paired->count(KeyOf(b, a))) continue;
    const DPoint3 ab = b - a;
    const double length2 = Dot(ab, ab);
    if (length2 < 1e-20) continue;
    const double t = Dot(p - a, ab) / length2;
    if (t <= 1e-5 || t >= 0.99999) continue;
    const DPoint3 d = p - (a + ab * t);
    if (Dot(d, d) >= reach * reach) continue;
    pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(k) + 1, p);
    ++k;
  }
  face.offsets.assign(pts.size(), DPoint3{});
}

}  // namespace

int RoofBuilder::FindOrAddPlane(int edge, const DPlane& plane, bool isWall) {
  for (size_t i = 0; i < planes_.size(); ++i) {
    if (planes_[i].plane.NearlyEquals(plane, 0.01)) return static_cast<int>(i);
  }
  RoofPlane record;
  record.plane = plane;
  const size_t n = outline_.size();
  const Point2& from = outline_[(static_cast<size_t>(edge) + 1) % n];
  const Point2& to = outline_[static_cast<size_t>(edge) % n];
  // Wall textures start where the walls below start, so that their courses line up.
  const float height = isWall ? static_cast<float>(-wallHeight_ - lowerDrop_) : 0.0f;
  record.uvMap.SetOrthoViewAlong(
      {from.x, height, from.y}, {to.x, height, to.y},
      {static_cast<float>(plane.a), static_cast<float>(plane.b), static_cast<float>(plane.c)},
      0.027777778f);
  planes_.push_back(record);
  return static_cast<int>(planes_.size() - 1);
}

void RoofBuilder::AddFace(RoofFace face) {
  if (!cutters_ || cutters_->empty()) {
    faces_.push_back(std::move(face));
    return;
  }
  const DBox3 box = BoxOf(face.points);
  std::vector<std::vector<DPoint3>> pieces{face.points};
  bool clipped = false;
  for (RoofCutter& cutter : *cutters_) {
    if (!cutter.solid || !BoxesOverlap(box, cutter.box)) continue;
    cutter.fresh = 0;
    CsgSolid csg;
    csg.SetSecondOperand({cutter.solid});
    csg.ListA().AddPointLists(pieces);
    csg.Run(CsgOperation::CsgClip);
    pieces.clear();
    csg.ListA().ToPointLists(pieces);
    clipped = true;
  }
  if (!clipped) {
    faces_.push_back(std::move(face));
    return;
  }
  for (std::vector<DPoint3>& piece : pieces) {
    if (piece.size() < 3) continue;
    RoofFace part;
    part.points = std::move(piece);
    part.offsets.assign(part.points.size(), DPoint3{});
    part.edge = face.edge;
    part.plane = face.plane;
    part.isWall = face.isWall;
    faces_.push_back(std::move(part));
  }
}

void RoofBuilder::CollectVerticalOverlaps(const RoofLevel& level, const DPoint2& a,
                                          const DPoint2& b, std::vector<Stretch>& out,
                                          int& calls) {
  if (overlapsExhausted_) return;
  if (++calls > 100) {
    // A pathological outline: the roof stands without further overlap strips.
    overlapsExhausted_ = true;
    failed_ = true;
    return;
  }
  const DPoint2 ab = b - a;
  for (const RoofRing& ring : level.rings) {
    const size_t n = ring.vertices.size();
    for (size_t i = 0; i < n; ++i) {
      const RoofVertex& v = ring.vertices[i];
      const RoofVertex& w = ring.vertices[(i + 1) % n];
      if (std::fabs(v.speed) >= 1e-5) continue;
      const DPoint2 p{v.x, v.y}, q{w.x, w.y};
      const DPoint2 pq = q - p;
      if (std::fabs(pq.x) < 1e-5 && std::fabs(pq.y) < 1e-5) continue;
      const double length2 = Dot(pq, pq);
      const double ta = Dot(a - p, pq) / length2, tb = Dot(b - p, pq) / length2;
      const DPoint2 da = a - (p + pq * ta), db = b - (p + pq * tb);
      if (Dot(da, da) >= 1e-10 || Dot(db, db) >= 1e-10 || Dot(ab, pq) <= 0.0) continue;
      const double lo = std::max(ta, 0.0), hi = std::min(tb, 1.0);
      if (hi - lo < -1e-5 || lo > 1.00001 || hi < -1e-5) continue;
      const DPoint2 s0 = p + pq * lo, s1 = p + pq * hi;
      const DPoint2 gap = s1 - s0;
      if (Dot(gap, gap) < 1e-10) continue;
      out.push_back({s0, s1, v.edge});
      // The parts of a-b beyond this edge may lie on other vertical edges.
      if (ta < -1e-5) CollectVerticalOverlaps(level, a, s0, out, calls);
      if (tb > 1.00001) CollectVerticalOverlaps(level, s1, b, out, calls);
      return;
    }
  }
}

bool RoofBuilder::RayToSlopes(const DPoint3& from, const DPoint3& to, DPoint3& hit) const {
  const DPoint3 direction = UnitOf(to - from);
  DBox3 box;
  box.AddPoint(from);
  box.AddPoint(to);
  box.minX -= 1;
  box.minY -= 1;
  box.minZ -= 1;
  box.maxX += 1;
  box.maxY += 1;
  box.maxZ += 1;
  double best = 9999999.0;
  for (size_t k = 0; k + 1 < levels_.size(); k += 2) {
    const RoofLevel& lower = levels_[k];
    const RoofLevel& upper = levels_[k + 1];
    for (size_t r = 0; r < lower.rings.size() && r < upper.rings.size(); ++r) {
      const std::vector<RoofVertex>& lv = lower.rings[r].vertices;
      const std::vector<RoofVertex>& uv = upper.rings[r].vertices;
      const size_t n = std::min(lv.size(), uv.size());
      for (size_t i = 0; i < n; ++i) {
        if (std::fabs(lv[i].speed) < 1e-5) continue;
        const size_t j = (i + 1) % n;
        const DPoint3 q[4] = {At(lv[i], lower.height), At(lv[j], lower.height),
                              At(uv[j], upper.height), At(uv[i], upper.height)};
        for (int t = 0; t < 2; ++t) {
          DPoint3 at;
          if (!IntersectRayTriangleDouble(from, direction, 9999999.0, &box, q[0], q[1 + t],
                                          q[2 + t], &at, 1e-5)) {
            continue;
          }
          const double distance = Length3(at - from);
          if (distance < best) {
            best = distance;
            hit = at;
          }
        }
      }
    }
  }
  return best < 9999999.0;
}

void RoofBuilder::AddStrip(const DPoint3& a, const DPoint3& b, const DPoint3& dirA,
                           const DPoint3& dirB, const DPlane& plane, int planeIndex, int edge,
                           double distance) {
  if (distance < 1e-5 || DPoint3::NearlyEquals(a, b, 1e-5)) return;
  RoofStrip strip;
  strip.start = a;
  strip.end = b;
  strip.startDir = dirA;
  strip.endDir = dirB;
  strip.plane = plane;
  strip.id = (static_cast<uint32_t>(edge) & 0xFFFFu) | (static_cast<uint32_t>(planeIndex) << 16);
  strip.distance = distance;
  strip.index = static_cast<int32_t>(strips_.size());
  strips_.push_back(strip);
}

void RoofBuilder::AddOverlapStrips(const RoofLevel& against, const DPoint3& a, const DPoint3& b,
                                   const DPoint3& dirA, const DPoint3& dirB, const DPlane& plane,
                                   int planeIndex, int edge) {
  std::vector<Stretch> stretches;
  int calls = 0;
  CollectVerticalOverlaps(against, {a.x, a.z}, {b.x, b.z}, stretches, calls);
  for (const Stretch& s : stretches) {
    const double reach = (edgeFlags_[s.edge] & kFullRake) ? overhang_ : 0.5;
    AddStrip({s.a.x, a.y, s.a.y}, {s.b.x, b.y, s.b.y}, dirA, dirB, plane, planeIndex, edge, reach);
  }
}

void RoofBuilder::AddRakeStrips(int pair, const RoofLevel& lower, const RoofRing& ring, int i,
                                const DPoint3 q[4], const DPlane& plane, int planeIndex) {
  const std::vector<RoofVertex>& lv = ring.vertices;
  const int n = static_cast<int>(lv.size());
  const int j = (i + 1) % n;
  const int edge = lv[i].edge;
  const DPoint3 lift{0.0, 0.01, 0.0};
  // Past the third level pair a rake may run into a neighbouring slope: it stops there.
  auto aim = [&](const DPoint3& corner, DPoint3 dir, const DPoint3& along, double reach) {
    if (pair < 2) return dir;
    const DPoint3 p = corner + dir * reach;
    DPoint3 hit;
    if (RayToSlopes(p, p + UnitOf(along) * (2.0 * reach) - lift, hit)) {
      dir = UnitOf(hit + lift - corner);
    }
    return dir;
  };
  const bool topHasLength = !DPoint3::NearlyEquals(q[2], q[3], 1e-5);
  const RoofVertex& after = lv[(j + 1) % n];
  if (std::fabs(lv[j].speed) < 1e-5 && IsConvexTurn(q[1], At(after, lower.height), q[0])) {
    const double reach = (edgeFlags_[lv[j].edge] & kFullRake) ? overhang_ : 0.5;
    const DPoint3 dirTop = topHasLength ? UnitOf(q[2] - q[3]) : UnitOf(q[3] - q[0]);
    const DPoint3 dirBottom = aim(q[1], UnitOf(q[1] - q[0]), q[1] - q[2], reach);
    AddStrip(q[1], q[2], dirBottom, dirTop, plane, planeIndex, edge, reach);
  }
  const RoofVertex& before = lv[(i + n - 1) % n];
  if (std::fabs(before.speed) < 1e-5 && IsConvexTurn(q[0], q[1], At(before, lower.height))) {
    const double reach = (edgeFlags_[before.edge] & kFullRake) ? overhang_ : 0.5;
    const DPoint3 dirTop = topHasLength ? UnitOf(q[3] - q[2]) : UnitOf(q[2] - q[1]);
    const DPoint3 dirBottom = aim(q[0], UnitOf(q[0] - q[1]), q[0] - q[3], reach);
    AddStrip(q[0], q[3], dirBottom, dirTop, plane, planeIndex, edge, reach);
  }
}

void RoofBuilder::BuildPairFaces(int pair) {
  const RoofLevel& lower = levels_[2 * static_cast<size_t>(pair)];
  const RoofLevel& upper = levels_[2 * static_cast<size_t>(pair) + 1];
  const bool lastPair = 2 * static_cast<size_t>(pair) + 2 >= levels_.size();
  for (size_t r = 0; r < lower.rings.size() && r < upper.rings.size(); ++r) {
    const std::vector<RoofVertex>& lv = lower.rings[r].vertices;
    const std::vector<RoofVertex>& uv = upper.rings[r].vertices;
    const size_t n = std::min(lv.size(), uv.size());
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const DPoint3 q[4] = {At(lv[i], lower.height), At(lv[j], lower.height),
                            At(uv[j], upper.height), At(uv[i], upper.height)};
      const int edge = lv[i].edge;
      const bool isWall = std::fabs(lv[i].speed) < 1e-5;
      const bool pointed = DPoint3::NearlyEquals(q[2], q[3], 1e-5);
      DPlane plane;
      ComputePolygonDPlane(plane, q, 4, sizeof(DPoint3));
      if (plane.a * plane.a + plane.b * plane.b + plane.c * plane.c < 0.01) {
        DPoint3 normal;
        if (pointed) {
          ComputeTriangleNormalDouble(normal, q[0], q[1], q[2]);
        } else {
          ComputeTriangleNormalDouble(normal, q[1], q[2], q[3]);
        }
        if (Dot(normal, normal) < 0.01) continue;
        plane = {normal.x, normal.y, normal.z, -Dot(normal, q[1])};
      }
      const int planeIndex = FindOrAddPlane(edge, plane, isWall);
      if (!isWall) {
        if (pair > 1) {
          AddOverlapStrips(levels_[2 * static_cast<size_t>(pair) - 1], q[0], q[1],
                           UnitOf(q[0] - q[3]), UnitOf(q[1] - q[2]), plane, planeIndex, edge);
        }
        if (lastPair && !pointed) {
          AddOverlapStrips(upper, q[3], q[2], UnitOf(q[3] - q[0]), UnitOf(q[2] - q[1]), plane,
                           planeIndex, edge);
        }
        AddRakeStrips(pair, lower, lower.rings[r], static_cast<int>(i), q, plane, planeIndex);
      }
      RoofFace face;
      face.points.assign(q, q + (pointed ? 3 : 4));
      face.offsets.assign(face.points.size(), DPoint3{});
      face.edge = edge;
      face.plane = planeIndex;
      face.isWall = isWall;
      if (pair <= 1) {
        AddFace(std::move(face));
      } else {
        faces_.push_back(std::move(face));
      }
    }
  }
}

void RoofBuilder::BuildFaces() {
  if (levels_.size() < 2) return;
  for (size_t k = 0; 2 * k + 1 < levels_.size(); ++k) BuildPairFaces(static_cast<int>(k));
  AddStripFaces();
  WeldFaces();
}

void RoofBuilder::AddStripFaces() {
  StripChains chains;
  chains.Build(strips_);
  std::vector<SweptQuad> quads;
  chains.Sweep(quads);
  for (const SweptQuad& quad : quads) {
    RoofFace face;
    face.points.assign(quad.corners, quad.corners + 4);
    face.offsets.assign(4, DPoint3{});
    face.edge = static_cast<int32_t>(quad.id & 0xFFFFu);
    face.plane = static_cast<int32_t>(quad.id >> 16);
    faces_.push_back(std::move(face));
  }
}

void RoofBuilder::WeldFaces() {
  std::vector<DPoint3> points;
  std::vector<int32_t> indices;
  for (const RoofFace& face : faces_) {
    for (const DPoint3& p : face.points) {
      indices.push_back(static_cast<int32_t>(points.size()));
      points.push_back(p);
    }
  }
  if (!points.empty()) {
    bool welded = false;
    WeldVerticesDouble(points, welded, indices, kWeldTolerance);
    size_t next = 0;
    for (RoofFace& face : faces_) {
      for (DPoint3& p : face.points) p = points[indices[next++]];
    }
  }
  for (RoofFace& face : faces_) CleanFace(face);
  faces_.erase(std::remove_if(faces_.begin(), faces_.end(),
                              [](const RoofFace& f) { return f.points.size() < 3; }),
               faces_.end());
  // A corner of one face lying on another face's edge becomes a corner of that edge too, so
  // that the triangles of neighbouring faces meet without a crack.
  MendTJunctions(kWeldTolerance, false);
  RemoveFoldedFaces();
  // Where two events fell within the weld tolerance of each other, the weld can leave a corner
  // a little further off the edge it splits: the edges still without a neighbour look further.
  MendTJunctions(kCrackReach, true);
  RemoveFoldedFaces();
}

void RoofBuilder::RemoveFoldedFaces() {
  for (RoofFace& face : faces_) RemoveSpikes(face);
  faces_.erase(std::remove_if(faces_.begin(), faces_.end(),
                              [](const RoofFace& f) { return f.points.size() < 3; }),
               faces_.end());
}

void RoofBuilder::MendTJunctions(double reach, bool unpairedOnly) {
  // Only faces whose boxes (grown by more than the insertion distance) meet can touch; a grid
  // over the plan finds those pairs without trying every pair of faces.
  const size_t count = faces_.size();
  std::vector<DBox3> boxes;
  boxes.reserve(count);
  DBox3 all;
  for (const RoofFace& face : faces_) {
    DBox3 box = BoxOf(face.points);
    box.minX -= 2.0 * reach;
    box.minY -= 2.0 * reach;
    box.minZ -= 2.0 * reach;
    box.maxX += 2.0 * reach;
    box.maxY += 2.0 * reach;
    box.maxZ += 2.0 * reach;
    all.AddBox(box);
    boxes.push_back(box);
  }
  if (count == 0) return;
  // The faces whose edges may take corners: all of them, or those with an edge off the eaves
  // that no other face runs the other way (none on a sound roof, so the pass ends here).
  EdgeSet edges;
  std::vector<bool> open(count, !unpairedOnly);
  if (unpairedOnly) {
    for (const RoofFace& face : faces_) {
      for (size_t k = 0; k < face.points.size(); ++k)
        edges.insert(KeyOf(face.points[k], face.points[(k + 1) % face.points.size()]));
    }
    const double eave = EaveHeight();
    bool any = false;
    for (size_t g = 0; g < count; ++g) {
      const std::vector<DPoint3>& pts = faces_[g].points;
      for (size_t k = 0; k < pts.size() && !open[g]; ++k) {
        const DPoint3& a = pts[k];
        const DPoint3& b = pts[(k + 1) % pts.size()];
        const bool onEaves = std::fabs(a.y - eave) < 1e-6 && std::fabs(b.y - eave) < 1e-6;
        open[g] = !onEaves && !edges.count(KeyOf(b, a));
      }
      any = any || open[g];
    }
    if (!any) return;
  }
  const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(count))), 1, 512);
  const double cellX = std::max((all.maxX - all.minX) / side, 1e-6);
  const double cellZ = std::max((all.maxZ - all.minZ) / side, 1e-6);
  auto cellRange = [&](const DBox3& box, int& x0, int& x1, int& z0, int& z1) {
    x0 = std::clamp(static_cast<int>((box.minX - all.minX) / cellX), 0, side - 1);
    x1 = std::clamp(static_cast<int>((box.maxX - all.minX) / cellX), 0, side - 1);
    z0 = std::clamp(static_cast<int>((box.minZ - all.minZ) / cellZ), 0, side - 1);
    z1 = std::clamp(static_cast<int>((box.maxZ - all.minZ) / cellZ), 0, side - 1);
  };
  std::vector<std::vector<int32_t>> cells(static_cast<size_t>(side) * side);
  for (size_t g = 0; g < count; ++g) {
    if (faces_[g].isWall || !open[g]) continue;
    int x0, x1, z0, z1;
    cellRange(boxes[g], x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) cells[static_cast<size_t>(z) * side + x].push_back(g);
    }
  }
  std::vector<size_t> seen(count, count);
  std::vector<int32_t> near;
  for (size_t f = 0; f < count; ++f) {
    if (faces_[f].isWall) continue;
    near.clear();
    int x0, x1, z0, z1;
    cellRange(boxes[f], x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        for (int32_t g : cells[static_cast<size_t>(z) * side + x]) {
          if (seen[g] == f) continue;
          seen[g] = f;
          near.push_back(g);
        }
      }
    }
    // The same order as a scan over every face.
    std::sort(near.begin(), near.end());
    for (int32_t g : near) {
      if (static_cast<size_t>(g) == f || !BoxesOverlap(boxes[f], boxes[g])) continue;
      for (size_t k = 0; k < faces_[f].points.size(); ++k) {
        InsertPointOnEdge(faces_[g], faces_[f].points[k], faces_[f].points, reach,
                          unpairedOnly ? &edges : nullptr);
      }
    }
  }
}

int RoofBuilder::FindFaceAcrossEdge(int face, const DPoint3& a, const DPoint3& b) const {
  for (size_t f = 0; f < faces_.size(); ++f) {
    if (static_cast<int>(f) == face || faces_[f].isWall) continue;
    const std::vector<DPoint3>& pts = faces_[f].points;
    for (size_t k = 0; k < pts.size(); ++k) {
      if (DPoint3::NearlyEquals(pts[k], b, 1e-5) && DPoint3::NearlyEquals(pts[(k + 1) % pts.size()], a, 1e-5)) {
        return static_cast<int>(f);
      }
    }
  }
  return -1;
}

}  // namespace caldrix
