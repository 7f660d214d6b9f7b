#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "persist/objectref.h"

namespace caldrix {

class Fence;
class Object;
class PanelFence;
class Shape;
class SnapEngine;

// Where a gate hangs: in the segment of `fence` that starts at the outline point with the
// persistent id `id`, its centre at `dist` (0 to 1) along that segment.
struct GateAttachment {
  ObjectRef fence;
  int32_t id = 0;
  float dist = 0.0f;

  // The fence when the reference still names a live one (of the kind asked for).
  Fence* GetFence() const;
  PanelFence* GetPanelFence() const;
};

// What the fences that hang gates and their gates share: the attachment of a point to the
// fence line and the segment a gate stands in. UI thread only.

// The index of the first curve's point with the persistent id `id`, or -1.
int32_t OutlinePointIndex(const Shape& outline, int32_t id);

// The point of the outline's line (its control points in world space) nearest to `point` in
// plan, snapped with `snap` when given (by the host's snapping): its attachment to `host` and
// its place; returns the distance to it (9999999 for a line of fewer than two points).
float FindOutlineAttachment(Object& host, const Shape& outline, const Point3& point,
                            SnapEngine* snap, GateAttachment* attachment, Point3* at);

// A gate moved to `at`: its attachment slides to the nearest point of the host's line. False
// (the attachment unchanged) when the line has fewer than two points.
bool SlideAttachment(const Shape& outline, const Point3& at, GateAttachment& attachment);

// The segment a gate hangs in: from the point with the attachment's id to the next point that
// lies 0.01 or more away in plan; `frame` stands on its start at height 0 with x along it.
struct GateSegment {
  int32_t start = 0;
  int32_t end = 0;
  int32_t count = 0;  // points of the line
  float length = 0.0f;
  Matrix frame;
};
bool FindGateSegment(const Shape& outline, int32_t id, GateSegment& segment);

}  // namespace caldrix
