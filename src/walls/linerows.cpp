/*
 * Appends the property rows shared by kinds drawn as a line: point editing and the length
 * information. Row ids come from the caller, so each kind keeps its own numbering, while the texts
 * are the same for all.
 */
#include "walls/linerows.h"

#include <cstdint>

#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"

namespace caldrix {

namespace {

constexpr int32_t kLineRowsEditPointsText = 6286;
constexpr int32_t kLineRowsCurveTypeText = 6121;
constexpr int32_t kLineRowsInfoText = 1928;
constexpr int32_t kLineRowsLengthText = 6310;
constexpr int32_t kLineRowsLengthUnit = 1;

}  // namespace

// Rows are added at the end, so a kind must push its own rows first.
void AppendPointEditRows(std::vector<Prop>& props, int32_t editPointsRow, int32_t shapeOptionsRow,
                         int32_t pointTypeRow, int32_t pointType) {
  props.push_back(Prop(editPointsRow, GetResString(kLineRowsEditPointsText), Prop::kToggle));
  props.push_back(Prop(shapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(Prop::MakeInt(pointTypeRow, pointType, Prop::kCurveType,
                                GetResString(kLineRowsCurveTypeText)));
}

void AppendLengthInfoRows(std::vector<Prop>& props, int32_t groupRow, int32_t lengthRow,
                          const char* typeName, float length) {
  // The group row goes in ahead of the length row it heads.
  props.push_back(Prop(groupRow, GetResString(kLineRowsInfoText), Prop::kGroup, "0", typeName));
  props.push_back(Prop(lengthRow, FormatUnitValue(kLineRowsLengthUnit, length, 0), Prop::kStatic,
                       GetResString(kLineRowsLengthText)));
}

}  // namespace caldrix
