#pragma once

#include <cstdint>

namespace caldrix {

class Object;
class PickRecord;
class Polyline;
class Shape;

// Queues the outline of an object drawn from an outline into the current render pass: its line
// (highlighted while the mouse is over the object; in `color`, packed with red in the low
// byte, or the default white for 0), the edit markers when the design is in point-edit mode
// and the object is selected, and, with the design's automatic dimensions on, the segment
// lengths of a selected object. Without `markers` the edit markers are left out whatever the
// mode (an object with two outlines edits one at a time); without `lengths` the object draws
// its own segment labels. UI thread only.
void DrawOutline(Object& object, const Shape& shape, bool markers = true, uint32_t color = 0,
                 bool lengths = true);

// Queues only the edit markers of `shape`'s points (for objects whose outline is no drawn
// line of their own, such as dimensions). UI thread only.
void DrawEditMarkers(const Shape& shape);

// Queues an outline that is shown but not edited: its line in `color` and the gray marker at
// each of its points in view. UI thread only.
void DrawGrayOutline(const Shape& shape, uint32_t color);

// An outline as a pick target: where `pick`'s ray passes within the outline pick tolerance of
// `outline` on the current pass's screen, `owner` is offered at the nearest outline point,
// `inFront` nearer than that point lies (so an edge can win over the surface it lies on),
// with `subObject`. Nothing outside a render pass. UI thread only.
void PickNearOutline(PickRecord& pick, Object& owner, const Polyline& outline, float inFront = 0.0f,
                     int32_t subObject = 0);

// A flat top at `height` over a closed outline as a pick target: where `pick`'s segment crosses
// the plane y = `height` inside `outline` (in the ground plane), `owner` is offered there,
// facing up. A segment parallel to the plane or an outline of fewer than 3 points give nothing.
void PickFlatTop(PickRecord& pick, Object& owner, const Polyline& outline, float height);

}  // namespace caldrix
