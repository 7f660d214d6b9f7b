#pragma once

#include <cstdint>
#include <vector>

namespace caldrix {

class Shape;

// Point edits on an outline copy that the split command needs and the outline model does not
// offer yet.
namespace detail {

// Deletes point `id` (a SubObjectId of this shape's slot; other slots are ignored). A curve
// that would keep fewer than the shape's minimum point count is deleted whole; returns true
// then, so that the caller skips the curve's further ids.
bool DeleteCurvePoint(Shape& shape, int32_t id);

// The ids of the points after and before point `id` on its curve, when the outline's first
// curve is open; both empty otherwise.
void ListPointsAround(const Shape& shape, int32_t id, std::vector<int32_t>& after,
                      std::vector<int32_t>& before);

// Steps the value of data slot `slot` of point `id`: read as a whole number and increased by
// one, it wraps to 0 when it leaves 0..1, so 0 and 1 alternate.
void StepPointData(Shape& shape, int32_t id, int32_t slot);
// Sets data slot `slot` of every point of every curve to `value`.
void SetAllPointData(Shape& shape, int32_t slot, float value);
// The data value of point `id` in slot `slot`; 0 for a point that does not exist.
float PointData(const Shape& shape, int32_t id, int32_t slot);

}  // namespace detail
}  // namespace caldrix
