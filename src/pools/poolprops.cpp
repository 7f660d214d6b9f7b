/*
 * Translates between a pool's fields and the rows of its property pages. BuildPropTemplate fills
 * the shared defaults, GetProps lists a pool's present values, and ApplyPropValues copies a whole
 * row list into a pool. SetProp and GetProp handle one row by id, asking the materials first, then
 * the outline and the depth profile, then the plain field tables. The row ids tie these together,
 * so a row listed in one place needs a matching branch or table entry in the others. An accepted
 * single edit marks the pool dirty so it is rebuilt.
 */
#include <cmath>
#include <string>
#include <vector>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/cmd.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "pools/pool.h"
#include "pools/poolmeasure.h"
#include "pools/poolpage.h"
#include "walls/linerows.h"

namespace caldrix {

namespace {

// These are string-table ids, a separate set of numbers from the row ids in Pool. Some name a
// single caption, others a whole list of choices that List() joins to a caption.
constexpr int32_t kNameText = 6496;
constexpr int32_t kAddTitleText = 6438;
constexpr int32_t kEditTitleText = 6445;
constexpr int32_t kFinishGroupText = 8442;
constexpr int32_t kCopingTitleText = 8443;
constexpr int32_t kTileTitleText = 8444;
constexpr int32_t kMaterialText = 6227;
constexpr int32_t kMaterialsText = 5336;
constexpr int32_t kMoreOptionsText = 6229;
constexpr int32_t kHeightText = 6303;
constexpr int32_t kWidthText = 6425;
constexpr int32_t kWaterTintText = 7182;
constexpr int32_t kWaterEffectText = 9750;
constexpr int32_t kWaterEffectsText = 9751;
constexpr int32_t kSteamText = 9994;
constexpr int32_t kOverlapTileText = 9335;
constexpr int32_t kOverlapFinishText = 9336;
constexpr int32_t kEditPointsText = 6286;
constexpr int32_t kCurveTypeText = 6121;
constexpr int32_t kWallMaterialText = 6552;
constexpr int32_t kCopingGroupText = 6282;
constexpr int32_t kTypeText = 6504;
constexpr int32_t kCopingTypeText = 8408;
constexpr int32_t kCopingKindsText = 9233;
constexpr int32_t kOverhangText = 9234;
constexpr int32_t kEditCopingText = 9313;
constexpr int32_t kTileGroupText = 6279;
constexpr int32_t kAddTileText = 6512;
constexpr int32_t kSingleTileText = 9330;
constexpr int32_t kTileSizeText = 6287;
constexpr int32_t kDepthText = 6375;
constexpr int32_t kEditDepthsText = 6502;
constexpr int32_t kEditNegEdgesText = 1812;
constexpr int32_t kInfoText = 1928;
constexpr int32_t kNegEdgeGroupText = 30510;
constexpr int32_t kNegEdgeUseWallText = 30511;
constexpr int32_t kNegEdgeEntireText = 30512;
constexpr int32_t kNegEdgeWaterText = 30513;
constexpr int32_t kNegEdgeWaterKindsText = 30514;
constexpr int32_t kGlassHeightText = 30515;
constexpr int32_t kGlassThicknessText = 30516;
constexpr int32_t kNumTiersText = 6507;
constexpr int32_t kCalculateText = 8445;
constexpr int32_t kLengthUnit = 1;
constexpr int32_t kAreaUnit = 9;
// The water in gallons or litres.
constexpr int32_t kVolumeUnit = 11;
constexpr int32_t kMaterialRowFlags = 120;
constexpr const char* kFinishTexture = "data\\pool\\finish\\plaster.jpg";
constexpr const char* kCopingTexture = "data\\pool\\coping\\Rust.jpg";
constexpr const char* kWallTexture = "data\\retwall\\stone772.jpg";
constexpr const char* kTileTexture = "data\\pool\\tile\\Tile208.jpg";
constexpr const char* kFinishFolders =
    "#material,data\\pool\\finish\\,data\\pool\\tile\\,data\\retwall\\,data\\region\\,"
    "data\\washes\\,data\\hatch\\";
constexpr const char* kCopingFolders =
    "#material,data\\pool\\tile\\,data\\pool\\coping\\,data\\retwall\\,data\\region\\,"
    "data\\washes\\,data\\hatch\\";
constexpr const char* kWallFolders =
    "#material,data\\pool\\tile\\,data\\pool\\finish\\,data\\retwall\\,data\\region\\";
constexpr const char* kTileFolders = "#material,data\\pool\\tile\\";

// The open flag travels as the text "1" or "0", not as a number.
Prop Group(int32_t id, int32_t text, bool open) {
  return Prop(id, GetResString(text), Prop::kGroup, open ? "1" : "0", "Pool");
}

// Takes two ranges: low to high for the value, and sliderLow to sliderHigh for the slider. They
// may differ: the depth row allows 0 to kMaxDepth while its slider covers 4 to 240.
Prop Length(int32_t id, float value, float low, float high, int32_t text, float sliderLow,
            float sliderHigh, int32_t shown = 1) {
  return Prop::MakeFloat(id, kLengthUnit, value, 2, low, high, GetResString(text), sliderLow,
                         sliderHigh, shown);
}

// Puts the caption in front of the choices in one string: a caption "A" with items "B,C" gives
// "A,B,C".
std::string List(int32_t caption, int32_t items) {
  return GetResString(caption) + "," + GetResString(items);
}

// Passes on the id itself, not the looked-up text: 9313 becomes "#9313".
std::string ToggleText(int32_t text) { return "#" + std::to_string(text); }

// The pool's outline and its depth profile are never closed by a row.
constexpr LineShapeRows kPoolShapeRows{-1, Pool::kPointTypeRow};
constexpr LineShapeRows kDepthShapeRows{-1, Pool::kDepthPointTypeRow};
// Pairs a row id with the member it edits, so SetProp and GetProp need no branch of their own for
// these rows. A new plain field needs an entry in the table of its type here; otherwise SetProp
// returns without storing it and GetProp leaves the value as it was.
constexpr BoolFieldRow<Pool> kPoolFlagRows[] = {{Pool::kAddSteamRow, &Pool::addSteam},
                                                {Pool::kOverlapTileRow, &Pool::useOverlapTile},
                                                {Pool::kOverlapFinishRow, &Pool::useOverlapFinish},
                                                {Pool::kNegEdgeUseWallRow, &Pool::negEdgeUseWall},
                                                {Pool::kNegEdgeEntireRow, &Pool::negEdgeEntireSurf},
                                                {Pool::kAddTileRow, &Pool::addTile},
                                                {Pool::kSingleTileRow, &Pool::singleTile}};
constexpr FloatFieldRow<Pool> kPoolNumberRows[] = {
    {Pool::kHeightRow, &Pool::height},
    {Pool::kWallWidthRow, &Pool::wallWidth},
    {Pool::kCopingHeightRow, &Pool::copingHeight},
    {Pool::kCopingOverhangRow, &Pool::copingOverhang},
    {Pool::kGlassHeightRow, &Pool::glassHeight},
    {Pool::kGlassThicknessRow, &Pool::glassThickness},
    {Pool::kTileSizeRow, &Pool::tileSize}};
constexpr IntFieldRow<Pool> kPoolWholeRows[] = {{Pool::kWaterEffectRow, &Pool::waterEffect},
                                                {Pool::kCopingTypeRow, &Pool::copingType},
                                                {Pool::kNegEdgeWaterRow, &Pool::negEdgeWater},
                                                {Pool::kNumTiersRow, &Pool::numTiers}};
// Bundles the tables for SetProp and GetProp. The water colour and the depth are handled by
// separate branches in both methods, as the colour is parsed as an integer and the depth belongs
// to the points of the depth profile.
constexpr FieldRows<Pool> kPoolFieldRows{kPoolFlagRows, kPoolNumberRows, kPoolWholeRows, {}};

}  // namespace

// Fills the shared list of default rows for new pools. The defaults written here become a pool's
// starting values when the list is passed to ApplyPropValues, for example a wall 9 wide and coping
// 2 high.
void Pool::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The list is shared and outlives the call, so a second run would append every row again.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kAddTitleText, kNameText), Prop::kTitle));
  // The general object template has to exist before its rows are copied in on the next line.
  BuildObjectPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(kObjectTypeId));
  props.push_back(Group(kFinishGroupRow, kFinishGroupText, true));
  ViewMaterial::GetProps(kFinishBase, kFinishTexture, kFinishFolders, GetResString(kMaterialText),
                         GetResString(kFinishGroupText), props, TypeId, nullptr, nullptr,
                         kMaterialRowFlags);
  props.push_back(Group(kOptionsGroupRow, kMoreOptionsText, true));
  props.push_back(Length(kHeightRow, 0.0f, 0.0f, kMaxHeight, kHeightText, 0.0f, 240.0f));
  // Here the slider spans the full permitted range, so the same two limits are passed twice.
  props.push_back(Length(kWallWidthRow, 9.0f, kMinWallWidth, kMaxWallWidth, kWidthText,
                         kMinWallWidth, kMaxWallWidth));
  props.push_back(Prop::MakeColor(kWaterColorRow, 0xFFFFFFFFu, GetResString(kWaterTintText)));
  // The 2 is the number that ends up in waterEffect, so reordering the choices in the string table
  // would change what new pools start with.
  props.push_back(
      Prop::MakeInt(kWaterEffectRow, 2, Prop::kListBox, List(kWaterEffectText, kWaterEffectsText)));
  props.push_back(Prop::MakeCheck(kAddSteamRow, 0, GetResString(kSteamText)));
  props.push_back(Prop::MakeCheck(kOverlapTileRow, 1, GetResString(kOverlapTileText)));
  props.push_back(Prop::MakeCheck(kOverlapFinishRow, 1, GetResString(kOverlapFinishText)));
  props.push_back(Prop(kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle, "0,2"));
  props.push_back(Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(Prop::MakeInt(kPointTypeRow, 0, Prop::kCurveType, GetResString(kCurveTypeText)));
  props.push_back(Group(kWallGroupRow, kWallMaterialText, false));
  AddMaterialProp(kWallMaterialBase, kWallTexture, kWallFolders, GetResString(kMaterialText),
                  GetResString(kMaterialsText), props, TypeId, 2);
  props.push_back(Group(kCopingGroupRow, kCopingGroupText, false));
  ViewMaterial::GetProps(kCopingBase, kCopingTexture, kCopingFolders, GetResString(kMaterialText),
                         GetResString(kCopingTitleText), props, TypeId, nullptr, nullptr,
                         kMaterialRowFlags);
  props.push_back(Prop(kCopingDividerRow, "", Prop::kDivider));
  props.push_back(
      Prop::MakeInt(kCopingTypeRow, 2, Prop::kListBox, List(kTypeText, kCopingKindsText)));
  props.push_back(
      Length(kCopingHeightRow, 2.0f, 0.5f, kMaxCopingSize, kHeightText, 0.5f, kMaxCopingSize));
  props.push_back(
      Length(kCopingOverhangRow, 0.0f, 0.0f, kMaxCopingSize, kOverhangText, 0.0f, kMaxCopingSize));
  props.push_back(Group(kTileGroupRow, kTileGroupText, false));
  props.push_back(Prop::MakeCheck(kAddTileRow, 1, GetResString(kAddTileText)));
  AddMaterialProp(kTileBase, kTileTexture, kTileFolders, GetResString(kMaterialText),
                  GetResString(kTileTitleText), props, TypeId, 2);
  props.push_back(Prop(kTileDividerRow, "", Prop::kDivider));
  props.push_back(Prop::MakeCheck(kSingleTileRow, 1, GetResString(kSingleTileText)));
  props.push_back(
      Length(kTileSizeRow, 6.0f, 2.0f, kMaxTileSize, kTileSizeText, 2.0f, kMaxTileSize));
  props.push_back(Group(kDepthGroupRow, kDepthText, false));
  // The template holds one depth for the whole pool. An existing pool stores its depth per point
  // of the depth profile, which is why GetProps has to work out a common value.
  props.push_back(Length(kDepthRow, 36.0f, 0.0f, kMaxDepth, kDepthText, 4.0f, 240.0f));
  // Registered last, when the rows are complete. props is a reference, so this passes the address
  // of the stored list and not of a local copy.
  RegisterPropTemplate(TypeId, &props);
}

