/*
 * Builds property rows with fixed captions and limits, so that callers supply only ids and values.
 * Some functions return a single row; the Append ones add a run to the end of the caller's list,
 * so the order of calls is the order of the rows.
 */
#include "water/waterrows.h"

#include <algorithm>
#include <string>

#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "objects/prop.h"
#include "terrain/region.h"

namespace caldrix {

namespace {

constexpr uint32_t kRowsDepthText = 6423;
constexpr uint32_t kRowsTaperText = 6558;
constexpr uint32_t kRowsEdgeStyleText = 10072;
constexpr uint32_t kRowsEdgeStyleItemsText = 10073;
constexpr uint32_t kRowsEditPointsText = 6286;
constexpr uint32_t kRowsCurveTypeText = 6121;
constexpr uint32_t kRowsInfoGroupText = 1928;
constexpr uint32_t kRowsAreaText = 6248;
constexpr uint32_t kRowsPerimeterText = 6358;
constexpr int32_t kRowsFirstOwnRow = 37;
constexpr int32_t kRowsInfoGroupRow = 79;
constexpr int32_t kRowsAreaRow = 80;
constexpr int32_t kRowsPerimeterRow = 81;
constexpr int32_t kRowsLengthUnit = 1;
constexpr int32_t kRowsAreaUnit = 9;

}  // namespace

Prop WaterGroupRow(int32_t id, uint32_t caption, bool open, const char* owner) {
  // The caption goes in as a number behind "#", such as "#1928", not as looked-up text like the
  // other rows.
  return Prop(id, "#" + std::to_string(caption), Prop::kGroup, open ? "1" : "0", owner);
}

Prop WaterDepthRow(int32_t id, float depth, float minimum, float maximum, float sliderMax) {
  // The slider shares the lower limit but has its own upper one, so a depth above sliderMax can
  // still be within maximum.
  return Prop::MakeFloat(id, kRowsLengthUnit, depth, 0, minimum, maximum, GetResString(kRowsDepthText),
                         minimum, sliderMax);
}

Prop WaterTaperRow(int32_t id, float taper) {
  return Prop::MakeFloat(id, 0, taper, 0, 0, 99, GetResString(kRowsTaperText), 0, 99);
}

Prop WaterEdgeStyleRow(int32_t id, int32_t style) {
  // Caption and list items travel in one comma-separated string, caption first.
  return Prop::MakeInt(id, style, Prop::kListBox,
                       GetResString(kRowsEdgeStyleText) + "," + GetResString(kRowsEdgeStyleItemsText));
}

void AppendWaterPointRows(std::vector<Prop>& props, int32_t editPointsId, int32_t pointType) {
  props.push_back(Prop(editPointsId, GetResString(kRowsEditPointsText), Prop::kToggle));
  props.push_back(Prop(editPointsId + 1, "", Prop::kShapeOptions));
  // The ids must stay consecutive: with editPointsId 41 the curve type lands on row 43, where the
  // water tools read it.
  props.push_back(
      Prop::MakeInt(editPointsId + 2, pointType, Prop::kCurveType, GetResString(kRowsCurveTypeText)));
}

void AppendRegionMaterialRows(Region& region, std::vector<Prop>& props) {
  // The region fills a list of its own first, so its rows from 37 up can be dropped before they
  // reach props: 36 is kept, 37 is not.
  std::vector<Prop> rows;
  region.GetRegionRows(rows);
  for (Prop& row : rows)
    if (row.id < kRowsFirstOwnRow) props.push_back(std::move(row));
}

void AppendWaterInfoRows(std::vector<Prop>& props, const char* owner, float area,
                         float perimeter) {
  // The group starts closed, and its rows hold finished text rather than numbers.
  props.push_back(WaterGroupRow(kRowsInfoGroupRow, kRowsInfoGroupText, false, owner));
  props.push_back(Prop(kRowsAreaRow, FormatUnitValue(kRowsAreaUnit, area, 1), Prop::kStatic,
                       GetResString(kRowsAreaText)));
  props.push_back(Prop(kRowsPerimeterRow, FormatUnitValue(kRowsLengthUnit, perimeter, 0), Prop::kStatic,
                       GetResString(kRowsPerimeterText)));
}

}  // namespace caldrix
