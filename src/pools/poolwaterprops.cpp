/*
 * Connects PoolWater's settings to the property list: the creation template, the rows of an
 * existing object, and reads and writes of single rows. The curve type goes through
 * kWaterShapeRows, steam and elevation through kWaterFieldRows, while tint and effect are
 * converted by hand. GetProp and SetProp must apply opposite conversions, or a value would shift
 * each time it is read and written back. Area and perimeter come from the outline of the last
 * Update, so an edit reaches them only after the dirty object has been updated.
 */
#include <string>

#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "pools/poolpartkit.h"
#include "pools/poolwater.h"
#include "pools/poolwaterpage.h"
#include "scene/materialslist.h"
#include "walls/linerows.h"
#include "watersurfaces/watereffectlist.h"

namespace caldrix {

namespace {

constexpr int32_t kWaterRowNameText = 9996;
constexpr int32_t kWaterRowListItemText = 9997;
constexpr int32_t kWaterRowListGroupText = 6525;
constexpr int32_t kWaterRowEditTitleText = 6445;
constexpr int32_t kWaterRowAddTitleText = 6438;
constexpr int32_t kWaterRowMoreOptionsText = 6229;
constexpr int32_t kWaterRowElevationText = 6289;
constexpr int32_t kWaterRowTintText = 7182;
constexpr int32_t kWaterRowSteamText = 9994;
constexpr int32_t kWaterRowEditPointsText = 6286;
constexpr int32_t kWaterRowCurveTypeText = 6121;
constexpr int32_t kWaterRowInfoText = 1928;
constexpr int32_t kWaterRowAreaText = 6248;
constexpr int32_t kWaterRowPerimeterText = 6358;
constexpr int32_t kWaterRowLengthUnit = 1;
constexpr int32_t kWaterRowAreaUnit = 9;
constexpr const char* kWaterRowGroupName = "PoolWater";

Prop WaterRowGroup(int32_t id, int32_t text, bool open) {
  return Prop(id, GetResString(text), Prop::kGroup, open ? "1" : "0", kWaterRowGroupName);
}

Prop WaterRowElevation(float value) {
  return Prop::MakeFloat(PoolWater::kElevationRow, kWaterRowLengthUnit, value, 0,
                         -PoolWater::kMaxElevation, PoolWater::kMaxElevation,
                         GetResString(kWaterRowElevationText), -360.0f, 360.0f);
}

// The list offers the effects after "no water": list index i is effect i + 1.
Prop WaterRowEffects(int32_t index) {
  return Prop::MakeInt(PoolWater::kWaterEffectRow, index, Prop::kListBox, WaterEffectList());
}

// The last argument closes the line, so a square of four points with 120 inch sides measures 480,
// not 360.
float WaterRowPlanLength(const Polyline& line) {
  return GetPolylineLengthXZ(line.points.data(), static_cast<int>(line.points.size()), true);
}

// The water's outline is always closed.
constexpr LineShapeRows kWaterShapeRows{-1, PoolWater::kPointTypeRow};
constexpr BoolFieldRow<PoolWater> kWaterFlagRows[] = {
    {PoolWater::kAddSteamRow, &PoolWater::addSteam}};
constexpr FloatFieldRow<PoolWater> kWaterNumberRows[] = {
    {PoolWater::kElevationRow, &PoolWater::elevation}};
constexpr FieldRows<PoolWater> kWaterFieldRows{kWaterFlagRows, kWaterNumberRows, {}, {}};
}  // namespace

void PoolWater::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A filled template means an earlier call has done the work; without this check its rows would
  // be appended twice.
  if (!props.empty()) return;
  props.push_back(
      Prop(kTitleRow, FormatResString(kWaterRowAddTitleText, kWaterRowNameText), Prop::kTitle));
  // The object template is built first because its rows are copied in on the next line. `props` is
  // held across this call, so GetPropTemplate must give references that stay valid when other
  // types' templates are added.
  BuildObjectPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(kObjectTypeId));
  props.push_back(WaterRowGroup(kOptionsGroupRow, kWaterRowMoreOptionsText, true));
  // Water made from the template starts 3 inches above its ground, while the member's own initial
  // value is 1.
  props.push_back(WaterRowElevation(3.0f));
  props.push_back(Prop::MakeColor(kWaterColorRow, 0xFFFFFFFFu, GetResString(kWaterRowTintText)));
  // Index 1 becomes effect 2 in ApplyPropValues.
  props.push_back(WaterRowEffects(1));
  props.push_back(Prop::MakeCheck(kAddSteamRow, 0, GetResString(kWaterRowSteamText)));
  props.push_back(
      Prop(kEditPointsRow, GetResString(kWaterRowEditPointsText), Prop::kToggle, "0,2"));
  props.push_back(Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(
      Prop::MakeInt(kPointTypeRow, 0, Prop::kCurveType, GetResString(kWaterRowCurveTypeText)));
  RegisterPropTemplate(TypeId, &props);
}