// Appends the rows of an existing pool with its current values. The order of the calls is the
// order of the rows, and the limits repeat those of the template, so a changed limit has to be
// changed in both methods.
void Pool::GetProps(std::vector<Prop>& props) {
  // A caller that has already put rows in the list keeps its own heading; the edit title is added
  // only to an empty list.
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kEditTitleText, kNameText), Prop::kTitle));
  props.push_back(Group(kFinishGroupRow, kFinishGroupText, true));
  finish.ListProps(props);
  props.push_back(Group(kOptionsGroupRow, kMoreOptionsText, true));
  props.push_back(Length(kHeightRow, height, 0.0f, kMaxHeight, kHeightText, 0.0f, 240.0f));
  props.push_back(Length(kWallWidthRow, wallWidth, kMinWallWidth, kMaxWallWidth, kWidthText,
                         kMinWallWidth, kMaxWallWidth));
  props.push_back(Prop::MakeColor(kWaterColorRow, waterColor, GetResString(kWaterTintText)));
  props.push_back(Prop::MakeInt(kWaterEffectRow, waterEffect, Prop::kListBox,
                                List(kWaterEffectText, kWaterEffectsText)));
  props.push_back(Prop::MakeCheck(kAddSteamRow, addSteam ? 1 : 0, GetResString(kSteamText)));
  props.push_back(
      Prop::MakeCheck(kOverlapTileRow, useOverlapTile ? 1 : 0, GetResString(kOverlapTileText)));
  props.push_back(Prop::MakeCheck(kOverlapFinishRow, useOverlapFinish ? 1 : 0,
                                  GetResString(kOverlapFinishText)));
  props.push_back(Prop(kEditPointsRow, GetResString(kEditPointsText), Prop::kToggle, "0,2"));
  props.push_back(Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  // One row stands for the whole outline, so it shows the curve type its points have in common.
  props.push_back(Prop::MakeInt(kPointTypeRow, outline.GetCommonPointType(), Prop::kCurveType,
                                GetResString(kCurveTypeText)));
  props.push_back(Group(kWallGroupRow, kWallMaterialText, true));
  wallMaterial.GetProps(props);
  props.push_back(Group(kCopingGroupRow, kCopingGroupText, false));
  coping.ListProps(props);
  props.push_back(Prop(kCopingDividerRow, "", Prop::kDivider));
  props.push_back(Prop::MakeInt(kCopingTypeRow, copingType, Prop::kListBox,
                                List(kCopingTypeText, kCopingKindsText)));
  props.push_back(Length(kCopingHeightRow, copingHeight, 0.5f, kMaxCopingSize, kHeightText, 0.5f,
                         kMaxCopingSize));
  props.push_back(Length(kCopingOverhangRow, copingOverhang, 0.0f, kMaxCopingSize, kOverhangText,
                         0.0f, kMaxCopingSize));
  props.push_back(Prop(kEditCopingRow, ToggleText(kEditCopingText), Prop::kToggle));
  // The wall-design tool's own name: the toggle that selects it.
  props.push_back(Prop(kEditNegEdgesRow, Cmd::NameOf(kEditNegEdgesText), Prop::kToggle));
  AppendNegEdgeRows(props);
  props.push_back(Group(kTileGroupRow, kTileGroupText, false));
  props.push_back(Prop::MakeCheck(kAddTileRow, addTile ? 1 : 0, GetResString(kAddTileText)));
  tileMaterial.GetProps(props);
  props.push_back(Prop(kTileDividerRow, "", Prop::kDivider));
  props.push_back(
      Prop::MakeCheck(kSingleTileRow, singleTile ? 1 : 0, GetResString(kSingleTileText)));
  props.push_back(
      Length(kTileSizeRow, tileSize, 2.0f, kMaxTileSize, kTileSizeText, 2.0f, kMaxTileSize));
  props.push_back(Group(kDepthGroupRow, kDepthText, false));
  props.push_back(Prop(kEditDepthsRow, ToggleText(kEditDepthsText), Prop::kToggle));
  props.push_back(Prop::MakeInt(kDepthPointTypeRow, depthShape.GetCommonPointType(),
                                Prop::kCurveType, GetResString(kCurveTypeText)));
  // The common depth can come back as a marker instead of a length. Each marker is turned into the
  // matching one for rows; passed on unchanged, it would be treated as a depth. An ordinary 36
  // goes through as 36.
  const float depth = depthShape.GetCommonPointData(kDepthSlot);
  props.push_back(Length(kDepthRow,
                         depth == Shape::kMixedValue     ? Prop::kNoValue
                         : depth == Shape::kNoPointValue ? Prop::kNoSelection
                                                         : depth,
                         0.0f, kMaxDepth, kDepthText, 4.0f, 240.0f));
  props.push_back(Group(kInfoGroupRow, kInfoText, false));
  // The read-outs of the last measurement; empty until "Calculate".
  static constexpr int32_t kCaptions[6] = {9337, 9338, 9339, 3346, 6282, 6279};
  // A borrowed pointer, null as long as the pool has no measurement; all six texts are then empty
  // but their rows are still listed.
  const PoolMeasure* m = measure.get();
  const std::string readouts[6] = {
      m ? FormatUnitValue(kAreaUnit, m->waterArea, 1) : "",
      m ? FormatUnitValue(kLengthUnit, m->perimeter, 0) : "",
      m ? FormatUnitValue(kVolumeUnit, static_cast<float>(m->volume), 1) : "",
      m ? FormatUnitValue(kAreaUnit, m->finishArea, 1) : "",
      m ? FormatUnitValue(kAreaUnit, m->copingArea, 1) : "",
      m ? FormatUnitValue(kAreaUnit, m->tileArea, 1) : ""};
  // The row id is counted up from kWaterAreaRow, so the six ids must stay consecutive and in the
  // order of both arrays: row 2, for example, is the volume.
  for (int32_t row = 0; row < 6; ++row)
    props.push_back(
        Prop(kWaterAreaRow + row, readouts[row], Prop::kStatic, GetResString(kCaptions[row])));
  props.push_back(Prop(kCalculateRow, ToggleText(kCalculateText), Prop::kButton));
}

