#pragma once

namespace caldrix {

class Object;
class Shape;

// Queues the outline of an object drawn from an outline into the current render pass: its line
// (highlighted while the mouse is over the object), the edit markers when the design is in
// point-edit mode and the object is selected, and, with the design's automatic dimensions
// on, the segment lengths of a selected object. Without `markers` the edit markers are left
// out whatever the mode (an object with two outlines edits one at a time). UI thread only.
void DrawOutline(Object& object, const Shape& shape, bool markers = true);

}  // namespace caldrix
