// The pool decking's property rows, the settings of new deckings and the row edits.

#include <algorithm>
#include <cmath>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "outline/shaperows.h"
#include "pools/pooldecking.h"
#include "pools/pooldeckingpage.h"

namespace caldrix {

namespace {

// These numbers go through GetResString or FormatResString, except for the two button captions,
// which DeckToggleText passes on as numbers.
constexpr int32_t kDeckAddTitleText = 6438;
constexpr int32_t kDeckEditTitleText = 6445;
constexpr int32_t kDeckSurfaceGroupText = 6314;
constexpr int32_t kDeckOptionsGroupText = 6229;
constexpr int32_t kDeckElevationText = 6289;
constexpr int32_t kDeckHeightText = 6303;
constexpr int32_t kDeckAutoTrimText = 8412;
constexpr int32_t kDeckEditPointsText = 6286;
constexpr int32_t kDeckCurveTypeText = 6121;
constexpr int32_t kDeckCornerTypeText = 9311;
constexpr int32_t kDeckBaseGroupText = 10683;
constexpr int32_t kDeckDefaultBaseText = 9657;
constexpr int32_t kDeckCopingGroupText = 6282;
constexpr int32_t kDeckCopingTypeText = 8408;
constexpr int32_t kDeckTypeText = 6504;
constexpr int32_t kDeckCopingKindsText = 9233;
constexpr int32_t kDeckLengthText = 6310;
constexpr int32_t kDeckOverhangText = 9234;
constexpr int32_t kDeckEditCopingText = 9315;
constexpr int32_t kDeckTileGroupText = 6279;
constexpr int32_t kDeckAddTileText = 6512;
constexpr int32_t kDeckSingleTileText = 9330;
constexpr int32_t kDeckTileSizeText = 6287;
constexpr int32_t kDeckInfoText = 1928;
constexpr int32_t kDeckAreaText = 6248;
constexpr int32_t kDeckInnerPerimeterText = 10759;
constexpr int32_t kDeckOuterPerimeterText = 10760;
constexpr int32_t kDeckCalculateText = 8567;
constexpr int32_t kDeckMaterialText = 6321;
// Unit codes for MakeFloat and FormatUnitValue: lengths and perimeters share the first, and only
// the area read-out uses the second.
constexpr int32_t kDeckLengthUnit = 1;
constexpr int32_t kDeckAreaUnit = 9;
constexpr int32_t kDeckMaterialRowFlags = 120;
// The read-outs wear the colours of the highlights they stand for.
constexpr const char* kDeckAreaNoteColour = "16767656";
constexpr const char* kDeckPerimeterNoteColour = "10813439";

// The open state travels as the row's text value, "1" or "0", and the settings list and a
// decking's list both build their groups here.
Prop DeckGroup(int32_t id, int32_t text, bool open) {
  return Prop(id, GetResString(text), Prop::kGroup, open ? "1" : "0", "PoolDecking");
}

// Low and high bound the value, while the slider may cover a narrower stretch of that range. Rows
// that name no slider range pass the two sentinels instead.
Prop DeckLength(int32_t id, float value, int32_t flag, float low, float high, int32_t text,
                float sliderLow = Prop::kNoSelection, float sliderHigh = Prop::kNoValue) {
  return Prop::MakeFloat(id, kDeckLengthUnit, value, flag, low, high, GetResString(text), sliderLow,
                         sliderHigh);
}

// Unlike the other captions, the text is not looked up here: 9315 becomes "#9315", so the row
// carries a reference to the string rather than the string.
std::string DeckToggleText(int32_t text) { return "#" + std::to_string(text); }

// The rows from the elevation to the curve type, for a decking or the settings of new ones.
void DeckAppendOptionRows(std::vector<Prop>& props, float elevation, float height, bool autoTrim,
                          int32_t pointType) {
  props.push_back(DeckGroup(PoolDecking::kOptionsGroupRow, kDeckOptionsGroupText, true));
  // The slider starts at 0, so an elevation below the ground lies within the row's limits but
  // outside the slider's 0 to 360.
  props.push_back(DeckLength(PoolDecking::kElevationRow, elevation, 0, -PoolDecking::kMaxElevation,
                             PoolDecking::kMaxElevation, kDeckElevationText, 0.0f, 360.0f));
  // The row allows up to 600, though the slider stops at 240; both start at 1.
  props.push_back(
      DeckLength(PoolDecking::kHeightRow, height, 0, 1.0f, 600.0f, kDeckHeightText, 1.0f, 240.0f));
  props.push_back(Prop::MakeCheck(PoolDecking::kAutoTrimRow, autoTrim ? 1 : 0,
                                  GetResString(kDeckAutoTrimText)));
  props.push_back(
      Prop(PoolDecking::kEditPointsRow, GetResString(kDeckEditPointsText), Prop::kToggle, "0,2"));
  props.push_back(Prop(PoolDecking::kShapeOptionsRow, "", Prop::kShapeOptions));
  // The settings pass a fixed type here, whereas a decking passes the type its outline reports as
  // common to its points.
  props.push_back(Prop::MakeInt(PoolDecking::kPointTypeRow, pointType, Prop::kCurveType,
                                GetResString(kDeckCurveTypeText)));
}

// The caption of the type row is a parameter because the settings list and a decking's list name
// it differently; the remaining rows are the same for both.
void DeckAppendCopingRows(std::vector<Prop>& props, int32_t typeCaption, int32_t type, float length,
                          float height, float overhang) {
  props.push_back(Prop(PoolDecking::kCopingDividerRow, "", Prop::kDivider));
  // The list box gets its caption and its choices in one text, the caption first and a comma
  // between them.
  props.push_back(
      Prop::MakeInt(PoolDecking::kCopingTypeRow, type, Prop::kListBox,
                    GetResString(typeCaption) + "," + GetResString(kDeckCopingKindsText)));
  props.push_back(
      DeckLength(PoolDecking::kCopingLengthRow, length, 0, 2.0f, 24.0f, kDeckLengthText));
  props.push_back(
      DeckLength(PoolDecking::kCopingHeightRow, height, 1, 0.5f, 8.0f, kDeckHeightText));
  props.push_back(
      DeckLength(PoolDecking::kCopingOverhangRow, overhang, 1, 0.0f, 8.0f, kDeckOverhangText));
}

void DeckAppendTileRows(std::vector<Prop>& props, bool single, float size) {
  props.push_back(Prop(PoolDecking::kTileDividerRow, "", Prop::kDivider));
  props.push_back(Prop::MakeCheck(PoolDecking::kSingleTileRow, single ? 1 : 0,
                                  GetResString(kDeckSingleTileText)));
  props.push_back(DeckLength(PoolDecking::kTileSizeRow, size, 0, 2.0f, 12.0f, kDeckTileSizeText));
}

// The coping type is not here: it is held within the kinds there are.
constexpr BoolFieldRow<PoolDecking> kDeckingFlagRows[] = {
    {PoolDecking::kAutoTrimRow, &PoolDecking::autoTrim},
    {PoolDecking::kDefaultBaseRow, &PoolDecking::defaultBase},
    {PoolDecking::kAddTileRow, &PoolDecking::addTile},
    {PoolDecking::kSingleTileRow, &PoolDecking::singleTile}};
// Only the elevation names limits in this table, the same ones that its row shows and that
// ApplyPropValues clamps to.
constexpr FloatFieldRow<PoolDecking> kDeckingNumberRows[] = {
    {PoolDecking::kElevationRow, &PoolDecking::elevation, -PoolDecking::kMaxElevation,
     PoolDecking::kMaxElevation},
    {PoolDecking::kHeightRow, &PoolDecking::height},
    {PoolDecking::kCopingLengthRow, &PoolDecking::copingLength},
    {PoolDecking::kCopingHeightRow, &PoolDecking::copingHeight},
    {PoolDecking::kCopingOverhangRow, &PoolDecking::copingOverhang},
    {PoolDecking::kTileSizeRow, &PoolDecking::tileSize}};
// The two empty lists mean that no other sort of field goes through the table; SetProp and GetProp
// handle the coping type themselves.
constexpr FieldRows<PoolDecking> kDeckingFieldRows{kDeckingFlagRows, kDeckingNumberRows, {}, {}};
// The curve type and corner kind of the selected points; no height row.
constexpr WallPointRows kDeckingPointRows{PoolDecking::kPointTypeRow, PoolDecking::kCornerTypeRow,
                                          -1, PoolDecking::kCornerSlot, -1};
}  // namespace

// Fills the list of settings that new deckings start from. The list is kept per type id, and a
// filled one is left alone, so a second call neither doubles the rows nor resets values. The rows
// use the same ids as GetProps and SetProp, and ApplyPropValues later finds them by those ids, so
// an id changed in one place must change in all of them.
void PoolDecking::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kDeckAddTitleText, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(DeckGroup(kSurfaceGroupRow, kDeckSurfaceGroupText, true));
  ViewMaterial::GetProps(kSurfaceBase, kDeckingSurfaceTexture, kDeckingSurfaceFolders,
                         GetResString(kDeckMaterialText), "Pool Decking", props, TypeId, nullptr,
                         nullptr, kDeckMaterialRowFlags);
  // New deckings start at elevation 0, 2 high, with auto trim on and curve type 0.
  DeckAppendOptionRows(props, 0.0f, 2.0f, true, 0);
  props.push_back(DeckGroup(kBaseGroupRow, kDeckBaseGroupText, false));
  props.push_back(Prop::MakeCheck(kDefaultBaseRow, 1, GetResString(kDeckDefaultBaseText)));
  AddMaterialProp(kBaseMaterialRow, kDeckingSurfaceTexture, kDeckingSurfaceFolders,
                  GetResString(kDeckMaterialText), "Patio Materials", props, TypeId, 2);
  props.push_back(DeckGroup(kCopingGroupRow, kDeckCopingGroupText, false));
  ViewMaterial::GetProps(kCopingBase, kDeckingCopingTexture, kDeckingCopingFolders,
                         GetResString(kDeckMaterialText), "Pool Coping", props, TypeId, nullptr,
                         nullptr, kDeckMaterialRowFlags);
  // Coping starts as type 2, 9 long and 2 high, with no overhang; all of these lie within the
  // limits of their rows.
  DeckAppendCopingRows(props, kDeckTypeText, 2, 9.0f, 2.0f, 0.0f);
  props.push_back(DeckGroup(kTileGroupRow, kDeckTileGroupText, false));
  props.push_back(Prop::MakeCheck(kAddTileRow, 1, GetResString(kDeckAddTileText)));
  AddMaterialProp(kTileBase, kDeckingTileTexture, kDeckingTileFolders,
                  GetResString(kDeckMaterialText), "Pool Tile", props, TypeId, 2);
  DeckAppendTileRows(props, true, 6.0f);
  RegisterPropTemplate(TypeId, &props);
}