// What the edge kinds 2 to 6 are made of: the negative edges' material and water, the glass
// walls and the steps of a stepped weir.
void Pool::AppendNegEdgeRows(std::vector<Prop>& props) {
  // These rows are added by GetProps and are not in the template, so they appear for existing
  // pools and not among the defaults.
  props.push_back(Group(kNegEdgeGroupRow, kNegEdgeGroupText, false));
  props.push_back(
      Prop::MakeCheck(kNegEdgeUseWallRow, negEdgeUseWall ? 1 : 0, GetResString(kNegEdgeUseWallText)));
  props.push_back(Prop::MakeCheck(kNegEdgeEntireRow, negEdgeEntireSurf ? 1 : 0,
                                  GetResString(kNegEdgeEntireText)));
  negEdgeMaterial.GetProps(props);
  props.push_back(Prop::MakeInt(kNegEdgeWaterRow, negEdgeWater, Prop::kListBox,
                                List(kNegEdgeWaterText, kNegEdgeWaterKindsText)));
  props.push_back(Length(kGlassHeightRow, glassHeight, 0.0f, kMaxDepth, kGlassHeightText, 0.0f,
                         120.0f));
  // The lower limit of 0.1 keeps the row from offering a pane without thickness.
  props.push_back(Length(kGlassThicknessRow, glassThickness, 0.1f, kMaxWallWidth,
                         kGlassThicknessText, 0.1f, 12.0f));
  // The count starts at 1 because the stepped profile divides the wall's width by it: a wall 9
  // wide with 3 tiers gets steps 3 deep and 3 high.
  props.push_back(
      Prop::MakeIntRange(kNumTiersRow, numTiers, 1, kMaxTiers, GetResString(kNumTiersText)));
}