void PoolWater::GetProps(std::vector<Prop>& props) {
  // The title goes in only when this object starts the list; rows already there keep their own
  // heading.
  if (props.empty())
    props.push_back(
        Prop(kTitleRow, FormatResString(kWaterRowEditTitleText, kWaterRowNameText), Prop::kTitle));
  props.push_back(WaterRowGroup(kOptionsGroupRow, kWaterRowMoreOptionsText, true));
  props.push_back(WaterRowElevation(elevation));
  props.push_back(Prop::MakeColor(kWaterColorRow, waterColor, GetResString(kWaterRowTintText)));
  // Effect 2 shows as index 1; a loaded effect 0 gives -1, which is no entry of the list.
  props.push_back(WaterRowEffects(waterEffect - 1));
  props.push_back(
      Prop::MakeCheck(kAddSteamRow, addSteam ? 1 : 0, GetResString(kWaterRowSteamText)));
  props.push_back(
      Prop(kEditPointsRow, GetResString(kWaterRowEditPointsText), Prop::kToggle, "0,2"));
  props.push_back(Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(Prop::MakeInt(kPointTypeRow, outline.GetCommonPointType(), Prop::kCurveType,
                                GetResString(kWaterRowCurveTypeText)));
  props.push_back(WaterRowGroup(kInfoGroupRow, kWaterRowInfoText, false));
  props.push_back(Prop(
      kAreaRow, FormatUnitValue(kWaterRowAreaUnit, GetPolygonAreaXZ(outline.outline.points), 0),
      Prop::kStatic, GetResString(kWaterRowAreaText)));
  props.push_back(Prop(kPerimeterRow,
                       FormatUnitValue(kWaterRowLengthUnit, outline.outline.GetPlanLength(), 0),
                       Prop::kStatic, GetResString(kWaterRowPerimeterText)));
}

void PoolWater::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // There are three outcomes: another row's id goes on down the chain, an unchanged value returns
  // without an update, and a changed one drops through to MarkDirty.
  if (const PointRowSet set = SetLineShapeRow(kWaterShapeRows, outline, id, value, extra);
      set != PointRowSet::kOtherRow) {
    if (set == PointRowSet::kUnchanged) return;
  } else if (id == kWaterColorRow) {
    waterColor = static_cast<uint32_t>(ParseCInteger(value));
  } else if (id == kWaterEffectRow) {
    // Index 3 stores effect 4; GetProp takes the 1 off again.
    waterEffect = static_cast<int32_t>(ParseCInteger(value)) + 1;
  } else if (!SetLineFieldRow(kWaterFieldRows, *this, id, value)) {
    // An id that nothing here handles changes nothing, so no rebuild is asked for.
    return;
  }
  MarkDirty(kDirtyFull);
}

void PoolWater::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetLineShapeRow(kWaterShapeRows, outline, id, value, extra) ||
      kWaterFieldRows.Get(*this, id, value))
    return;
  // The tint is given in decimal, so opaque white reads as 4294967295. An id that matches neither
  // test leaves `value` untouched here.
  if (id == kWaterColorRow)
    value = std::to_string(waterColor);
  else if (id == kWaterEffectRow)
    value = std::to_string(waterEffect - 1);
}

PropDlg* PoolWater::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PoolWaterPropDlg(selection);
}

void PoolWater::AddToMaterialList(MaterialList& list) {
  // Two entries go in under the same texts, the area first and then the closed perimeter, told
  // apart by their units.
  list.AddMaterialListItem(*this, kWaterRowListGroupText, kWaterRowListItemText, "",
                           GetPolygonAreaXZ(outline.outline.points), kWaterRowAreaUnit, 0.0f);
  list.AddMaterialListItem(*this, kWaterRowListGroupText, kWaterRowListItemText, "",
                           WaterRowPlanLength(outline.outline), kWaterRowLengthUnit, 0.0f);
}

}  // namespace caldrix
