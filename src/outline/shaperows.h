#pragma once

#include <cstdint>
#include <string>

#include "foundation/math/clamp.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/rowvalues.h"

namespace caldrix {

class Shape;

// Rows of the kinds drawn as a line or outline (walls, edgings, borders, roads, pools, slabs):
// their one-field rows as these kinds parse them, and the rows of their shape and its points.

// The whole part of a row's `number`, held within int32_t's range (a cast alone is undefined
// beyond it).
int32_t LineRowWholeNumber(float number);

// Row `id` of a kind drawn as a line set from `value` when one of `rows`' tables holds it,
// parsed as these kinds always parse their rows (unlike `FieldRows::Set`): the number is
// `RowValueNumber(value)`, a flag is on for a number above 0 ("0.5" too), a number row takes it
// within the row's bounds and a whole-number row its whole part. Read the rows back with
// `FieldRows::Get`.
template <class Kind>
bool SetLineFieldRow(const FieldRows<Kind>& rows, Kind& object, int32_t id,
                     const std::string& value) {
  const float number = RowValueNumber(value);
  for (const BoolFieldRow<Kind>& row : rows.bools)
    if (row.id == id) {
      object.*row.member = number > 0.0f;
      return true;
    }
  for (const FloatFieldRow<Kind>& row : rows.floats)
    if (row.id == id) {
      object.*row.member = ClampNumber(number, row.minimum, row.maximum);
      return true;
    }
  for (const IntFieldRow<Kind>& row : rows.ints)
    if (row.id == id) {
      object.*row.member = LineRowWholeNumber(number);
      return true;
    }
  return false;
}

// The shape rows of a kind drawn as a line: whether it is closed and its selected points'
// curve type; -1 for a row the kind does not have.
struct LineShapeRows {
  int32_t closedRow;
  int32_t pointTypeRow;
};

enum class PointRowSet { kOtherRow, kUnchanged, kChanged };
// The text of a shape row; false for any other id.
bool GetLineShapeRow(const LineShapeRows& rows, const Shape& outline, int32_t id,
                     std::string& value, PropExtra* extra);
// Sets a shape row from `value`: closing the line's first curve (nothing without one; opening
// drops the holes) or the selected points' curve type (with its undo data in `extra`).
PointRowSet SetLineShapeRow(const LineShapeRows& rows, Shape& outline, int32_t id,
                            const std::string& value, const PropExtra* extra);

// The per-point rows of a wall drawn along its points (retaining walls, pool walls; patios
// and pool decking without a height): the curve type, and the corner kind and height the
// kind keeps in data slots of its points (-1 for a row it does not have).
struct WallPointRows {
  int32_t pointTypeRow;
  int32_t cornerTypeRow;
  int32_t heightRow;
  int32_t cornerSlot;
  int32_t heightSlot;
};

// The corner-kind row with the selected points' common corner (no choice when they differ or
// none is selected), captioned `captionText`.
Prop WallCornerRow(const WallPointRows& rows, const Shape& outline, int32_t captionText);
// The text of a point row of the selected points; false for any other id.
bool GetWallPointRow(const WallPointRows& rows, const Shape& outline, int32_t id,
                     std::string& value, PropExtra* extra);

// Sets a point row of the selected points from `value` (with its undo data in `extra`).
PointRowSet SetWallPointRow(const WallPointRows& rows, Shape& outline, int32_t id,
                            const std::string& value, const PropExtra* extra);

}  // namespace caldrix