// Copies a complete row list into the pool. The materials pick out their own rows first, then the
// plain fields are read one by one. The negative-edge switches, glass sizes and tier count are not
// read and keep their values. Unlike SetProp, it does not call ClampValues or MarkDirty.
void Pool::ApplyPropValues(const std::vector<Prop>& values) {
  finish.ApplyPropValues(values);
  wallMaterial.ApplyPropValues(values);
  coping.ApplyPropValues(values);
  tileMaterial.ApplyPropValues(values);
  negEdgeMaterial.ApplyPropValues(values);
  // Not read from a row, but set back to zero each time a list is applied.
  waterY = 0.0f;
  // A row that is not in the list reads as 0, so a missing check box means off and a missing wall
  // width means 0. The list should therefore hold all the rows read below.
  const auto value = [&values](int32_t id) { return GetPropValueFloat(values, id, 0.0f); };
  copingType = static_cast<int32_t>(value(kCopingTypeRow));
  copingHeight = value(kCopingHeightRow);
  copingOverhang = value(kCopingOverhangRow);
  wallWidth = value(kWallWidthRow);
  // Check rows hold 1 or 0, so anything above zero counts as on.
  addTile = value(kAddTileRow) > 0.0f;
  singleTile = value(kSingleTileRow) > 0.0f;
  tileSize = value(kTileSizeRow);
  // The colour is parsed as an integer and not read through value(), because a float holds only 24
  // significant bits: 0xFFFFFFFF would be rounded up to 4294967296, which no longer fits in 32
  // bits. Without a colour row the tint is white with all bits set.
  const int index = FindPropIndex(values, kWaterColorRow);
  waterColor = index < 0
                   ? 0xFFFFFFFFu
                   : static_cast<uint32_t>(ParseCInteger(values[static_cast<size_t>(index)].value));
  height = value(kHeightRow);
  waterEffect = static_cast<int32_t>(value(kWaterEffectRow));
  addSteam = value(kAddSteamRow) > 0.0f;
  useOverlapTile = value(kOverlapTileRow) > 0.0f;
  useOverlapFinish = value(kOverlapFinishRow) > 0.0f;
}

