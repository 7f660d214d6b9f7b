// SnapEngine: alignment lines through the anchor (tangents, extensions, perpendiculars),
// their intersections, grid crossings on a line, and tangent arcs for a dragged arc point.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/curves/curvepoint.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "foundation/math/dpoint2.h"
#include "foundation/math/lines.h"
#include "foundation/polylines/polyline.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "view/snap/snapengine.h"
#include "view/snap/snapenvironment.h"

namespace caldrix {

namespace {

// A line point must lie this far (squared pixels) from the line's origin on the screen, so
// that the cursor resting on the anchor is not pulled onto a line.
constexpr double kLineDeadZone2 = 576.0;
// In design units: the farthest the anchor may be from an outline and still count as lying on it.
constexpr double kOnOutline = 0.01;
// Starting value of the nearest-crossing search; a crossing more than about 3162 units away is
// therefore not chosen.
constexpr double kFar2 = 9999999.0;

// `v` divided by its length; false when that length is 0.5 or less (a direction that short
// is too unsteady to align to).
bool Unit(DPoint3 v, DPoint3& out) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // The negated comparisons also turn away a length that is not a number.
  if (!(length > 1e-5) || !(length > 0.5)) return false;
  out = v * (1.0 / length);
  return true;
}

DPoint3 Ground(const DPoint3& v) { return {v.x, 0.0, v.z}; }

// Whether the outline's selection holds `id` (its part bits removed).
bool Selected(const Shape& shape, int32_t id) {
  // The mask clears the top three bits; the binary search relies on the selection being sorted in
  // ascending order.
  const int32_t point = static_cast<int32_t>(static_cast<uint32_t>(id) & 0x1FFFFFFFu);
  return std::binary_search(shape.selection.begin(), shape.selection.end(), point);
}

// Whether the curve leaves `point` straight on the side of `handle`: a corner does, an arc point
// does not, and other types do when the handle sits on the point itself.
bool StraightHandle(const CurvePoint& point, const Point3& handle) {
  if (point.type == CurvePoint::kCorner) return true;
  if (point.type == CurvePoint::kArc) return false;
  return Point3::IsNear(handle, point.position, 1e-5f);
}

}  // namespace

// Projects the cursor onto the ray, tests the point, crosses it with a line already in force and
// stores the outcome. The cheap mask and rank tests come first because many lines are offered per
// query.
void SnapEngine::AddLineCandidate(const DPoint3& origin, const DPoint3& direction, int kind,
                                  int subkind, const DPoint3& extra) {
  if ((kind & typeMask_) == 0) return;
  if (kind < bestKind_ || (kind == bestKind_ && subkind < bestSubkind_)) return;
  const int previousKind = bestKind_;
  double d2 = 0.0;
  // 576 is 24 pixels squared. An origin that cannot be projected does not block the line.
  if (ScreenDistance2({origin.x, cursor_.y, origin.z}, d2) && d2 < kLineDeadZone2) return;
  const double v = direction.x * direction.x + direction.z * direction.z;
  double t = 0.0;
  DPoint3 p = origin;
  if (v != 0.0) {
    // For a unit direction, t is the distance along the ray. Origin (0, 0), direction (1, 0) and
    // cursor (10, 3) give t = 10 and the point (10, 0); the opposite direction gives t = -10 and
    // is dropped below. A direction without ground length keeps t at 0 and is dropped too.
    t = ((cursor_.x - origin.x) * direction.x + (cursor_.z - origin.z) * direction.z) / v;
    p.x = origin.x + t * direction.x;
    p.z = origin.z + t * direction.z;
  }
  // Only points ahead of the origin along the direction.
  if (!(t > static_cast<double>(1.0f - 0.01f))) return;
  DPoint3 c{p.x, cursor_.y, p.z};
  if (!PassesScreen(c) || !Accepts(c, kind, subkind)) return;
  if (previousKind == kSnapTangent || previousKind == kSnapExtension ||
      previousKind == kSnapPerpendicular) {
    // A line is already in force: take the two lines' crossing, or nothing.
    DPoint2 onA;
    DPoint2 onB;
    // result_ lies on the earlier line, so with lineDirection_ it describes that line even after
    // the anchor has changed.
    const DPoint2 a0{result_.x, result_.z};
    const DPoint2 a1{result_.x + lineDirection_.x, result_.z + lineDirection_.z};
    const DPoint2 b0{origin.x, origin.z};
    const DPoint2 b1{origin.x + direction.x, origin.z + direction.z};
    if (IntersectLines2DDouble(a0, a1, b0, b1, onA, onB, nullptr, nullptr, false)) {
      c = {onA.x, cursor_.y, onA.y};
      // The crossing needs its own test: two nearly parallel lines can both pass close to the
      // cursor and still meet far away.
      if (!PassesScreen(c) || !Accepts(c, kind, subkind)) return;
    }
  }
  Take(c, kind, subkind);
  // Stored only now, because the crossing above reads the earlier line's direction.
  lineDirection_ = direction;
  ClearSource();
  // Must be set before the grid refinement, which takes this origin for this subkind.
  if (subkind == kSubPerpOrigin) lineOrigin_ = {origin.x, cursor_.y, origin.z};
  if (kind == kSnapPerpendicular) lineExtra_ = extra;
  if ((typeMask_ & kSnapGrid) != 0) RefineLineOnGrid();
}

