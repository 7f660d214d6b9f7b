#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/prop.h"

namespace caldrix {

class Shape;

// The number a row's text holds; 0 for text that is none or not finite.
float LineRowNumber(const std::string& text);

// The point-editing rows the kinds drawn as a line (edgings, rock borders, guardrails) list
// after their own: the edit-points toggle, the shape options and the curve kind with the
// points' common type `pointType`.
void AppendPointEditRows(std::vector<Prop>& props, int32_t editPointsRow, int32_t shapeOptionsRow,
                         int32_t pointTypeRow, int32_t pointType);

// The closed information group of such a kind (named by its type) with the line's plan
// `length`, in the design's length units.
void AppendLengthInfoRows(std::vector<Prop>& props, int32_t groupRow, int32_t lengthRow,
                          const char* typeName, float length);

// The per-point rows of a wall drawn along its points (retaining walls, pool walls): the
// curve type, and the corner kind and height the kind keeps in data slots of its points.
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

enum class PointRowSet { kOtherRow, kUnchanged, kChanged };
// Sets a point row of the selected points from `value` (with its undo data in `extra`).
PointRowSet SetWallPointRow(const WallPointRows& rows, Shape& outline, int32_t id,
                            const std::string& value, const PropExtra* extra);

}  // namespace caldrix
