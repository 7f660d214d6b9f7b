/*
 * Edits and reads outline points by a packed id, which SubObjectId splits into shape slot, curve
 * index and point index. The indexes used to reach a curve or point are checked first, and an id
 * that does not fit changes nothing or gives an empty or zero result.
 */
#include "scene/commands/outlinepoints.h"

#include "foundation/subobjectid.h"
#include "outline/shape.h"

namespace caldrix::detail {

// Returns true when the whole curve was removed. False means either that one point was deleted or
// that the id did not fit.
bool DeleteCurvePoint(Shape& shape, int32_t id) {
  if (SubObjectId::ShapeIndex(id) != shape.shapeIndex) return false;
  // A negative index becomes a huge value in this cast, so the single upper-bound test below
  // catches it too.
  const size_t curveIndex = static_cast<size_t>(SubObjectId::CurveIndex(id));
  const size_t point = static_cast<size_t>(SubObjectId::PointIndex(id));
  if (curveIndex >= shape.curves.size()) return false;
  Curve* curve = shape.curves[curveIndex];
  if (point >= curve->points.size()) return false;
  // With minPoints 3, a curve of 4 points loses one, while a curve of 3 would be left with 2 and
  // goes as a whole.
  if (static_cast<int32_t>(curve->points.size()) - 1 < shape.minPoints) {
    if (shape.curves.ownsCurves) delete curve;
    shape.curves.curves.erase(shape.curves.curves.begin() + static_cast<ptrdiff_t>(curveIndex));
    shape.selection.clear();
    return true;
  }
  curve->points.erase(curve->points.begin() + static_cast<ptrdiff_t>(point));
  // Later points move down by one index, so stored ids would name the wrong points.
  shape.selection.clear();
  return false;
}

void ListPointsAround(const Shape& shape, int32_t id, std::vector<int32_t>& after,
                      std::vector<int32_t>& before) {
  after.clear();
  before.clear();
  // The first curve decides for the whole shape: if it is closed, both lists stay empty.
  if (shape.curves.empty() || shape.curves[0]->closed) return;
  const int curveIndex = SubObjectId::CurveIndex(id);
  if (curveIndex < 0 || static_cast<size_t>(curveIndex) >= shape.curves.size()) return;
  const int count = static_cast<int>(shape.curves[static_cast<size_t>(curveIndex)]->points.size());
  const int split = SubObjectId::PointIndex(id);
  // With 5 points and the id at point 2, before gets 0 and 1, after gets 3 and 4, and point 2 is
  // in neither.
  for (int p = 0; p < count; ++p) {
    const int32_t pointId = SubObjectId::Make(p, curveIndex, shape.shapeIndex);
    if (p > split) after.push_back(pointId);
    if (p < split) before.push_back(pointId);
  }
}

namespace {

CurvePoint* FindPoint(const Shape& shape, int32_t id) {
  const size_t curve = static_cast<size_t>(SubObjectId::CurveIndex(id));
  const size_t point = static_cast<size_t>(SubObjectId::PointIndex(id));
  if (curve >= shape.curves.size() || point >= shape.curves[curve]->points.size()) return nullptr;
  return &shape.curves[curve]->points[point];
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < CurvePoint::kDataCount; }

}  // namespace

void StepPointData(Shape& shape, int32_t id, int32_t slot) {
  CurvePoint* point = FindPoint(shape, id);
  if (!point || !ValidSlot(slot)) return;
  // Toggles between 0 and 1. The fraction is cut off first, so 0.5 becomes 1; a value outside the
  // range, such as 7, goes to 0.
  int value = static_cast<int>(point->data[slot]) + 1;
  if (value < 0 || value > 1) value = 0;
  point->data[slot] = static_cast<float>(value);
}

void SetAllPointData(Shape& shape, int32_t slot, float value) {
  if (!ValidSlot(slot)) return;
  for (Curve* curve : shape.curves.curves) {
    for (CurvePoint& point : curve->points) point.data[slot] = value;
  }
}

// A result of 0 can be the stored value or mean that the point or slot does not exist.
float PointData(const Shape& shape, int32_t id, int32_t slot) {
  const CurvePoint* point = FindPoint(shape, id);
  return point && ValidSlot(slot) ? point->data[slot] : 0.0f;
}

}  // namespace caldrix::detail
