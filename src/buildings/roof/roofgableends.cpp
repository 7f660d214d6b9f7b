/*
 * Adds small solids at outline corners where an eave edge meets a gable edge, and looks up the
 * base and apex of a single outline edge. BuildGableEnds walks the corners, finds on which side
 * the gable lies and hands the corner to the wedge or the box, depending on the style. Both lay
 * out numbered points from the mitred eave corner and pass rows of a face table to AddReturnFace,
 * which writes the triangles. GetEdgeInfo reads faces_, so the roof's faces must be built before
 * it is called.
 */
#include <cmath>

#include "buildings/roof/roofbuilder.h"
#include "foundation/math/triangles.h"
#include "mesh/meshbuilder.h"

// The small closed returns under the eave where a gable wall meets an eave, and the anchor
// record of every outline edge.

namespace caldrix {

namespace {

// BuildGableEnds compares pitches with this exact value, without a tolerance, so an edge a hair
// off vertical is no gable.
constexpr float kGable = 1.5707964f;
const double kTan20 = std::tan(0.3490658503988659);

DPoint3 Up(double h) { return {0.0, h, 0.0}; }

struct ReturnPlane {
  DPoint3 n;
  double d = 0.0;
};

ReturnPlane PlaneThrough(const DPoint3& a, const DPoint3& b, const DPoint3& c) {
  ReturnPlane plane;
  plane.n = Cross(b - a, c - a);
  plane.n.Normalize();
  plane.d = -Dot(plane.n, a);
  return plane;
}

// Where the segment a-b meets the plane, when it does between its ends.
bool MeetSegment(const ReturnPlane& plane, const DPoint3& a, const DPoint3& b, double& t) {
  // Distances to the plane, signed by side: da = 2 and db = -1 give t = 2/3. Equal distances mean
  // a parallel segment, and t is then left unwritten.
  const double da = Dot(plane.n, a) + plane.d;
  const double db = Dot(plane.n, b) + plane.d;
  if (da == db) return false;
  t = da / (da - db);
  return t >= 0.0 && t <= 1.0;
}

void AddReturnFace(MeshBuilder* builder, const int face[4], const DPoint3* p) {
  if (!builder) return;
  const int a = face[0], b = face[1], c = face[2], d = face[3];
  DPoint3 normal = Cross(p[c] - p[a], p[a] - p[b]);
  normal.Normalize();
  // No usable normal means the first three corners span no area; the whole face is dropped, which
  // lets callers collapse points to omit a face.
  if (Dot(normal, normal) <= 1e-4) return;
  const Point3 n = ToPoint3(normal);
  Matrix uvMap;
  uvMap.SetOrthoViewAlong(ToPoint3(p[a]), ToPoint3(p[b]), n, 0.027777778f);
  auto triangle = [&](int i, int j, int k) {
    // The test runs after narrowing to float, because rounding can flatten a thin triangle.
    const Point3 pi = ToPoint3(p[i]), pj = ToPoint3(p[j]), pk = ToPoint3(p[k]);
    if (IsTriangleNonDegenerate(pi, pj, pk)) builder->AddTriangleUV(pi, pj, pk, n, uvMap);
  };
  triangle(a, b, c);
  if (c != d) triangle(a, c, d);
}

}  // namespace

void RoofBuilder::BuildGableEnds() {
  const size_t n = outline_.size();
  const float eave = static_cast<float>(minLowerPitch_);
  auto isEave = [&](size_t e) { return lowerPitch_[e] == eave && upperPitch_[e] == eave; };
  auto isGable = [&](size_t e) { return lowerPitch_[e] == kGable && upperPitch_[e] == kGable; };
  for (size_t i = 0; i < n; ++i) {
    const size_t p = (i + n - 1) % n;
    const Point2& c = outline_[i];
    const Point2& before = outline_[p];
    const Point2& after = outline_[(i + 1) % n];
    const DPoint2 d1 = Unit(DPoint2{static_cast<double>(c.x) - before.x,
                                    static_cast<double>(c.y) - before.y});
    const DPoint2 d2 = Unit(DPoint2{static_cast<double>(after.x) - c.x,
                                    static_cast<double>(after.y) - c.y});
    const double length = std::hypot(static_cast<double>(after.x) - c.x,
                                     static_cast<double>(after.y) - c.y);
    int side = -1;
    // Side 1 has the gable after the corner, so the return runs forward along d2; side 0 has it
    // before, so the return runs back along d1.
    if (isEave(p) && isGable(i)) {
      side = 1;
    } else if (isGable(p) && isEave(i)) {
      side = 0;
    }
    if (side < 0 || length <= gableEndLength_) continue;
    if (gableEndStyle_ == 0) BuildReturnWedge(static_cast<int>(i), d1, d2, side);
    if (gableEndStyle_ == 1) BuildReturnBox(static_cast<int>(i), d1, d2, side);
  }
}

namespace {

// The outer corner of the eave at the bottom of the fascia.
DPoint3 EaveCorner(const Point2& c, const DPoint2& d1, const DPoint2& d2, double overhang,
                   double height) {
  // Mitre: s stretches the bisector so that both edges move out by exactly the overhang. At a
  // right angle the dot product is 0.707 and s is 1.414.
  const DPoint2 m = Unit(DPoint2{-(d1.y + d2.y), d1.x + d2.x});
  const double s = 1.0 / Dot(m, DPoint2{-d1.y, d1.x});
  return {c.x + m.x * s * overhang, height, c.y + m.y * s * overhang};
}

DPoint3 Flat(const DPoint2& v) { return {v.x, 0.0, v.y}; }

}  // namespace

void RoofBuilder::BuildReturnWedge(int corner, const DPoint2& d1, const DPoint2& d2, int side) {
  // Rows index p, and a repeated last index marks a triangle. The second set reverses the winding,
  // because changing sides mirrors the solid and would turn its normals inwards.
  static constexpr int kFaces[2][4][4] = {
      {{1, 2, 5, 4}, {0, 1, 4, 3}, {1, 0, 2, 2}, {3, 4, 5, 5}},
      {{1, 4, 5, 2}, {1, 0, 3, 4}, {0, 1, 2, 2}, {4, 3, 5, 5}}};
  const double w = overhang_ - 0.05;
  const double length = gableEndLength_;
  DPoint3 p[6];
  p[0] = EaveCorner(outline_[corner], d1, d2, overhang_, EaveHeight() - lowerDrop_);
  DPoint3 u;
  if (side == 0) {
    p[1] = p[0] - Flat(d1) * length;
    u = Flat(d2) * w;
  } else {
    p[1] = p[0] + Flat(d2) * length;
    u = Flat(d1) * -w;
  }
  p[2] = p[1] + Up(std::tan(minLowerPitch_) * length);
  p[3] = p[0] + u;
  p[4] = p[1] + u;
  p[5] = p[2] + u;
  for (const auto& face : kFaces[side]) AddReturnFace(fascia_, face, p);
}

void RoofBuilder::BuildReturnBox(int corner, const DPoint2& d1, const DPoint2& d2, int side) {
  // The triangle 12-13-15 is listed in both windings, so it has a face on either side.
  static constexpr int kFaces[2][8][4] = {
      {{2, 1, 5, 6}, {0, 1, 2, 3}, {1, 0, 4, 5}, {3, 2, 6, 7}, {13, 12, 15, 15}, {12, 13, 15, 15},
       {6, 5, 11, 11}, {5, 4, 8, 9}},
      {{1, 2, 6, 5}, {1, 0, 3, 2}, {0, 1, 5, 4}, {2, 3, 7, 6}, {12, 13, 15, 15}, {13, 12, 15, 15},
       {5, 6, 11, 11}, {4, 5, 9, 8}}};
  const double w = overhang_ - 0.05;
  const double length = gableEndLength_;
  const DPoint3 e = side == 0 ? Flat(d1) * -1.0 : Flat(d2);
  const DPoint3 u = side == 0 ? Flat(d2) * w : Flat(d1) * -w;
  const double t = thickness_;
  // Level run of the eave slope per unit of rise, so the pitch must not be zero. At 45 degrees it
  // is 1, which puts p[4] t along and t up from p[0].
  const double k = 1.0 / std::tan(minLowerPitch_);
  const double r = kTan20 * overhang_;
  DPoint3 p[16];
  p[0] = EaveCorner(outline_[corner], d1, d2, overhang_, EaveHeight() - lowerDrop_);
  p[1] = p[0] + e * length;
  p[2] = p[1] + u;
  p[3] = p[0] + u;
  p[4] = p[0] + e * (t * k) + Up(t);
  p[5] = p[1] + Up(t);
  p[6] = p[5] + u;
  p[7] = p[4] + u;
  p[8] = p[7] + e * (r * k) + Up(r);
  p[9] = {p[6].x, p[8].y, p[6].z};
  const ReturnPlane endPlane = PlaneThrough(p[0], p[4], p[7]);
  // A line from p[5] back towards the corner, climbing at 20 degrees. With a 45 degree pitch,
  // length 10 and thickness 1 it meets endPlane at s = 0.66; once t * k exceeds the length it
  // misses, and nothing has been emitted yet.
  p[10] = p[5] - e * length + Up(kTan20 * length);
  double s = 0.0;
  // The top's inner edge must rise into the return's end; otherwise there is no return here.
  if (!MeetSegment(endPlane, p[5], p[10], s)) return;
  p[11] = p[6] + (p[10] - p[5]) * s;
  const ReturnPlane planeB = PlaneThrough(p[4], p[5], p[9]);
  const ReturnPlane planeC = PlaneThrough(p[5], p[6], p[11]);
  // Trims the two sloping tops against each other. Without a crossing the point falls back to
  // p[8], and AddReturnFace skips the emptied triangle.
  p[9] = MeetSegment(planeC, p[8], p[9], s) ? p[8] + (p[9] - p[8]) * s : p[8];
  p[11] = MeetSegment(planeB, p[11], p[6], s) ? p[11] + (p[6] - p[11]) * s : p[8];
  // The eave wall: a vertical plane through the corner, square to the eave edge.
  const DPoint2 eaveDir = side == 0 ? d2 : d1;
  ReturnPlane wall;
  // The normal is level and at right angles to eaveDir, so the plane contains the eave edge's
  // direction.
  wall.n = {eaveDir.y, 0.0, -eaveDir.x};
  const Point2& c = outline_[corner];
  wall.d = -(wall.n.x * c.x + wall.n.z * c.y);
  p[12] = p[7];
  bool met = MeetSegment(wall, p[6], p[7], s);
  if (met) {
    p[13] = p[6] + (p[7] - p[6]) * s;
    met = MeetSegment(endPlane, p[13], p[13] + Up(9999999.0), s);
    if (met) p[15] = p[13] + Up(9999999.0 * s);
  }
  // Collapsing the three points gives the wall triangle no area, so AddReturnFace drops it.
  if (!met) p[13] = p[15] = p[12];
  // Row order matters: the last two rows are the sloping tops and go to the roof surface.
  for (int f = 0; f < 8; ++f) AddReturnFace(f < 6 ? fascia_ : roofSurface_, kFaces[side][f], p);
}

void RoofBuilder::GetEdgeInfo(int edge, RoofEdgeInfo& info) const {
  for (const RoofFace& face : faces_) {
    if (face.edge != edge) continue;
    const std::vector<DPoint3>& pts = face.points;
    const size_t n = pts.size();
    bool found = false;
    if (face.isWall) {
      for (size_t k = 0; k < n; ++k) {
        const DPoint3& prev = pts[(k + n - 1) % n];
        const DPoint3& next = pts[(k + 1) % n];
        // Picks the corner whose neighbours are level with each other, as at the tip of a
        // triangular gable; an upright rectangle has none and falls through to the search below.
        if (std::fabs(prev.y - next.y) >= 1e-5) continue;
        const float raise = static_cast<float>(lowerDrop_ - upperDrop_);
        info.a = ToPoint3(prev);
        info.apex = ToPoint3(pts[k]);
        info.b = ToPoint3(next);
        info.a.y += raise;
        info.apex.y += raise;
        info.b.y += raise;
        info.id = edgeIds_[edge];
        found = true;
      }
    }
    if (found) continue;
    for (size_t k = 0; k < n; ++k) {
      const DPoint3& a = pts[k];
      const DPoint3& b = pts[(k + 1) % n];
      // Only level edges at height zero count. A later match overwrites an earlier one, and
      // without a match info keeps the caller's values.
      if (std::fabs(a.y - b.y) >= 1e-5 || std::fabs(a.y) >= 1e-5) continue;
      info.a = ToPoint3(a);
      info.b = ToPoint3(b);
      const DPoint3 mid = (a + b) * 0.5;
      const DPoint3 ab = b - a;
      // The height at which slopes of the eave pitch, rising from both ends, would meet: an edge
      // of 8 at 45 degrees puts the apex 4 above its middle.
      info.apex = ToPoint3(mid + Up(std::tan(minLowerPitch_) * std::sqrt(Dot(ab, ab)) / 2.0));
      info.id = edgeIds_[edge];
    }
  }
}

}  // namespace caldrix
