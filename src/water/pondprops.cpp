/*
 * Turns a pond's settings into property rows and edited rows back into settings, and lists its
 * quantities for the material list. The tool's template and a placed pond go through the same row
 * builder, fed by PondRowValues, so the pond's own rows have the same order in both. Reading or
 * writing one row tries the shared dug-water rows first, then the pond's own, then Region.
 */
#include <cmath>
#include <string>
#include <vector>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/viewmaterial.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "scene/materialslist.h"
#include "water/pond.h"
#include "water/pondpage.h"
#include "water/waterrows.h"
#include "watersurfaces/watereffectlist.h"

namespace caldrix {

namespace {

constexpr int32_t kPondRowWaterLevelText = 6559;
constexpr int32_t kPondRowAddFishText = 9752;
constexpr int32_t kPondRowAddSteamText = 9994;
constexpr int32_t kPondRowVolumeText = 6697;
constexpr int32_t kPondRowListGroupText = 6069;
constexpr int32_t kPondRowListItemText = 6096;
constexpr int32_t kPondRowVolumeUnit = 10;
constexpr int32_t kPondRowMaterialGroupRow = 12;

// The values the pond's own rows show: the tool's defaults or an object's.
struct PondRowValues {
  // The template shows these values as they stand, since it passes a default PondRowValues. Water
  // level, effect, fish and steam agree with what a new Pond starts with, so a change here belongs
  // there too.
  float depth = 24.0f;
  float taper = 0.0f;
  float waterLevel = 85.0f;
  int32_t waterEffect = 2;
  int32_t edgeStyle = 1;
  bool addFish = true;
  bool addSteam = false;
  int32_t pointType = 1;
};

void PondRowAppendPondRows(std::vector<Prop>& props, const PondRowValues& v) {
  props.push_back(WaterGroupRow(Pond::kOptionsGroupRow, 6229, true, "Pond"));
  props.push_back(WaterDepthRow(Pond::kDepthRow, v.depth, Pond::kMinDepth, Pond::kMaxDepth, 120));
  props.push_back(WaterTaperRow(Pond::kTaperRow, v.taper));
  // A percentage of the depth, limited to 0 to 100; at 85 the water lies 15 percent of the depth
  // below its full height.
  props.push_back(Prop::MakeFloat(Pond::kWaterLevelRow, 0, v.waterLevel, 0, 0, 100,
                                  GetResString(kPondRowWaterLevelText), 0, 100));
  // The row holds a position in the effect list, not the stored effect number; SetProp and GetProp
  // convert the same way.
  props.push_back(Prop::MakeInt(Pond::kWaterEffectRow, WaterEffectListIndex(v.waterEffect),
                                Prop::kListBox, WaterEffectList()));
  props.push_back(WaterEdgeStyleRow(Pond::kEdgeStyleRow, v.edgeStyle));
  props.push_back(Prop::MakeCheck(Pond::kAddFishRow, v.addFish ? 1 : 0, GetResString(kPondRowAddFishText)));
  props.push_back(
      Prop::MakeCheck(Pond::kAddSteamRow, v.addSteam ? 1 : 0, GetResString(kPondRowAddSteamText)));
  AppendWaterPointRows(props, Region::kEditPointsProp, v.pointType);
}

}  // namespace

void Pond::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A filled template is left alone, so a second call does not add the rows twice.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(6438, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(WaterGroupRow(kPondRowMaterialGroupRow, 6227, true, "Region"));
  ViewMaterial::GetProps(Region::kAreaMaterialProp, kFillTexture, kFillFolders,
                         GetResString(6321), GetResString(5329), props, TypeId, nullptr, nullptr,
                         kWaterBedRowFlags);
  PondRowAppendPondRows(props, PondRowValues{});
  RockEdging::AppendTemplateRows(props, kRockRows, TypeId, kDefaultRockSize);
  RegisterPropTemplate(TypeId, &props);
}

void Pond::GetProps(std::vector<Prop>& props) {
  // The title goes only into an empty list; otherwise the rows are added after what the caller
  // already has.
  if (props.empty()) props.push_back(Prop(kTitleRow, FormatResString(6445, kNameText), Prop::kTitle));
  AppendRegionMaterialRows(*this, props);
  PondRowValues values;
  // The row shows a positive depth, while ApplyPondValues stores it negated in topologyHeight: 24
  // is kept as -24.
  values.depth = Depth();
  values.taper = topologyTaper;
  values.waterLevel = waterLevel;
  values.waterEffect = waterEffect;
  values.edgeStyle = edgeStyle;
  values.addFish = addFish;
  values.addSteam = addSteam;
  values.pointType = shape.GetCommonPointType();
  PondRowAppendPondRows(props, values);
  rocks.AppendObjectRows(props);
  AppendWaterInfoRows(props, "Pond", Area(), shape.outline.GetPlanLength());
  // For show only: the volume follows from depth and area. An outline of 120 by 60 inches, 24
  // deep, gives 24 * 7200 * 0.75 = 129600 cubic inches.
  props.push_back(Prop(kVolumeRow, FormatUnitValue(kPondRowVolumeUnit, Volume(), 0), Prop::kStatic,
                       GetResString(kPondRowVolumeText)));
}

void Pond::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // A row handled here returns before the MarkDirty below, which therefore covers only the three
  // cases of this switch.
  if (SetDugWaterRow(id, value, extra)) return;
  const double number = ParseCDouble(value);
  switch (id) {
    case kWaterEffectRow:
      waterEffect = WaterEffectFromListIndex(static_cast<int32_t>(number));
      break;
    case kAddSteamRow:
      addSteam = number > 0;
      break;
    case kAddFishRow:
      // Any number above zero switches it on, so the "1" and "0" that GetProp writes read back
      // unchanged.
      addFish = number > 0;
      break;
    default:
      // Region deals with the rest by itself, hence the return past MarkDirty.
      Region::SetProp(id, value, extra);
      return;
  }
  MarkDirty(kDirtyFull);
}

void Pond::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetDugWaterRow(id, value, extra)) return;
  switch (id) {
    case kWaterEffectRow:
      value = std::to_string(WaterEffectListIndex(waterEffect));
      return;
    case kAddSteamRow:
      value = addSteam ? "1" : "0";
      return;
    case kAddFishRow:
      value = addFish ? "1" : "0";
      return;
    default:
      Region::GetProp(id, value, extra);
  }
}

PropDlg* Pond::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PondPropDlg(selection);
}

void Pond::AddToMaterialList(MaterialList& list) {
  const std::string& texture = areaMaterial.perspective.TextureName();
  // One texture is listed three times with different quantities: the area, the outline length and
  // the volume. All three come from the current outline, so the list follows a reshaped pond.
  list.AddMaterialListItem(*this, kPondRowListGroupText, kPondRowListItemText, texture, Area(), 9, 0.0f);
  list.AddMaterialListItem(*this, kPondRowListGroupText, kPondRowListItemText, texture,
                           GetPolylineLength(shape.outline.points, true), 1, 0.0f);
  list.AddMaterialListItem(*this, kPondRowListGroupText, kPondRowListItemText, texture, Volume(), kPondRowVolumeUnit,
                           0.0f);
  // The rocks add their own entries, apart from the bed material.
  rocks.AddToMaterialList(list, *this);
}

}  // namespace caldrix
