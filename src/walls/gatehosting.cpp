/*
 * Ties gates to the line of a fence. A place on the line is kept as the persistent id of a
 * segment's first point plus a fraction along that segment, so it is found again by id even when
 * point indices shift. Two functions produce such an attachment from a position, and another turns
 * the id back into a segment with a frame to build in. All of them work on the outline's first
 * curve and take its points to match the transformed points index by index.
 */
#include "walls/gatehosting.h"

#include <algorithm>
#include <cmath>

#include "foundation/curves/curve.h"
#include "foundation/polylines/polylinemeasure.h"
#include "objects/object.h"
#include "outline/shape.h"
#include "walls/fencegate.h"

namespace caldrix {

namespace {

// Distance that stands for "no place found"; callers compare against it.
constexpr float kGateFar = 9999999.0f;
constexpr float kGateSegmentStep = 0.01f;

}  // namespace

int32_t OutlinePointIndex(const Shape& shape, int32_t id) {
  if (shape.curves.empty()) return -1;
  const std::vector<CurvePoint>& points = shape.curves[0]->points;
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i].id == id) return static_cast<int32_t>(i);
  return -1;
}

float FindOutlineAttachment(Object& host, const Shape& outline, const Point3& point,
                            SnapEngine* snap, GateAttachment* attachment, Point3* at) {
  std::vector<Point3> placed;
  outline.GetTransformedPoints(placed);
  // Leaves before `attachment` and `at` are written, so both keep their old values.
  if (placed.size() < 2) return kGateFar;
  Point3 nearest;
  float distance = kGateFar;
  int segment = 0;
  float parameter = 0.0f;
  FindClosestPointOnPolyline(nearest, point, placed, false, &distance, &segment, &parameter, true);
  parameter = std::clamp(parameter, 0.0f, 1.0f);
  if (snap) {
    const Point3 snapped = host.SnapPoint(nearest, snap);
    const Point3& a = placed[static_cast<size_t>(segment)];
    const Point3& b = placed[static_cast<size_t>(segment) + 1];
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float length2 = dx * dx + dz * dz;
    // Projects the snapped point back onto the same segment in plan, so the gate stays on the
    // line. On a segment from x = 0 to x = 100 at z = 0, a snap to (30, 5) gives 3000 / 10000 =
    // 0.3. A segment without length gives 0 and avoids the division.
    parameter = length2 > 0.0f ? ((snapped.x - a.x) * dx + (snapped.z - a.z) * dz) / length2 : 0.0f;
    parameter = std::clamp(parameter, 0.0f, 1.0f);
    nearest = a + (b - a) * parameter;
    const Point3 offset = point - nearest;
    // Measured again from the original point, because snapping moved the place.
    distance = std::sqrt(Dot(offset, offset));
  }
  if (attachment) {
    attachment->fence = host.handle;
    attachment->id = outline.curves[0]->points[static_cast<size_t>(segment)].id;
    attachment->dist = parameter;
  }
  if (at) *at = nearest;
  return distance;
}

bool SlideAttachment(const Shape& outline, const Point3& at, GateAttachment& attachment) {
  std::vector<Point3> placed;
  outline.GetTransformedPoints(placed);
  if (placed.size() < 2) return false;
  Point3 nearest;
  float distance = kGateFar;
  int segment = 0;
  float parameter = 0.0f;
  FindClosestPointOnPolyline(nearest, at, placed, false, &distance, &segment, &parameter, true);
  // Written as a negated "less than" so that a NaN distance is refused too.
  if (!(distance < kGateFar)) return false;
  attachment.id = outline.curves[0]->points[static_cast<size_t>(segment)].id;
  attachment.dist = std::clamp(parameter, 0.0f, 1.0f);
  return true;
}

bool FindGateSegment(const Shape& outline, int32_t id, GateSegment& segment) {
  const int32_t i = OutlinePointIndex(outline, id);
  std::vector<Point3> placed;
  outline.GetTransformedPoints(placed);
  const int32_t count = static_cast<int32_t>(placed.size());
  // The last point starts no segment, so its id is refused like an unknown one.
  if (i < 0 || i >= count - 1) return false;
  const Point3 start = placed[static_cast<size_t>(i)];
  int32_t j = i + 1;
  // Skips points that coincide with the start in plan, as they would give the segment no
  // direction.
  while (j < count && std::fabs(placed[static_cast<size_t>(j)].x - start.x) < kGateSegmentStep &&
         std::fabs(placed[static_cast<size_t>(j)].z - start.z) < kGateSegmentStep)
    ++j;
  if (j >= count) return false;
  const Point3 end = placed[static_cast<size_t>(j)];
  Point3 d{end.x - start.x, 0.0f, end.z - start.z};
  segment.length = d.Normalize();
  segment.start = i;
  segment.end = j;
  segment.count = count;
  const Point3 origin{start.x, 0.0f, start.z};
  // The second point lies a quarter turn from the segment in plan: for a direction of (1, 0, 0) it
  // is (0, 0, 1) from the origin.
  segment.frame.SetFrame(origin, origin + Point3{-d.z, 0.0f, d.x}, {0.0f, 1.0f, 0.0f});
  return true;
}

}  // namespace caldrix