// Crosses the line with two grid positions per axis, the rounded one and the next step up, and
// keeps the crossing nearest the result. With size 12, angle and depth 0, origin (0, 0) and result
// (20, 5), the rounded point is (24, 0) and the nearest crossing is (24, 6).
void SnapEngine::RefineLineOnGrid() {
  const Settings* settings = GetSnapEnvironment().GetSettings();
  if (!settings) return;
  const double size = settings->GridSize;
  const DPoint3 o = bestSubkind_ == kSubPerpOrigin ? lineOrigin_ : anchor_;
  const DPoint3 r = result_;
  DPoint3 g;
  if (!RoundToGrid(r, size, settings->GridAngle * kPiF / 180.0f,
                   GetSnapEnvironment().GridOriginDepth(), g)) {
    return;
  }
  const double dx = r.x - o.x;
  const double dz = r.z - o.z;
  bool found = false;
  double best2 = kFar2;
  DPoint2 best;
  auto consider = [&](double x, double z) {
    const double ex = x - r.x;
    const double ez = z - r.z;
    const double e2 = ex * ex + ez * ez;
    if (e2 < best2) {
      best2 = e2;
      best = {x, z};
      found = true;
    }
  };
  for (double x : {g.x, g.x + size}) {
    // A line with constant x meets no line of constant x; the test also prevents a division by
    // zero. The z loop does the same for the other axis.
    if (dx != 0.0) consider(x, o.z + (x - o.x) / dx * dz);
  }
  for (double z : {g.z, g.z + size}) {
    if (dz != 0.0) consider(o.x + (z - o.z) / dz * dx, z);
  }
  if (!found) return;
  const DPoint3 crossing{best.x, r.y, best.y};
  // If the crossing is too far from the cursor on the screen, the unrefined point on the line
  // stays.
  if (PassesScreen(crossing)) result_ = crossing;
}

