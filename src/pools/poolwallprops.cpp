/*
 * Connects pool wall property rows with the wall's fields in both directions. BuildPropTemplate
 * lists rows with starting values for the type, and GetProps lists them with the wall's current
 * values. SetProp and GetProp offer an id to the materials first, then to the point rows, then to
 * the closed row and last to the field tables, stopping at the first that takes it. Edits that
 * take effect mark the wall dirty, and material edits also redress the existing meshes through
 * MaterialForKind.
 */
#include <string>
#include <utility>

#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "pools/poolpartkit.h"
#include "pools/poolwall.h"
#include "pools/poolwallpage.h"
#include "walls/linerows.h"
#include "walls/wallsegmentbuilder.h"

namespace caldrix {

namespace {

constexpr int32_t kWallRowNameText = 6520;
constexpr int32_t kWallRowEditTitleText = 6445;
constexpr int32_t kWallRowAddTitleText = 6438;
constexpr int32_t kWallRowWallMaterialText = 6552;
constexpr int32_t kWallRowMoreOptionsText = 6229;
constexpr int32_t kWallRowElevationText = 6289;
constexpr int32_t kWallRowWidthText = 6425;
constexpr int32_t kWallRowClosedText = 6265;
constexpr int32_t kWallRowSwitchSidesText = 6395;
constexpr int32_t kWallRowCornerTypeText = 9311;
constexpr int32_t kWallRowHeightText = 6303;
constexpr int32_t kWallRowCopingGroupText = 6282;
constexpr int32_t kWallRowTypeText = 6504;
constexpr int32_t kWallRowCopingTypeText = 8408;
constexpr int32_t kWallRowCopingKindsText = 9233;
constexpr int32_t kWallRowOverhangText = 9234;
constexpr int32_t kWallRowEditCopingText = 9314;
constexpr int32_t kWallRowTileGroupText = 6279;
constexpr int32_t kWallRowAddTileText = 6512;
constexpr int32_t kWallRowSingleTileText = 9330;
constexpr int32_t kWallRowTileSizeText = 6287;
constexpr int32_t kWallRowInfoText = 1928;
constexpr int32_t kWallRowLengthText = 6310;
constexpr int32_t kWallRowLengthUnit = 1;
constexpr const char* kWallRowGroupName = "PoolWall";
// Ties the point rows to the slots of point data they edit. WallCornerRow, SetWallPointRow and
// GetWallPointRow all receive this one object, so listing, writing and reading agree.
constexpr WallPointRows kWallPointRows{PoolWall::kPointTypeRow, PoolWall::kCornerTypeRow,
                                       PoolWall::kPointHeightRow, PoolWall::kCornerSlot,
                                       PoolWall::kHeightSlot};

// These tables serve SetProp and GetProp alike: a plain field added here can be read and written
// without further code there, but it still needs its row in GetProps. kClosedRow is absent because
// the outline, not a field of the wall, holds that state.
constexpr BoolFieldRow<PoolWall> kPoolWallFlagRows[] = {
    {PoolWall::kSwitchSidesRow, &PoolWall::switchSides},
    {PoolWall::kAddTileRow, &PoolWall::addTile},
    {PoolWall::kSingleTileRow, &PoolWall::singleTile}};
constexpr FloatFieldRow<PoolWall> kPoolWallNumberRows[] = {
    {PoolWall::kElevationRow, &PoolWall::elevation},
    {PoolWall::kWidthRow, &PoolWall::width},
    {PoolWall::kCopingHeightRow, &PoolWall::copingHeight},
    {PoolWall::kCopingOverhangRow, &PoolWall::copingOverhang},
    {PoolWall::kTileSizeRow, &PoolWall::tileSize}};
constexpr IntFieldRow<PoolWall> kPoolWallWholeRows[] = {
    {PoolWall::kCopingTypeRow, &PoolWall::copingType}};
constexpr FieldRows<PoolWall> kPoolWallFieldRows{
    kPoolWallFlagRows, kPoolWallNumberRows, kPoolWallWholeRows, {}};

Prop WallRowGroup(int32_t id, int32_t text, bool open) {
  return Prop(id, GetResString(text), Prop::kGroup, open ? "1" : "0", kWallRowGroupName);
}

// The value range and the slider range are separate: elevation may run from -kMaxElevation to
// kMaxElevation, yet its slider covers 0 to 360.
Prop WallRowLength(int32_t id, float value, int32_t decimals, float low, float high, int32_t text,
                   float sliderLow, float sliderHigh) {
  return Prop::MakeFloat(id, kWallRowLengthUnit, value, decimals, low, high, GetResString(text),
                         sliderLow, sliderHigh);
}

Prop WallRowCopingKinds(int32_t value, int32_t caption) {
  return Prop::MakeInt(PoolWall::kCopingTypeRow, value, Prop::kListBox,
                       GetResString(caption) + "," + GetResString(kWallRowCopingKindsText));
}

}  // namespace

void PoolWall::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A filled template means an earlier call already did the work; without this test a second call
  // would append the rows again.
  if (!props.empty()) return;
  props.push_back(
      Prop(kTitleRow, FormatResString(kWallRowAddTitleText, kWallRowNameText), Prop::kTitle));
  // The object template is built before its rows are appended below, so they come after this
  // template's own title.
  BuildObjectPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(kObjectTypeId));
  props.push_back(WallRowGroup(kWallGroupRow, kWallRowWallMaterialText, true));
  // The texture rows alone: building the template must not load the textures.
  AddMaterialProp(kWallMaterialBase, "data\\retwall\\stone645.jpg",
                  "#material,data\\pool\\finish\\,data\\pool\\tile\\,data\\retwall\\,"
                  "data\\region\\,data\\washes\\,data\\hatch\\",
                  GetResString(6421), GetResString(5347), props, TypeId, 2);
  props.push_back(WallRowGroup(kOptionsGroupRow, kWallRowMoreOptionsText, true));
  props.push_back(WallRowLength(kElevationRow, 0.0f, 0, -kMaxElevation, kMaxElevation,
                                kWallRowElevationText, 0.0f, 360.0f));
  // The width starts at 9 within 1 to 36. GetProps repeats the same limits, so a change of range
  // belongs in both places.
  props.push_back(WallRowLength(kWidthRow, 9.0f, 0, 1.0f, 36.0f, kWallRowWidthText, 1.0f, 36.0f));
  // The template has no outline to ask, so it passes a fixed point type of 1 here and a height of
  // 36 below; GetProps takes both from the outline.
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow, 1);
  props.push_back(WallRowLength(kPointHeightRow, 36.0f, 0, kMinPointHeight, kMaxPointHeight,
                                kWallRowHeightText, 1.0f, 240.0f));
  props.push_back(WallRowGroup(kCopingGroupRow, kWallRowCopingGroupText, false));
  ViewMaterial::GetProps(kCopingBase, "data\\pool\\coping\\Rust.jpg",
                         "#material,data\\pool\\tile\\,data\\pool\\coping\\,data\\retwall\\,"
                         "data\\region\\,data\\washes\\,data\\hatch\\",
                         GetResString(6321), GetResString(5345), props, TypeId, nullptr, nullptr,
                         120);
  props.push_back(Prop(kCopingDividerRow, "", Prop::kDivider));
  props.push_back(WallRowCopingKinds(2, kWallRowTypeText));
  props.push_back(
      WallRowLength(kCopingHeightRow, 2.0f, 1, 0.5f, 8.0f, kWallRowHeightText, 0.5f, 8.0f));
  props.push_back(
      WallRowLength(kCopingOverhangRow, 0.0f, 1, 0.0f, 8.0f, kWallRowOverhangText, 0.0f, 8.0f));
  props.push_back(WallRowGroup(kTileGroupRow, kWallRowTileGroupText, false));
  props.push_back(Prop::MakeCheck(kAddTileRow, 1, GetResString(kWallRowAddTileText)));
  AddMaterialProp(kTileBase, "data\\pool\\tile\\Tile208.jpg", "#material,data\\pool\\tile\\",
                  GetResString(6321), GetResString(5346), props, TypeId, 2);
  props.push_back(Prop(kTileDividerRow, "", Prop::kDivider));
  props.push_back(Prop::MakeCheck(kSingleTileRow, 1, GetResString(kWallRowSingleTileText)));
  props.push_back(
      WallRowLength(kTileSizeRow, 6.0f, 0, 2.0f, 12.0f, kWallRowTileSizeText, 2.0f, 12.0f));
  RegisterPropTemplate(TypeId, &props);
}