// Lists the current values of one decking. It shares the row helpers with BuildPropTemplate, then
// adds what makes sense only for an existing outline: the corner kind of its points, the coping
// edit button, and the read-outs with their Calculate button.
void PoolDecking::GetProps(std::vector<Prop>& props) {
  // A list that already holds rows gets no title from here.
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kDeckEditTitleText, kNameText), Prop::kTitle));
  props.push_back(DeckGroup(kSurfaceGroupRow, kDeckSurfaceGroupText, true));
  surfaceLook.ListProps(props);
  DeckAppendOptionRows(props, elevation, height, autoTrim, outline.GetCommonPointType());
  // Point data is held as floats, so the common corner kind is cast to a whole number for the row.
  props.push_back(Prop::MakeInt(kCornerTypeRow,
                                static_cast<int32_t>(outline.GetCommonPointData(kCornerSlot)),
                                Prop::kCornerType, GetResString(kDeckCornerTypeText)));
  props.push_back(DeckGroup(kBaseGroupRow, kDeckBaseGroupText, false));
  props.push_back(
      Prop::MakeCheck(kDefaultBaseRow, defaultBase ? 1 : 0, GetResString(kDeckDefaultBaseText)));
  baseMaterial.GetProps(props);
  props.push_back(DeckGroup(kCopingGroupRow, kDeckCopingGroupText, false));
  copingLook.ListProps(props);
  DeckAppendCopingRows(props, kDeckCopingTypeText, copingType, copingLength, copingHeight,
                       copingOverhang);
  props.push_back(Prop(kEditCopingRow, DeckToggleText(kDeckEditCopingText), Prop::kToggle));
  props.push_back(DeckGroup(kTileGroupRow, kDeckTileGroupText, false));
  props.push_back(Prop::MakeCheck(kAddTileRow, addTile ? 1 : 0, GetResString(kDeckAddTileText)));
  tileMaterial.GetProps(props);
  DeckAppendTileRows(props, singleTile, tileSize);
  props.push_back(DeckGroup(kInfoGroupRow, kDeckInfoText, false));
  // Both perimeters at zero stand for a decking without a measurement, and their read-outs stay
  // blank. One test serves both rows: with an inner perimeter of 0 and an outer one of 480, both
  // are shown, the inner as zero. The area is judged by its own value.
  const bool measured = innerPerimeter + outerPerimeter > 0.0f;
  props.push_back(Prop(kAreaRow, area > 0.0f ? FormatUnitValue(kDeckAreaUnit, area, 1) : "",
                       Prop::kStatic, GetResString(kDeckAreaText), "", kDeckAreaNoteColour));
  props.push_back(
      Prop(kInnerPerimeterRow, measured ? FormatUnitValue(kDeckLengthUnit, innerPerimeter, 0) : "",
           Prop::kStatic, GetResString(kDeckInnerPerimeterText), "", kDeckPerimeterNoteColour));
  props.push_back(
      Prop(kOuterPerimeterRow, measured ? FormatUnitValue(kDeckLengthUnit, outerPerimeter, 0) : "",
           Prop::kStatic, GetResString(kDeckOuterPerimeterText), "", kDeckPerimeterNoteColour));
  props.push_back(Prop(kCalculateRow, DeckToggleText(kDeckCalculateText), Prop::kButton));
}

