#include "mesh/plangeometry.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/resample.h"
#include "foundation/polylines/reversepoints.h"
#include "mesh/meshbuilder.h"
#include "mesh/polygontessellator.h"

namespace caldrix {

namespace {

constexpr float kPlanSimplifyDistance = 0.005f;
constexpr float kNoChordLimit = 9999999.0f;
// The dash pattern's scale per style: the texture repeats once per this many line widths.
constexpr float kDashFactors[6] = {1.0f, 1.0f, 0.5f, 0.1f, 0.1f, 0.1f};
constexpr float kDegrees = kPiF / 180.0f;
// Bends up to this angle need no join.
constexpr float kJoinAngle = 10.0f * kDegrees;
// A mitre sharper than this would shoot far out: it is cut off at four widths instead.
constexpr float kHairpinAngle = 165.75f * kDegrees;

// Builds one wide-line strip into `out`.
class WideLineWriter {
 public:
  WideLineWriter(float width, float dash, int corner, std::vector<WideLineVertex>& out)
      : half_(width / 2), spike_(width * 4), dash_(dash), corner_(corner), out_(out) {
    // Rounded joins take smaller steps on wider lines, where facets would show.
    step_ = (width > 4 ? 10.0f : width > 2 ? 20.0f : width > 1 ? 25.0f : 30.0f) * kDegrees;
  }

  // `points` give the directions and lengths; `at` the positions the band is built around
  // (the points themselves, or shifted to one side of them).
  void AddOutline(const std::vector<Point3>& points, const std::vector<Point3>& at, bool closed,
                  bool linked) {
    const size_t n = points.size();
    const size_t s = closed ? n - 1 : 0;
    Point3 d0 = (closed ? points[0] : points[1]) - points[s];
    d0.y = 0.0f;
    float dist = d0.Normalize();
    const Point3 left = Left(at[s], d0);
    // A degenerate link from the previous outline.
    if (linked) out_.push_back({left.x, left.y, left.z, 0.0f, 0.5f});
    const size_t first = out_.size();
    Push(left, Right(at[s], d0), 0.5f);

    const size_t last = closed ? n : n - 1;
    for (size_t v = closed ? 0 : 1; v < last; ++v) {
      const Point3& p = at[v];
      Point3 step = points[(v + 1) % n] - points[v];
      step.y = 0.0f;
      Point3 d1 = step;
      d1.Normalize();
      const float turn = std::acos(std::clamp(Dot(d0, d1), -1.0f, 1.0f));
      const float along = dist * dash_ + 0.5f;
      Push(Left(p, d0), Right(p, d0), along);
      dist += std::sqrt(Dot(step, step));
      if (turn > kJoinAngle) AddJoin(p, d0, d1, turn, along);
      d0 = d1;
    }
    if (closed) {
      // The strip ends exactly where it began.
      const size_t count = out_.size();
      SetPosition(out_[count - 2], out_[first]);
      SetPosition(out_[count - 1], out_[first + 1]);
    } else {
      Point3 d = points[n - 1] - points[n - 2];
      d.y = 0.0f;
      d.Normalize();
      Push(Left(at[n - 1], d), Right(at[n - 1], d), dist * dash_ + 0.5f);
    }
  }

 private:
  Point3 Across(const Point3& d) const { return Point3{-d.z, d.y, d.x} * half_; }
  Point3 Left(const Point3& p, const Point3& d) const { return p - Across(d); }
  Point3 Right(const Point3& p, const Point3& d) const { return p + Across(d); }

  void Push(const Point3& left, const Point3& right, float along) {
    out_.push_back({left.x, left.y, left.z, 0.0f, along});
    out_.push_back({right.x, right.y, right.z, 1.0f, along});
  }

  static void SetPosition(WideLineVertex& to, const WideLineVertex& from) {
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
  }

  // The point turned about the vertical axis through `centre`.
  static Point3 TurnAbout(const Point3& point, const Point3& centre, float angle) {
    Matrix turn;
    turn.RotateY(angle);
    Point3 offset = point - centre;
    turn.TransformNormal(offset, false);
    return centre + offset;
  }

  void AddJoin(const Point3& p, const Point3& d0, const Point3& d1, float turn, float along) {
    const Point3 l0 = Left(p, d0), r0 = Right(p, d0);
    const Point3 l1 = Left(p, d1), r1 = Right(p, d1);
    // Positive: the right edge is on the outside of the bend.
    const bool rightOuter = d1.x * d0.z - d1.z * d0.x > 0.0f;
    if (corner_ == 0) {
      const int n = std::clamp(static_cast<int>(turn / step_), 2, 10);
      const float a = turn / n;
      if (rightOuter) {
        Push(l1, r0, along);
        for (int i = 1; i < n; ++i) Push(l1, TurnAbout(r0, p, i * a), along);
      } else {
        Push(l0, r1, along);
        for (int i = 1; i < n; ++i) Push(TurnAbout(l0, p, -i * a), r1, along);
      }
    } else if (corner_ == 1) {
      const float m = std::tan(turn / 2) * half_;
      if (rightOuter) {
        if (turn > kHairpinAngle) {
          Push(l0, r0 + d0 * spike_, along);
          Push(l0, r1 - d1 * spike_, along);
        } else {
          Push(l0, r0 + d0 * m, along);
        }
      } else {
        if (turn > kHairpinAngle) {
          Push(l0 + d0 * spike_, r0, along);
          Push(l1 - d1 * spike_, r0, along);
        } else {
          Push(l0 + d0 * m, r0, along);
        }
      }
    }
    Push(l1, r1, along);
  }

