// Shape: picking the outline, its segments, points and tangent handles in the active viewport,
// and the placement of tangent-handle markers that drawing and picking share.

#include <cmath>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/lines.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "objects/sceneservices.h"
#include "outline/shape.h"
#include "outline/shapeeditsettings.h"

namespace caldrix {

namespace {

// The world segment of the ray through screen position (x, y), from the near to the far
// plane of the view.
void RayThroughScreen(const ScreenView& view, float x, float y, Point3& nearPoint,
                      Point3& farPoint) {
  // Pixels become -1 to 1: with r.x = 0 and width 800, x = 600 gives 0.5. Y is flipped. A view
  // without size gives 0 instead of dividing by zero.
  const ViewRect& r = view.viewRect;
  const float nx = r.width > 0.0f ? (x - r.x) / (r.width * 0.5f) - 1.0f : 0.0f;
  const float ny = r.height > 0.0f ? 1.0f - (y - r.y) / (r.height * 0.5f) : 0.0f;
  Matrix inverse = view.viewProjection;
  inverse.Invert();
  inverse.TransformCoord(nearPoint, Point3{nx, ny, 0.0f});
  inverse.TransformCoord(farPoint, Point3{nx, ny, 1.0f});
}

float PixelDistance2(const ScreenView& view, const Point3& a, const Point3& b) {
  Point2 sa, sb;
  ProjectToScreen(a, sa, view.viewRect, view.viewProjection);
  ProjectToScreen(b, sb, view.viewRect, view.viewProjection);
  const float dx = sa.x - sb.x;
  const float dy = sa.y - sb.y;
  return dx * dx + dy * dy;
}

}  // namespace

// A negative side looks at the point before k, any other at the point after. The handle is hidden
// when k or that neighbour is a valid arc point, and at the outer ends of an open curve.
bool Shape::HandleShown(const Curve& curve, int k, int side) {
  const int n = static_cast<int>(curve.points.size());
  if (k < 0 || k >= n) return false;
  if (curve.IsValidArcPoint(k)) return false;
  if (side < 0) {
    if (!curve.closed && k == 0) return false;
    // Adding n keeps the index from going negative: on a closed curve of 4 points, k = 0 gives 3.
    return !curve.IsValidArcPoint((k + n - 1) % n);
  }
  if (!curve.closed && k == n - 1) return false;
  return !curve.IsValidArcPoint((k + 1) % n);
}

// The caller's `handle` moves along with the marker, so that a pick tests the place where it is
// drawn. False means the near plane clips it.
bool Shape::PlaceHandleMarker(const ScreenView& view, const Point3& point, Point3& handle, int side,
                              Point2& screen) {
  if (ProjectToScreen(handle, screen, view.viewRect, view.viewProjection) & kClipNear) return false;
  if (std::fabs(handle.x - point.x) < 0.1f && std::fabs(handle.y - point.y) < 0.1f &&
      std::fabs(handle.z - point.z) < 0.1f) {
    // A handle on its point is shown beside it, where it can be seen and grabbed.
    screen.x += static_cast<float>(side) * 2.0f * GetShapeEditSettings().markerHalfSize;
    // At scale 1 the marker has moved 14 pixels, left for side -1. The world position follows it,
    // to the point nearest the old handle on the ray through that rounded pixel.
    Point3 a, b;
    RayThroughScreen(view, std::round(screen.x), std::round(screen.y), a, b);
    Point3 onRay;
    ClosestPointOnSegment(onRay, handle, a, b, nullptr, false);
    handle = onRay;
  }
  return true;
}

// The hit carries the segment index with the shape index shifted above it, not a point id as in
// PickSegments.
void Shape::PickOutline(PickRecord& pick, const ScreenView& view, Object* owner) const {
  Point3 hit;
  int segment = -1;
  // Truncated to whole squared pixels: a scale of 1.25 gives 306.25, passed as 306.
  const int tolerance = static_cast<int>(GetShapeEditSettings().outlinePickTolerance2);
  const float distance =
      outline.PickNearest(pick.start, pick.end, &hit, &segment, tolerance, &view);
  if (distance >= Polyline::kNoValue || !(distance < pick.length) || segment < 0) return;
  pick.AddHit(owner, hit, Point3{0, 1, 0}, distance,
              static_cast<int32_t>((static_cast<uint32_t>(shapeIndex) << SubObjectId::kShapeShift) |
                                   static_cast<uint32_t>(segment)));
}

// Maps the nearest outline segment back to its curve: the vertex info at that index names a source
// point, and that point and the next are both offered.
void Shape::PickSegments(PickRecord& pick, const ScreenView& view, Object* owner) const {
  Point3 hit;
  int segment = -1;
  const int tolerance = static_cast<int>(GetShapeEditSettings().outlinePickTolerance2);
  const float distance =
      outline.PickNearest(pick.start, pick.end, &hit, &segment, tolerance, &view);
  if (distance >= Polyline::kNoValue || !(distance < pick.length) || segment < 0 ||
      static_cast<size_t>(segment) >= outline.vertexInfo.size()) {
    return;
  }
  const int32_t start = outline.vertexInfo[static_cast<size_t>(segment)].sourceId;
  if (start == -1 || !CurveOf(start)) return;
  // The end is offered just behind the start, so the start wins where both are accepted.
  const int32_t end = GetNextPointId(start);
  if (end != -1) pick.AddHit(owner, hit, Point3{0, 1, 0}, distance + 1e-5f, end);
  pick.AddHit(owner, hit, Point3{0, 1, 0}, distance, start);
}

// Takes no view: the gap between pick segment and outline is held to kEdgePickTolerance, so the
// display scale has no effect here.
void Shape::PickEdge(PickRecord& pick, Object* owner) const {
  Point3 onRay, onOutline;
  int segment = -1;
  const float gap =
      outline.FindNearestToSegment(pick.start, pick.end, &onRay, &onOutline, &segment);
  if (!(gap <= kEdgePickTolerance) || segment < 0 ||
      static_cast<size_t>(segment) >= outline.vertexInfo.size()) {
    return;
  }
  const int32_t start = outline.vertexInfo[static_cast<size_t>(segment)].sourceId;
  if (start == -1 || !CurveOf(start)) return;
  // Depth is measured to the point on the pick segment, while the reported position is the one on
  // the outline.
  const Point3 along = onRay - pick.start;
  pick.AddHit(owner, onOutline, Point3{0, 1, 0},
              std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z), start);
}