// Finds the material for a mesh by the tag of its surface. The result points into this pool, so it
// must not be kept longer than the pool, and it is null for a tag not listed here.
const ObjectMaterial* Pool::MaterialForTag(int32_t tag) const {
  switch (tag) {
    case kCopingTag:
    case kRoughCopingTag:
      // Coping type 3 has no material of its own and wears the wall's, for the smooth and the
      // rough coping surfaces alike.
      return copingType == 3 ? &wallMaterial : &coping.perspective;
    case kTileTag:
      return &tileMaterial;
    case kFinishTag:
    case kFloorTag:
      // Walls and floor share the finish, so one material edit changes both.
      return &finish.perspective;
    case kWallTag:
      return &wallMaterial;
    case kNegEdgeTag:
      // With the switch on, the negative edge follows the wall material, and its own material
      // stays stored for when the switch is turned off.
      return negEdgeUseWall ? &wallMaterial : &negEdgeMaterial;
    default:
      return nullptr;
  }
}

// Puts the current materials on the meshes the pool already has, asking MaterialForTag for each
// tag. It dereferences model_, so the pool must have a model by then.
void Pool::ApplyMaterials() {
  RedressMeshes(*model_, false, [this](int32_t tag) { return MaterialForTag(tag); });
}

// Stores one edited row. The handlers are tried in turn until one recognises the id; an id nobody
// knows, or an edit that changes nothing in an outline, returns without a rebuild.
void Pool::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The chain stops at the first material that accepts the row, so the ones after it are not
  // asked.
  if (finish.SetProp(id, value, extra) || wallMaterial.SetProp(id, value, extra) ||
      negEdgeMaterial.SetProp(id, value, extra) || coping.SetProp(id, value, extra) ||
      tileMaterial.SetProp(id, value, extra)) {
    // The existing meshes are redressed at once, before the full rebuild is requested. ClampValues
    // is skipped on this path, since no size or count has changed.
    ApplyMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  // There are three outcomes: kOtherRow means the id belongs elsewhere and the search goes on,
  // kUnchanged ends the call, and any other result falls through to the clamp and rebuild at the
  // end.
  if (const PointRowSet set = SetLineShapeRow(kPoolShapeRows, outline, id, value, extra);
      set != PointRowSet::kOtherRow) {
    if (set == PointRowSet::kUnchanged) return;
  } else if (const PointRowSet depth =
                 SetLineShapeRow(kDepthShapeRows, depthShape, id, value, extra);
             depth != PointRowSet::kOtherRow) {
    if (depth == PointRowSet::kUnchanged) return;
  } else if (id == kDepthRow) {
    // False means the depth text was not applied to the points, so there is nothing to rebuild.
    if (!depthShape.SetPointDataFromText(kDepthSlot, value, extra)) return;
  } else if (id == kWaterColorRow) {
    waterColor = static_cast<uint32_t>(ParseCInteger(value));
  } else if (!SetLineFieldRow(kPoolFieldRows, *this, id, value)) {
    // Nothing was stored in a field, so clamping and rebuilding are skipped.
    return;
  }
  // Runs before the pool is marked dirty, so the rebuild works from values already brought into
  // range.
  ClampValues();
  MarkDirty(kDirtyFull);
}

