/*
 * Describes a retaining wall as property rows and moves values between those rows and the wall.
 * BuildPropTemplate makes the rows and defaults for walls yet to be drawn, while GetProps lists
 * the current values of an existing one. SetProp and GetProp offer a row id to the materials
 * first, then to the point rows, and last to the wall's own fields through the tables at the top.
 * An accepted change ends in MarkDirty so that the wall is rebuilt. A new plain field needs a
 * table entry as well as a row in the lists.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "render/textures/texture.h"
#include "walls/linerows.h"
#include "walls/retwall.h"
#include "walls/retwallpage.h"

namespace caldrix {

namespace {

// String table ids, turned into text when the rows are built.
constexpr int32_t kNameText = 6473;
constexpr int32_t kEditTitleText = 6445;
constexpr int32_t kAddTitleText = 6438;
constexpr int32_t kCapText = 9238;
constexpr int32_t kTypeText = 6504;
constexpr int32_t kCopingKindsText = 9233;
constexpr int32_t kHeightText = 6303;
constexpr int32_t kOverhangText = 9234;
constexpr int32_t kWallMaterialText = 6552;
constexpr int32_t kMoreOptionsText = 6229;
constexpr int32_t kElevationText = 6289;
constexpr int32_t kWidthText = 6425;
constexpr int32_t kNewWidthText = 6422;
constexpr int32_t kClosedText = 6265;
constexpr int32_t kSwitchSidesText = 6395;
constexpr int32_t kSteppedText = 6393;
constexpr int32_t kAutoHeightText = 6250;
constexpr int32_t kCornerTypeText = 9311;
constexpr int32_t kWallHeightText = 6420;
constexpr int32_t kCutGroupText = 9931;
constexpr int32_t kCutTerrainText = 6276;
constexpr int32_t kReverseCutText = 6355;
constexpr int32_t kCutDistText = 9929;
constexpr int32_t kCutTaperText = 9972;
constexpr int32_t kEditCutEndsText = 9932;
constexpr int32_t kInfoText = 1928;
constexpr int32_t kLengthText = 6310;
constexpr int32_t kLengthUnit = 1;
// Marks the cut taper as a plain number, so it is not shown as a length.
constexpr int32_t kNumberUnit = 0;
constexpr int32_t kMaterialRowFlags = 3;
constexpr const char* kCopingTexture = "data\\region\\concrete38.jpg";
constexpr const char* kWallTexture = "data\\retwall\\brick37.jpg";
constexpr const char* kWallLibraryFolders =
    "#material,data\\retwall\\,data\\region\\,data\\washes\\,data\\hatch\\";
constexpr const char* kCopingLibraryFolders =
    "#material,data\\pool\\tile\\,data\\pool\\coping\\,data\\retwall\\,data\\region\\,"
    "data\\washes\\,data\\hatch\\";
// These values live in the outline's points, not in the wall, which is why the field tables below
// leave them out.
constexpr WallPointRows kRetWallPointRows{RetWall::kPointTypeRow, RetWall::kCornerTypeRow,
                                          RetWall::kPointHeightRow, RetWall::kCornerSlot,
                                          RetWall::kHeightSlot};

// The point type is a wall point row.
constexpr LineShapeRows kRetWallShapeRows{RetWall::kClosedRow, -1};
// Not the cut-terrain row: turning the cut off first gives the ground under the wall back.
constexpr BoolFieldRow<RetWall> kRetWallFlagRows[] = {
    {RetWall::kSwitchSidesRow, &RetWall::switchSides},
    {RetWall::kSteppedRow, &RetWall::stepped},
    {RetWall::kAutoHeightRow, &RetWall::autoWallHeight},
    {RetWall::kReverseCutRow, &RetWall::reverseCutDir}};
// Rows here are written straight into the member. SetProp calls ClampValues afterwards, so limits
// must be kept there as well as in the rows.
constexpr FloatFieldRow<RetWall> kRetWallNumberRows[] = {
    {RetWall::kElevationRow, &RetWall::elevation},
    {RetWall::kWidthRow, &RetWall::width},
    {RetWall::kCopingHeightRow, &RetWall::copingHeight},
    {RetWall::kCopingOverhangRow, &RetWall::copingOverhang},
    {RetWall::kCutDistRow, &RetWall::cutDist},
    {RetWall::kCutTaperRow, &RetWall::cutTaper}};
constexpr IntFieldRow<RetWall> kRetWallWholeRows[] = {
    {RetWall::kCopingTypeRow, &RetWall::copingType}};
constexpr FieldRows<RetWall> kRetWallFieldRows{
    kRetWallFlagRows, kRetWallNumberRows, kRetWallWholeRows, {}};

// `open` decides whether the group starts unfolded.
Prop Group(int32_t id, int32_t text, bool open) {
  return Prop(id, GetResString(text), Prop::kGroup, open ? "1" : "0", "RetWall");
}

// `low` and `high` bound the value, while the slider may cover a narrower, handier range:
// elevation accepts negative values, but its slider runs from 0 to 360.
Prop Length(int32_t id, float value, float low, float high, int32_t text, float sliderLow,
            float sliderHigh) {
  return Prop::MakeFloat(id, kLengthUnit, value, 2, low, high, GetResString(text), sliderLow,
                         sliderHigh);
}

// The label and the choices travel in one comma-separated string with the label first, so a comma
// inside the label would shift the choices.
Prop CopingKinds(int32_t value) {
  return Prop::MakeInt(RetWall::kCopingTypeRow, value, Prop::kListBox,
                       GetResString(kTypeText) + "," + GetResString(kCopingKindsText));
}

}  // namespace

// Builds the rows once per type; a template that already has rows is left alone. Closed, switch
// sides, cut taper and the cut-end toggle are not added here, as they appear only for an existing
// wall.
void RetWall::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kAddTitleText, kNameText), Prop::kTitle));
  // The base template must exist before its rows are copied into this one.
  BuildObjectPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(kObjectTypeId));
  props.push_back(Group(kCapGroupRow, kCapText, false));
  ViewMaterial::GetProps(kViewMaterialRow, kCopingTexture, kCopingLibraryFolders,
                         GetResString(6321), GetResString(5332), props, TypeId, nullptr, nullptr,
                         kMaterialRowFlags);
  props.push_back(Prop(kDividerRow, "", Prop::kDivider));
  // New walls start with coping kind 4, a height of 2 and no overhang.
  props.push_back(CopingKinds(4));
  props.push_back(Length(kCopingHeightRow, 2.0f, kMinCopingHeight, kMaxCopingSize, kHeightText,
                         kMinCopingHeight, kMaxCopingSize));
  props.push_back(
      Length(kCopingOverhangRow, 0.0f, 0.0f, kMaxCopingSize, kOverhangText, 0.0f, kMaxCopingSize));
  props.push_back(Group(kWallGroupRow, kWallMaterialText, true));
  // The texture row alone: building the template must not load the texture.
  AddMaterialProp(kWallMaterialRow, kWallTexture, kWallLibraryFolders, GetResString(6421),
                  GetResString(5332), props, TypeId, 2);
  props.push_back(Group(kOptionsGroupRow, kMoreOptionsText, true));
  // The default elevation of 0 sits at the slider's lower end; a lower value has to be typed in.
  props.push_back(
      Length(kElevationRow, 0.0f, -kMaxElevation, kMaxElevation, kElevationText, 0.0f, 360.0f));
  props.push_back(Length(kWidthRow, 12.0f, kMinWidth, kMaxWidth, kNewWidthText, 1.0f, 36.0f));
  props.push_back(Prop::MakeCheck(kSteppedRow, 0, GetResString(kSteppedText)));
  props.push_back(Prop::MakeCheck(kAutoHeightRow, 0, GetResString(kAutoHeightText)));
  // The final 1 is the point type that new points start with.
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow, 1);
  props.push_back(Length(kPointHeightRow, 60.0f, kMinPointHeight, kMaxPointHeight, kWallHeightText,
                         1.0f, 600.0f));
  props.push_back(Group(kCutGroupRow, kCutGroupText, false));
  props.push_back(Prop::MakeCheck(kCutTerrainRow, 0, GetResString(kCutTerrainText)));
  props.push_back(Prop::MakeCheck(kReverseCutRow, 0, GetResString(kReverseCutText)));
  props.push_back(
      Length(kCutDistRow, 240.0f, kMinCutDist, kMaxCutDist, kCutDistText, kMinCutDist, 6000.0f));
  // Registered last, when the rows are complete.
  RegisterPropTemplate(TypeId, &props);
}

// Appends to `props`. The title is added only to an empty list, so a caller that has already put
// in its own heading keeps it. The row ids match those of the template, which lets both pages
// share their control rules.
void RetWall::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kEditTitleText, kNameText), Prop::kTitle));
  props.push_back(Group(kCapGroupRow, kCapText, false));
  // The materials list their own rows from their current state, where the template uses default
  // textures.
  viewMaterial.ListProps(props);
  props.push_back(Prop(kDividerRow, "", Prop::kDivider));
  props.push_back(CopingKinds(copingType));
  props.push_back(Length(kCopingHeightRow, copingHeight, kMinCopingHeight, kMaxCopingSize,
                         kHeightText, kMinCopingHeight, kMaxCopingSize));
  props.push_back(Length(kCopingOverhangRow, copingOverhang, 0.0f, kMaxCopingSize, kOverhangText,
                         0.0f, kMaxCopingSize));
  props.push_back(Group(kWallGroupRow, kWallMaterialText, true));
  wallMaterial.GetProps(props);
  props.push_back(Group(kOptionsGroupRow, kMoreOptionsText, true));
  props.push_back(Length(kElevationRow, elevation, -kMaxElevation, kMaxElevation, kElevationText,
                         0.0f, 360.0f));
  props.push_back(Length(kWidthRow, width, kMinWidth, kMaxWidth, kWidthText, 1.0f, 36.0f));
  props.push_back(Prop::MakeCheck(kClosedRow, IsClosed() ? 1 : 0, GetResString(kClosedText)));
  props.push_back(
      Prop::MakeCheck(kSwitchSidesRow, switchSides ? 1 : 0, GetResString(kSwitchSidesText)));
  props.push_back(Prop::MakeCheck(kSteppedRow, stepped ? 1 : 0, GetResString(kSteppedText)));
  props.push_back(
      Prop::MakeCheck(kAutoHeightRow, autoWallHeight ? 1 : 0, GetResString(kAutoHeightText)));
  // Shows one type for the points concerned, as the outline reports it.
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow,
                      outline.GetCommonPointType());
  props.push_back(WallCornerRow(kRetWallPointRows, outline, kCornerTypeText));
  // The outline can answer with a marker instead of a height. Both markers are translated to the
  // row's own markers, or they would show up as numbers; a real common height such as 60 passes
  // through unchanged.
  const float height = outline.GetCommonPointData(kHeightSlot);
  props.push_back(Length(kPointHeightRow,
                         height == Shape::kMixedValue     ? Prop::kNoSelection
                         : height == Shape::kNoPointValue ? Prop::kNoValue
                                                          : height,
                         kMinPointHeight, kMaxPointHeight, kHeightText, 1.0f, 600.0f));
  props.push_back(Group(kCutGroupRow, kCutGroupText, false));
  props.push_back(
      Prop::MakeCheck(kCutTerrainRow, cutTerrain ? 1 : 0, GetResString(kCutTerrainText)));
  props.push_back(
      Prop::MakeCheck(kReverseCutRow, reverseCutDir ? 1 : 0, GetResString(kReverseCutText)));
  props.push_back(
      Length(kCutDistRow, cutDist, kMinCutDist, kMaxCutDist, kCutDistText, kMinCutDist, 6000.0f));
  // Runs from 0 to 100 without decimals, with the slider covering the full range.
  props.push_back(Prop::MakeFloat(kCutTaperRow, kNumberUnit, cutTaper, 0, 0.0f, 100.0f,
                                  GetResString(kCutTaperText), 0.0f, 100.0f));
  // Carries no value of the wall: the page reacts to it by switching the view tool.
  props.push_back(Prop(kEditCutEndsRow, GetResString(kEditCutEndsText), Prop::kToggle));
  props.push_back(Group(kInfoGroupRow, kInfoText, false));
  // Measured in plan when the rows are listed and shown as fixed text; SetProp has no case for it.
  props.push_back(Prop(kLengthRow, FormatUnitValue(kLengthUnit, outline.outline.GetPlanLength(), 0),
                       Prop::kStatic, GetResString(kLengthText)));
}

// Each handler says whether the row was its own, and the first to accept it ends the search. Rows
// that belong to nothing here leave the wall untouched.
void RetWall::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (viewMaterial.SetProp(id, value, extra) || wallMaterial.SetProp(id, value, extra) ||
      accentRows[static_cast<size_t>(curAccentRow)].material.SetProp(id, value, extra)) {
    // The materials are applied before the wall is marked, so the rebuild starts from the new
    // ones.
    ApplyMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  // There are three outcomes: another row goes on to the cases below, a changed point row is
  // clamped and rebuilt, and a point row without a change returns with no rebuild.
  if (const PointRowSet set = SetWallPointRow(kRetWallPointRows, outline, id, value, extra);
      set != PointRowSet::kOtherRow) {
    if (set == PointRowSet::kChanged) {
      ClampValues();
      MarkDirty(kDirtyFull);
    }
    return;
  }
  if (id == kCutTerrainRow) {
    // The text is read as a number and anything above 0 is on, so "1" turns the cut on and "0"
    // turns it off.
    const bool flag = RowValueNumber(value) > 0.0f;
    // The ground under the wall's last box comes back when the cut goes.
    if (!flag && cutTerrain) GetSceneServices().AccumulateDirtyRegions(*this);
    cutTerrain = flag;
  } else if (id == kClosedRow) {
    // Setting the outline to the closed state it already has returns here and saves a rebuild.
    if (SetLineShapeRow(kRetWallShapeRows, outline, id, value, extra) == PointRowSet::kUnchanged)
      return;
  } else if (!SetLineFieldRow(kRetWallFieldRows, *this, id, value)) {
    return;
  }
  // Clamping comes before the rebuild is requested, so the new mesh never sees a value outside the
  // limits.
  ClampValues();
  MarkDirty(kDirtyFull);
}

// Asks in the same order as SetProp, so a row is read from the place it is written to. Keep the
// two in step when adding a row.
void RetWall::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (viewMaterial.GetProp(id, value, extra) || wallMaterial.GetProp(id, value, extra) ||
      accentRows[static_cast<size_t>(curAccentRow)].material.GetProp(id, value, extra) ||
      GetWallPointRow(kRetWallPointRows, outline, id, value, extra))
    return;
  // Read by hand because the row is kept out of the flag table.
  if (id == kCutTerrainRow)
    value = cutTerrain ? "1" : "0";
  else if (!GetLineShapeRow(kRetWallShapeRows, outline, id, value, extra))
    kRetWallFieldRows.Get(*this, id, value);
}

// The page is created with plain new and no pointer to it is kept here, so its lifetime is up to
// the caller.
PropDlg* RetWall::CreatePropDlg(const std::vector<Object*>& selection) {
  return new RetWallPropDlg(selection);
}

}  // namespace caldrix