  float half_;
  float spike_;
  float dash_;
  int corner_;
  float step_ = 0.0f;
  std::vector<WideLineVertex>& out_;
};

// The points moved sideways by `shift` (positive: towards the right edge of the band) along
// the bisector of the segments meeting at each point, so that the band's edge follows the
// outline; the divisor is kept from falling under 0.25 so sharp corners do not shoot away.
std::vector<Point3> ShiftSideways(const std::vector<Point3>& points, bool closed, float shift) {
  const size_t n = points.size();
  auto direction = [&](size_t i) {
    // The last point of an open line carries its previous segment's direction.
    if (!closed && i + 1 >= n) i = n - 2;
    Point3 d = points[(i + 1) % n] - points[i];
    d.y = 0.0f;
    d.Normalize();
    return d;
  };
  std::vector<Point3> out(points);
  for (size_t i = 0; i < n; ++i) {
    const size_t previous = i > 0 ? i - 1 : (closed ? n - 1 : 0);
    const Point3 di = direction(i);
    Point3 b = di + direction(previous);
    b.Normalize();
    const float c = std::max(Dot(di, b), 0.25f);
    out[i].x += -b.z * shift / c;
    out[i].z += b.x * shift / c;
  }
  return out;
}

bool IsFinite(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

PlanShapeGeometry BuildPlanShapeGeom(const std::vector<Point3>& outline, const Matrix& uvMatrix,
                                     float height) {
  PlanShapeGeometry geometry;
  if (outline.size() < 3) return geometry;
  std::vector<Point3> points = outline;
  if (height == kKeepHeight) {
    height = points[0].y;
    for (const Point3& p : points) height = std::max(height, p.y);
  }
  for (Point3& p : points) p.y = height;
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  if (!(plane.b > 0.0f)) ReversePoints(points);
  SimplifyPolyline(points, true, nullptr, kPlanSimplifyDistance, kNoChordLimit);

  PolygonTessellator tessellator;
  if (!tessellator.Tessellate(&points, 1) || tessellator.vertices.empty()) return geometry;
  const float(&m)[4][4] = uvMatrix.m;
  geometry.vertices.reserve(tessellator.vertices.size());
  for (const Point3& p : tessellator.vertices) {
    geometry.vertices.push_back({p.x, p.y, p.z,
                                 p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                                 p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1]});
  }
  geometry.indices.assign(tessellator.indices.begin(), tessellator.indices.end());
  return geometry;
}

PlanShapeGeometry BuildPlanShapeGeomFromMesh(const MeshList& meshes, float height) {
  PlanShapeGeometry geometry;
  MeshBuilder builder(true);
  builder.AddMeshes(meshes, nullptr);
  builder.Finish();
  const std::vector<MeshVertex>& vertices = builder.ActiveList();
  if (vertices.empty() || builder.indices.empty()) return geometry;
  geometry.vertices.reserve(vertices.size());
  for (const MeshVertex& v : vertices) {
    const float y = height == kKeepHeight ? v.position.y : height;
    geometry.vertices.push_back({v.position.x, y, v.position.z, v.u, v.v});
  }
  geometry.indices.assign(builder.indices.begin(), builder.indices.end());
  return geometry;
}

WideLineGeometry BuildWideLineGeom(const LineStyle& style,
                                   const std::vector<std::vector<Point3>>& outlines, bool closed,
                                   float height, float yOffset) {
  WideLineGeometry geometry;
  if (style.style <= 0 || style.style > 5 || outlines.empty() || !(style.width >= 1e-5f)) {
    return geometry;
  }
  std::vector<WideLineVertex>& out = geometry.vertices;
  WideLineWriter writer(style.width, kDashFactors[style.style] / style.width, style.corner, out);
  for (size_t o = 0; o < outlines.size(); ++o) {
    std::vector<Point3> source;
    source.reserve(outlines[o].size());
    for (const Point3& p : outlines[o])
      if (IsFinite(p)) source.push_back(p);
    std::vector<Point3*> distinct;
    CollectDistinctPointsXZ(source, distinct, closed);
    std::vector<Point3> points;
    points.reserve(distinct.size());
    for (const Point3* p : distinct) {
      points.push_back({p->x, (height == kKeepHeight ? p->y : height) + yOffset, p->z});
    }
    if (points.size() >= 2) {
      SimplifyPolyline(points, closed, nullptr, kPlanSimplifyDistance, kNoChordLimit);
      if (points.size() >= 2) {
        if (style.offset == 0) {
          writer.AddOutline(points, points, closed, o > 0);
        } else {
          const float side = style.offset == 1 ? -1.0f : 1.0f;
          writer.AddOutline(points, ShiftSideways(points, closed, side * style.width / 2), closed,
                            o > 0);
        }
      }
    }
    // A degenerate link on to the next outline.
    if (o + 1 < outlines.size() && !out.empty()) out.push_back(out.back());
  }
  if (out.size() < 4) out.clear();
  return geometry;
}

}  // namespace caldrix
