/*
 * Maps the property rows shared by line-drawn objects onto calls on their Shape. Each getter and
 * setter first matches the id against the caller's row table; an id outside it leaves the text and
 * the shape untouched and is reported as such, so the caller can try its other rows. Setters also
 * tell a changed shape from one left as it was.
 */
#include "outline/shaperows.h"

#include <cmath>
#include <cstdint>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "objects/rowvalues.h"
#include "outline/shape.h"

namespace caldrix {

int32_t LineRowWholeNumber(float number) {
  // 2^31 is exact as a float; every float below it converts.
  constexpr float kWholeLimit = 2147483648.0f;
  // INT32_MAX has no exact float, so the test is against 2^31 with `>=`. Exactly -2^31 does fit
  // and passes on to the cast, which drops the fraction: -2.7 becomes -2.
  if (number >= kWholeLimit) return INT32_MAX;
  if (number < -kWholeLimit) return INT32_MIN;
  return static_cast<int32_t>(number);
}

bool GetLineShapeRow(const LineShapeRows& rows, const Shape& outline, int32_t id,
                     std::string& value, PropExtra* extra) {
  if (id == rows.closedRow) {
    // The first curve alone decides; a shape without curves reads as "0".
    value = !outline.curves.empty() && outline.curves[0]->closed ? "1" : "0";
    return true;
  }
  if (id != rows.pointTypeRow) return false;
  // The shape's getter needs an object to fill, so a caller that passes no `extra` gets a
  // throwaway one.
  PropExtra scratch;
  outline.GetPointTypeText(value, extra ? *extra : scratch);
  return true;
}

PointRowSet SetLineShapeRow(const LineShapeRows& rows, Shape& outline, int32_t id,
                            const std::string& value, const PropExtra* extra) {
  if (id == rows.pointTypeRow)
    return outline.SetPointTypeFromText(value, extra) ? PointRowSet::kChanged
                                                      : PointRowSet::kUnchanged;
  if (id != rows.closedRow) return PointRowSet::kOtherRow;
  if (outline.curves.empty()) return PointRowSet::kUnchanged;
  const bool closed = RowValueNumber(value) > 0.0f;
  if (!closed) outline.RemoveHoles();
  outline.curves[0]->SetClosed(closed, false);
  // Reported as changed even when the curve already was in the requested state.
  return PointRowSet::kChanged;
}

Prop WallCornerRow(const WallPointRows& rows, const Shape& outline, int32_t captionText) {
  // Either marker value must be caught before the cast, or it would pass for a real corner kind.
  const float corner = outline.GetCommonPointData(rows.cornerSlot);
  return Prop::MakeInt(rows.cornerTypeRow,
                       corner == Shape::kMixedValue || corner == Shape::kNoPointValue
                           ? Prop::kIntNoSelection
                           : static_cast<int32_t>(corner),
                       Prop::kCornerType, GetResString(captionText));
}

bool GetWallPointRow(const WallPointRows& rows, const Shape& outline, int32_t id,
                     std::string& value, PropExtra* extra) {
  if (id != rows.pointTypeRow && id != rows.cornerTypeRow && id != rows.heightRow) return false;
  PropExtra scratch;
  PropExtra& side = extra ? *extra : scratch;
  if (id == rows.pointTypeRow)
    outline.GetPointTypeText(value, side);
  else
    outline.GetPointDataText(id == rows.cornerTypeRow ? rows.cornerSlot : rows.heightSlot, value,
                             side);
  return true;
}

PointRowSet SetWallPointRow(const WallPointRows& rows, Shape& outline, int32_t id,
                            const std::string& value, const PropExtra* extra) {
  bool changed = false;
  if (id == rows.pointTypeRow)
    changed = outline.SetPointTypeFromText(value, extra);
  else if (id == rows.cornerTypeRow)
    changed = outline.SetPointDataFromText(rows.cornerSlot, value, extra);
  else if (id == rows.heightRow)
    changed = outline.SetPointDataFromText(rows.heightSlot, value, extra);
  else
    return PointRowSet::kOtherRow;
  return changed ? PointRowSet::kChanged : PointRowSet::kUnchanged;
}

}  // namespace caldrix