// Finds the control point k whose span holds the anchor, then its neighbours m and n. An anchor
// inside a span takes its direction from that span; an anchor on k uses the handles or sides that
// meet there.
void SnapEngine::AddAnchorLines(const Shape& shape, bool own) {
  if ((typeMask_ & (kSnapTangent | kSnapExtension | kSnapPerpendicular)) == 0) return;
  if (bestKind_ > kSnapPerpendicular) return;
  const Polyline& outline = shape.outline;
  const size_t count = outline.points.size();
  if (count == 0 || outline.vertexInfo.size() != count) return;
  DPoint2 nearest;
  int segment = -1;
  const double distance =
      outline.FindNearestPoint2D(DPoint2{anchor_.x, anchor_.z}, &nearest, &segment);
  if (!(distance <= kOnOutline) || segment < 0 || static_cast<size_t>(segment) >= count) return;
  // The shape's slot in id position. It is or-ed into ids before each lookup, which changes
  // nothing when the bits are already there.
  const int32_t slotBits =
      static_cast<int32_t>(static_cast<uint32_t>(shape.shapeIndex) << SubObjectId::kShapeShift);
  int32_t k = outline.vertexInfo[static_cast<size_t>(segment)].sourceId;
  if (k == -1) return;
  // The dragged point does not align to itself.
  if (own && SubObjectId::ShapeIndex(k) == shape.shapeIndex && Selected(shape, k)) return;
  auto near = [&](const Point3& p) {
    return std::fabs(p.x - nearest.x) <= kOnOutline && std::fabs(p.z - nearest.y) <= kOnOutline;
  };
  // An anchor at the far end of a span belongs to the next control point. With points at (0, 0)
  // and (100, 0) and the anchor at (100, 0), the search may report the first point's span; k then
  // moves on to the second.
  const int32_t after = shape.GetNextPointId(k | slotBits);
  Point3 position;
  if (after != -1 && shape.GetSubObjectPosition(after | slotBits, position) && near(position))
    k = after;
  int32_t m = shape.GetPrevPointId(k | slotBits);
  int32_t n = shape.GetNextPointId(k | slotBits);
  CurvePoint kp;
  CurvePoint mp;
  CurvePoint np;
  if (!shape.GetSubObjectPosition(k | slotBits, position, &kp)) return;
  if (m != -1 && !shape.GetSubObjectPosition(m | slotBits, position, &mp)) m = -1;
  if (n != -1 && !shape.GetSubObjectPosition(n | slotBits, position, &np)) n = -1;
  if (own) {
    // A selected neighbour counts as missing, so k is treated like an end of the curve and its
    // other side may offer an extension.
    if (m != -1 && Selected(shape, m)) m = -1;
    if (n != -1 && Selected(shape, n)) n = -1;
  }
  const bool hasM = m != -1;
  const bool hasN = n != -1;
  // A span is straight only when the handles at both of its ends are, hence the neighbour's handle
  // that faces k.
  const bool prevStraight = hasM && StraightHandle(mp, mp.handleOut);
  const bool kInStraight = StraightHandle(kp, kp.handleIn);
  const bool kOutStraight = StraightHandle(kp, kp.handleOut);
  const bool nextStraight = hasN && StraightHandle(np, np.handleIn);
  const bool atK = near(kp.position);
  if (!hasM && !hasN) return;

  const DPoint3 anchor = anchor_;
  const DPoint3 zero{};
  auto tangent = [&](const DPoint3& u) { AddLineCandidate(anchor, u, kSnapTangent, 0, zero); };
  auto tangents = [&](const DPoint3& u) {
    // The two rays are opposite, so the cursor can lie ahead of at most one of them.
    tangent(u);
    tangent(-u);
  };
  auto perpendiculars = [&](const DPoint3& u) {
    // A quarter turn in the ground plane each way: u = (1, 0, 0) gives +z and -z. u itself goes
    // along as the edge direction.
    AddLineCandidate(anchor, {-u.z, u.y, u.x}, kSnapPerpendicular, kSubPerpAnchor, u);
    AddLineCandidate(anchor, {u.z, -u.y, -u.x}, kSnapPerpendicular, kSubPerpAnchor, u);
  };
  // u points to the existing neighbour, so -u continues the side beyond its end.
  auto extension = [&](const DPoint3& u) { AddLineCandidate(anchor, -u, kSnapExtension, 0, zero); };
  const bool closed = outline.closed;
  auto vertex = [&](long index) {
    // Closed outlines wrap around. Open ones clamp, which makes the piece beyond an end zero.
    if (index < 0) index = closed ? static_cast<long>(count) - 1 : 0;
    if (index >= static_cast<long>(count)) index = closed ? 0 : static_cast<long>(count) - 1;
    return ToDPoint3(outline.points[static_cast<size_t>(index)]);
  };
  const DPoint3 kPos = ToDPoint3(kp.position);
  DPoint3 u;

  if (!atK) {
    if (!hasN) return;
    if (kOutStraight && nextStraight) {
      if (Unit(Ground(ToDPoint3(np.position) - kPos), u)) perpendiculars(u);
      return;
    }
    DPoint3 sum;
    // Inside a curved span the direction is the sum of two unit pieces, this one and the one
    // before. At the start of an open outline the second is zero and the first decides alone.
    for (const DPoint3& piece :
         {vertex(segment + 1) - vertex(segment), vertex(segment) - vertex(segment - 1)}) {
      // A piece too short to normalise is added as it is.
      DPoint3 g = Ground(piece);
      g.Normalize();
      sum = sum + g;
    }
    // The sum's length is 2 cos(half the turn): 1.41 for a right angle, but 0.5 or less from a
    // turn of about 151 degrees, where no line is offered.
    if (Unit(sum, u)) {
      tangents(u);
      perpendiculars(u);
    }
    return;
  }

  // A smooth point with both neighbours: the tangent through it and the perpendiculars.
  if (hasM && hasN && kp.type != CurvePoint::kCorner) {
    bool smooth = true;
    if (kp.type == CurvePoint::kFreeCubic) {
      DPoint3 a = ToDPoint3(kp.handleOut) - kPos;
      DPoint3 b = kPos - ToDPoint3(kp.handleIn);
      a.Normalize();
      b.Normalize();
      // 0.999848 is the cosine of about one degree: handles bent further than that are treated as
      // a corner, each side on its own.
      smooth = Dot(a, b) > 0.999848;
    }
    if (smooth) {
      if (Unit(ToDPoint3(kp.handleOut) - ToDPoint3(kp.handleIn), u)) {
        tangents(u);
        perpendiculars(u);
      }
      return;
    }
  }
  if (hasN) {
    // The side towards the next point.
    bool valid = false;
    bool withTangent = true;
    if (kOutStraight && nextStraight) {
      valid = Unit(Ground(ToDPoint3(np.position) - kPos), u);
      // A fully straight side gives perpendiculars, plus an extension at an open end, but no
      // tangent running back along itself.
      withTangent = false;
    } else if (kOutStraight) {
      // k has no usable handle here but the span still bends, so its first outline piece gives the
      // direction.
      valid = Unit(Ground(vertex(segment + 1) - vertex(segment)), u);
    } else {
      valid = Unit(Ground(ToDPoint3(kp.handleOut) - kPos), u);
    }
    if (valid) {
      if (!hasM) extension(u);
      if (withTangent) tangent(u);
      perpendiculars(u);
    }
    if (!hasM) return;
  }
  // The side towards the previous point.
  bool valid = false;
  bool withTangent = true;
  if (prevStraight && kInStraight) {
    valid = Unit(Ground(ToDPoint3(mp.position) - kPos), u);
    withTangent = false;
  } else if (kInStraight) {
    valid = Unit(Ground(vertex(segment - 1) - vertex(segment)), u);
  } else {
    valid = Unit(Ground(ToDPoint3(kp.handleIn) - kPos), u);
  }
  if (!valid) return;
  if (!hasN) extension(u);
  if (withTangent) tangent(u);
  perpendiculars(u);
}