// Offers the edit to one handler after another until one takes the row id: the four materials, the
// point rows, the coping type, then the plain fields. An id that nobody takes changes nothing and
// leaves the decking unmarked.
void PoolDecking::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The || chain stops at the first material that accepts the id, so the later ones never see that
  // edit.
  if (surfaceLook.SetProp(id, value, extra) || copingLook.SetProp(id, value, extra) ||
      tileMaterial.SetProp(id, value, extra) || baseMaterial.SetProp(id, value, extra)) {
    // An accepted material row also needs ApplyMaterials, which the other rows do without.
    ApplyMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  // Three outcomes: kOtherRow passes the id on to the branches below, kUnchanged ends the edit
  // without marking the decking, and the rest fall through to MarkDirty.
  if (const PointRowSet set = SetWallPointRow(kDeckingPointRows, outline, id, value, extra);
      set != PointRowSet::kOtherRow) {
    if (set == PointRowSet::kUnchanged) return;
  } else if (id == kCopingTypeRow) {
    // Out-of-range input is pulled to the nearest kind rather than refused: "-3" is stored as 0,
    // and a number above kCopingRoughCut as kCopingRoughCut.
    copingType = std::clamp(static_cast<int32_t>(ParseCInteger(value)), 0, kCopingRoughCut);
  } else if (!kDeckingFieldRows.Set(*this, id, value)) {
    return;
  }
  MarkDirty(kDirtyFull);
}