// Reads one row back as text, asking in much the same order as SetProp. The first handler that
// knows the id fills the value and ends the search; for an unknown id the value stays as the
// caller passed it.
void Pool::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (finish.GetProp(id, value, extra) || wallMaterial.GetProp(id, value, extra) ||
      negEdgeMaterial.GetProp(id, value, extra) || coping.GetProp(id, value, extra) ||
      tileMaterial.GetProp(id, value, extra) ||
      GetLineShapeRow(kPoolShapeRows, outline, id, value, extra) ||
      GetLineShapeRow(kDepthShapeRows, depthShape, id, value, extra) ||
      kPoolFieldRows.Get(*this, id, value))
    return;
  if (id == kWaterColorRow) {
    // Written as an unsigned decimal, so 0xFFFFFFFF becomes "4294967295", a form SetProp can parse
    // again.
    value = std::to_string(waterColor);
  } else if (id == kDepthRow) {
    // The call needs a PropExtra by reference while the caller may pass null, so a throwaway one
    // stands in.
    PropExtra scratch;
    depthShape.GetPointDataText(kDepthSlot, value, extra ? *extra : scratch);
  }
}

// The dialog works on the whole selection, not just on this pool. It is returned as a bare pointer
// that the pool does not keep, so the caller takes charge of it.
PropDlg* Pool::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PoolPropDlg(selection);
}

}  // namespace caldrix