// Finds A and B, the outline vertices on either side of the dragged arc point, and offers a circle
// through both that touches the neighbouring side at A, then one that touches it at B.
void SnapEngine::AddArcTangentCandidates(const Shape& shape, int32_t draggedId) {
  if ((typeMask_ & kSnapTangent) == 0 || bestKind_ > kSnapTangent) return;
  if (SubObjectId::CurveIndex(draggedId) != 0 || shape.curves.size() == 0) return;
  const Curve& curve = *shape.curves[0];
  const int points = static_cast<int>(curve.points.size());
  const int i = SubObjectId::PointIndex(draggedId);
  if (i >= points || curve.points[static_cast<size_t>(i)].type != CurvePoint::kArc) return;
  const Polyline& outline = shape.outline;
  const size_t count = outline.points.size();
  if (count == 0 || outline.vertexInfo.size() != count) return;
  const bool closed = outline.closed;
  auto vertexOf = [&](int point) -> long {
    const int32_t id = SubObjectId::Make(point, 0, shape.shapeIndex);
    for (size_t v = 0; v < count; ++v) {
      // Several vertices can share a source point; t = 0 picks the one where its span starts.
      if (outline.vertexInfo[v].sourceId == id && outline.vertexInfo[v].t == 0.0f)
        return static_cast<long>(v);
    }
    return -1;
  };
  if (vertexOf(i) < 0) return;
  int before = i - 1;
  if (i == 0) {
    if (!closed) return;
    before = points - 1;
  }
  const long vp = vertexOf(before);
  if (vp < 0 || curve.points[static_cast<size_t>(before)].type == CurvePoint::kArc) return;
  int afterPoint = i + 1;
  if (afterPoint >= points) {
    if (!closed) return;
    afterPoint = 0;
  }
  long vq = vertexOf(afterPoint);
  if (vq < 0) {
    if (closed) return;
    // On an open outline the end point may have no vertex of its own; the last vertex serves as B
    // if it still belongs to the dragged point's span.
    if (outline.vertexInfo[count - 1].sourceId != SubObjectId::Make(i, 0, shape.shapeIndex)) return;
    vq = static_cast<long>(count) - 1;
  }
  const DPoint3 a = ToDPoint3(outline.points[static_cast<size_t>(vp)]);
  const DPoint3 b = ToDPoint3(outline.points[static_cast<size_t>(vq)]);
  auto idAt = [&](long v) { return outline.vertexInfo[static_cast<size_t>(v)].sourceId; };
  // The tangent of the straight side that arrives at A.
  long beforeA = vp - 1;
  if (vp == 0) beforeA = closed ? static_cast<long>(count) - 1 : -1;
  if (beforeA >= 0 && idAt(beforeA) != -1 && idAt(vp) != -1) {
    DPoint3 u = Ground(ToDPoint3(outline.points[static_cast<size_t>(beforeA)]) - a);
    if (u.Normalize() > 0.0) AddTangentArcPoint(a, b, u);
  }
  // The tangent of the straight side that leaves B.
  long afterB = vq + 1;
  if (afterB >= static_cast<long>(count)) {
    if (!closed) return;
    afterB = 0;
  }
  if (idAt(afterB) != -1 && idAt(vq) != -1) {
    DPoint3 u = Ground(b - ToDPoint3(outline.points[static_cast<size_t>(afterB)]));
    // A and B swap places because the circle touches the line at the first argument.
    if (u.Normalize() > 0.0) AddTangentArcPoint(b, a, u);
  }
}