// Asks the same handlers as SetProp and stops at the first that knows the id. For an id unknown to
// all of them this method leaves the value as it was.
void PoolDecking::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (surfaceLook.GetProp(id, value, extra) || copingLook.GetProp(id, value, extra) ||
      tileMaterial.GetProp(id, value, extra) || baseMaterial.GetProp(id, value, extra) ||
      kDeckingFieldRows.Get(*this, id, value) ||
      GetWallPointRow(kDeckingPointRows, outline, id, value, extra))
    return;
  if (id == kCopingTypeRow) value = std::to_string(copingType);
}

// The dialog is created with new and no pointer to it is kept here, so it belongs to the caller.
PropDlg* PoolDecking::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PoolDeckingPropDlg(selection);
}

// Takes a whole list of settings at once, the materials first and then the fields. The list should
// hold each row read here, because a missing one sets its field to zero or off instead of keeping
// the present value. Unlike SetProp, it does not call MarkDirty itself.
void PoolDecking::ApplyPropValues(const std::vector<Prop>& values) {
  surfaceLook.ApplyPropValues(values);
  copingLook.ApplyPropValues(values);
  tileMaterial.ApplyPropValues(values);
  baseMaterial.ApplyPropValues(values);
  // A missing row and a text that does not read as a number both yield 0.
  const auto number = [&values](int32_t id) {
    const int index = FindPropIndex(values, id);
    return index < 0 ? 0.0f : RowValueNumberOr(values[static_cast<size_t>(index)].value, 0.0f);
  };
  // The cast drops any fraction before the clamp, so 1.7 becomes type 1.
  copingType = std::clamp(static_cast<int32_t>(number(kCopingTypeRow)), 0, kCopingRoughCut);
  copingLength = number(kCopingLengthRow);
  copingHeight = number(kCopingHeightRow);
  copingOverhang = number(kCopingOverhangRow);
  // The elevation is limited here as in the field table; the other lengths are taken over as they
  // come.
  elevation = std::clamp(number(kElevationRow), -kMaxElevation, kMaxElevation);
  height = number(kHeightRow);
  // A check row counts as on for a value above zero: "1" is on, while "0" or a missing row is off.
  autoTrim = number(kAutoTrimRow) > 0.0f;
  addTile = number(kAddTileRow) > 0.0f;
  singleTile = number(kSingleTileRow) > 0.0f;
  tileSize = number(kTileSizeRow);
  defaultBase = number(kDefaultBaseRow) > 0.0f;
}

}  // namespace caldrix