// The candidate nearest the pick segment in world space is chosen first, and only that one is then
// measured in pixels; if it fails, no other is tried. Points of all curves take part, but handles
// only for selected cubic points.
void Shape::PickPointsAndHandles(PickRecord& pick, const ScreenView& view, Object* owner) const {
  struct Candidate {
    Point3 position;
    int32_t id;
  };
  std::vector<Candidate> candidates;
  for (size_t c = 0; c < curves.size(); ++c) {
    const CurvePointList& points = curves[c]->points;
    for (size_t k = 0; k < points.size(); ++k) {
      candidates.push_back(
          {ToWorld(points[k].position),
           SubObjectId::Make(static_cast<int>(k), static_cast<int>(c), shapeIndex)});
    }
  }
  if (GetSceneServices().GetShowTangentHandles()) {
    for (int32_t id : selection) {
      const CurvePoint* p = PointOf(id);
      if (!p || (p->type != CurvePoint::kSmoothCubic && p->type != CurvePoint::kFreeCubic))
        continue;
      const Curve& curve = *CurveOf(id);
      const int k = SubObjectId::PointIndex(id);
      const Point3 position = ToWorld(p->position);
      for (int side : {-1, 1}) {
        if (!HandleShown(curve, k, side)) continue;
        Point3 handle = ToWorld(side < 0 ? p->handleIn : p->handleOut);
        Point2 screen;
        if (!PlaceHandleMarker(view, position, handle, side, screen)) continue;
        candidates.push_back(
            {handle, SubObjectId::WithPart(
                         id, side < 0 ? SubObjectId::kPartHandleIn : SubObjectId::kPartHandleOut)});
      }
    }
  }
  // `best` points into `candidates`, so the vector must not grow from here on.
  const Candidate* best = nullptr;
  Point3 bestOnRay;
  float bestDistance2 = Polyline::kFarDistance2;
  for (const Candidate& candidate : candidates) {
    Point3 onRay;
    ClosestPointOnSegment(onRay, candidate.position, pick.start, pick.end, nullptr, true);
    const Point3 d = onRay - candidate.position;
    const float distance2 = Dot(d, d);
    // Strictly less, so the earlier candidate keeps a tie: a point beats a handle at the same
    // distance.
    if (distance2 < bestDistance2) {
      bestDistance2 = distance2;
      best = &candidate;
      bestOnRay = onRay;
    }
  }
  if (!best) return;
  // At scale 1 the limit is 306.25: 17 pixels off (289) is accepted, 18 (324) is not.
  if (!(PixelDistance2(view, best->position, bestOnRay) <
        GetShapeEditSettings().pointPickTolerance2)) {
    return;
  }
  const Point3 along = bestOnRay - pick.start;
  const float distance = std::sqrt(Dot(along, along));
  if (!(distance < pick.length)) return;
  pick.AddHit(owner, best->position, Point3{0, 1, 0}, distance, best->id);
}

}  // namespace caldrix