// The centre lies on the normal at `a`, at half the chord divided by the cosine between normal and
// chord. For a = (0, 0), b = (6, 8) and u = (1, 0): h = 5, t = 0.8, radius 6.25 and centre (0,
// 6.25), which is also 6.25 from b.
void SnapEngine::AddTangentArcPoint(const DPoint3& a, const DPoint3& b, const DPoint3& u) {
  const DPoint3 m{(a.x + b.x) / 2.0, a.y, (a.z + b.z) / 2.0};
  const double h = std::hypot(m.x - a.x, m.z - a.z);
  DPoint3 c{m.x - a.x, 0.0, m.z - a.z};
  if (h > 1e-5) c = c * (1.0 / h);
  DPoint3 n{-u.z, u.y, u.x};
  double t = n.x * c.x + n.z * c.z;
  if (t < 0.0) {
    // Turns the normal to the side of `b`, so the radius is positive and the sign of `u` does not
    // affect the circle.
    n = -n;
    t = -t;
  }
  // A tangent along the chord makes no circle.
  if (!(t >= 1e-5)) return;
  const double radius = h / t;
  const DPoint3 centre = a + n * radius;
  const double wx = cursor_.x - centre.x;
  const double wz = cursor_.z - centre.z;
  const double w = std::hypot(wx, wz);
  // A cursor at the centre gives no direction in which to move it out to the circle.
  if (!(w > 1e-5) || w < 0.01) return;
  // Moves the cursor along its ray from the centre: with the circle above, (10, 6.25) becomes
  // (6.25, 6.25).
  const DPoint3 candidate{centre.x + wx * radius / w, centre.y, centre.z + wz * radius / w};
  if (!PassesScreen(candidate) || !Accepts(candidate, kSnapTangent, kSubArc)) return;
  Take(candidate, kSnapTangent, kSubArc);
  ClearSource();
  lineDirection_ = u;
  tangencyPoint_ = a;
}

}  // namespace caldrix
