#pragma once

#include <cstdint>

namespace caldrix {

class Object;
class Shape;

// Queues the outline of an object drawn from an outline into the current render pass: its line
// (highlighted while the mouse is over the object; in `color`, packed with red in the low
// byte, or the default white for 0), the edit markers when the design is in point-edit mode
// and the object is selected, and, with the design's automatic dimensions on, the segment
// lengths of a selected object. Without `markers` the edit markers are left out whatever the
// mode (an object with two outlines edits one at a time). UI thread only.
void DrawOutline(Object& object, const Shape& shape, bool markers = true, uint32_t color = 0);

// Queues an outline that is shown but not edited: its line in `color` and the gray marker at
// each of its points in view. UI thread only.
void DrawGrayOutline(const Shape& shape, uint32_t color);

}  // namespace caldrix