void PoolWall::GetProps(std::vector<Prop>& props) {
  // A list that already has rows gets no title, so a caller can put its own first.
  if (props.empty())
    props.push_back(
        Prop(kTitleRow, FormatResString(kWallRowEditTitleText, kWallRowNameText), Prop::kTitle));
  props.push_back(WallRowGroup(kWallGroupRow, kWallRowWallMaterialText, true));
  wallMaterial.GetProps(props);
  props.push_back(WallRowGroup(kOptionsGroupRow, kWallRowMoreOptionsText, true));
  props.push_back(WallRowLength(kElevationRow, elevation, 0, -kMaxElevation, kMaxElevation,
                                kWallRowElevationText, 0.0f, 360.0f));
  props.push_back(WallRowLength(kWidthRow, width, 0, 1.0f, 36.0f, kWallRowWidthText, 1.0f, 36.0f));
  props.push_back(
      Prop::MakeCheck(kClosedRow, IsClosed() ? 1 : 0, GetResString(kWallRowClosedText)));
  props.push_back(
      Prop::MakeCheck(kSwitchSidesRow, switchSides ? 1 : 0, GetResString(kWallRowSwitchSidesText)));
  AppendPointEditRows(props, kEditPointsRow, kShapeOptionsRow, kPointTypeRow,
                      outline.GetCommonPointType());
  props.push_back(WallCornerRow(kWallPointRows, outline, kWallRowCornerTypeText));
  // Two special results are translated before they reach the row: kMixedValue becomes kNoValue and
  // kNoPointValue becomes kNoSelection. Any other number, such as 36, is shown as it is. Without
  // this the markers would appear as heights.
  const float height = outline.GetCommonPointData(kHeightSlot);
  props.push_back(WallRowLength(kPointHeightRow,
                                height == Shape::kMixedValue     ? Prop::kNoValue
                                : height == Shape::kNoPointValue ? Prop::kNoSelection
                                                                 : height,
                                0, kMinPointHeight, kMaxPointHeight, kWallRowHeightText, 1.0f,
                                240.0f));
  props.push_back(WallRowGroup(kCopingGroupRow, kWallRowCopingGroupText, false));
  coping.ListProps(props);
  props.push_back(Prop(kCopingDividerRow, "", Prop::kDivider));
  props.push_back(WallRowCopingKinds(copingType, kWallRowCopingTypeText));
  props.push_back(
      WallRowLength(kCopingHeightRow, copingHeight, 1, 0.5f, 8.0f, kWallRowHeightText, 0.5f, 8.0f));
  props.push_back(WallRowLength(kCopingOverhangRow, copingOverhang, 1, 0.0f, 8.0f,
                                kWallRowOverhangText, 0.0f, 8.0f));
  props.push_back(
      Prop(kEditCopingRow, "#" + std::to_string(kWallRowEditCopingText), Prop::kToggle));
  props.push_back(WallRowGroup(kTileGroupRow, kWallRowTileGroupText, false));
  props.push_back(Prop::MakeCheck(kAddTileRow, addTile ? 1 : 0, GetResString(kWallRowAddTileText)));
  tileMaterial.GetProps(props);
  props.push_back(Prop(kTileDividerRow, "", Prop::kDivider));
  props.push_back(
      Prop::MakeCheck(kSingleTileRow, singleTile ? 1 : 0, GetResString(kWallRowSingleTileText)));
  props.push_back(
      WallRowLength(kTileSizeRow, tileSize, 0, 2.0f, 12.0f, kWallRowTileSizeText, 2.0f, 12.0f));
  props.push_back(WallRowGroup(kInfoGroupRow, kWallRowInfoText, false));
  // Measured on the tessellated outline points, so a curve counts as the sum of its short chords.
  // The row is static text, and SetProp has no case of its own for it.
  props.push_back(Prop(
      kLengthRow,
      FormatUnitValue(kWallRowLengthUnit, GetPolylineLength(outline.outline.points, IsClosed()), 0),
      Prop::kStatic, GetResString(kWallRowLengthText)));
}

