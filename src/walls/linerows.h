#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "outline/shaperows.h"

namespace caldrix {

// The point-editing rows the kinds drawn as a line (edgings, rock borders, guardrails) list
// after their own: the edit-points toggle, the shape options and the curve kind with the
// points' common type `pointType`.
void AppendPointEditRows(std::vector<Prop>& props, int32_t editPointsRow, int32_t shapeOptionsRow,
                         int32_t pointTypeRow, int32_t pointType);

// The closed information group of such a kind (named by its type) with the line's plan
// `length`, in the design's length units.
void AppendLengthInfoRows(std::vector<Prop>& props, int32_t groupRow, int32_t lengthRow,
                          const char* typeName, float length);

}  // namespace caldrix