// Chooses the material that a mesh of the given kind wears. Seamless coping takes the wall's own
// material, so a change to the wall's look reaches both. The result points into this wall and
// lasts only as long as the wall does; a kind not listed gives null.
const ObjectMaterial* PoolWall::MaterialForKind(int32_t kind) const {
  switch (kind) {
    case kWallCopingMaterialType:
    case kWallRoughCopingMaterialType:
      return copingType == static_cast<int32_t>(CopingKind::kSeamless) ? &wallMaterial
                                                                       : &coping.perspective;
    case kWallCapMaterialType:
      return &tileMaterial;
    case kWallBodyMaterialType:
      return &wallMaterial;
    default:
      return nullptr;
  }
}

void PoolWall::ApplyMaterials() {
  // The callback looks up each material by mesh kind, so seamless coping follows a change to the
  // wall's material here as well.
  RedressMeshes(*model_, false, [this](int32_t kind) { return MaterialForKind(kind); });
}

void PoolWall::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The first material that claims the id ends the search, so the three must not share row ids.
  // With a shared id, the later material would never receive its value.
  if (coping.SetProp(id, value, extra) || wallMaterial.SetProp(id, value, extra) ||
      tileMaterial.SetProp(id, value, extra)) {
    ApplyMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  // There are three outcomes: kOtherRow lets the id go on to the tests below, kChanged marks the
  // wall dirty, and any other result means a point row took the id without a change, so no update
  // is asked for.
  if (const PointRowSet set = SetWallPointRow(kWallPointRows, outline, id, value, extra);
      set != PointRowSet::kOtherRow) {
    if (set == PointRowSet::kChanged) MarkDirty(kDirtyFull);
    return;
  }
  if (id == kClosedRow) {
    if (outline.curves.empty()) return;
    const bool closed = RowValueNumber(value) > 0.0f;
    // Holes go before the curve is opened, since an open line encloses no area for them to lie in.
    // A value of "1" closes the outline and "0" opens it.
    if (!closed) outline.RemoveHoles();
    outline.SetFirstCurveClosed(closed);
  } else if (!SetLineFieldRow(kPoolWallFieldRows, *this, id, value)) {
    return;
  }
  MarkDirty(kDirtyFull);
}

void PoolWall::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // Same order as SetProp, so a value is read from the place it was written to. The calls stop at
  // the first one that answers.
  if (coping.GetProp(id, value, extra) || wallMaterial.GetProp(id, value, extra) ||
      tileMaterial.GetProp(id, value, extra) ||
      GetWallPointRow(kWallPointRows, outline, id, value, extra))
    return;
  if (id == kClosedRow)
    value = IsClosed() ? "1" : "0";
  else
    kPoolWallFieldRows.Get(*this, id, value);
}

PropDlg* PoolWall::CreatePropDlg(const std::vector<Object*>& selection) {
  // The page is made with new and no pointer is kept here, so whoever receives it must see to its
  // lifetime.
  return new PoolWallPropDlg(selection);
}

}  // namespace caldrix
