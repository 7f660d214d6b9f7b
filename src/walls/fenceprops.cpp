/*
 * Translates between a fence's settings and the text rows of its property page. BuildPropTemplate
 * lists the few rows the tool offers, and GetProps lists the full set for an existing fence.
 * SetProp parses one row's text into a member, limits the whole look and marks the fence dirty,
 * while GetProp writes the member back as text. A new setting therefore needs its row id in
 * GetProps, SetProp and GetProp alike, and in the template if the tool should offer it.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "decks/postlists.h"
#include "decks/railingstyle.h"
#include "decks/stylefiles.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/objectmaterial.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "walls/fence.h"
#include "walls/fencepage.h"
#include "walls/linerows.h"

namespace caldrix {

namespace {

// The constants ending in Text are string table ids, looked up when a row is built.
constexpr int32_t kFencePropNameText = 6446;
constexpr int32_t kFencePropEditTitleText = 6445;
constexpr int32_t kFencePropAddTitleText = 6438;
constexpr int32_t kFencePropMoreOptionsText = 6229;
constexpr int32_t kFencePropMorePropertiesText = 6214;
constexpr int32_t kFencePropStyleText = 6292;
constexpr int32_t kFencePropMaterialText = 6321;
constexpr int32_t kFencePropFencingText = 5314;
constexpr int32_t kFencePropSteppedText = 6393;
constexpr int32_t kFencePropShadowBoxText = 6597;
constexpr int32_t kFencePropSwitchSidesText = 6395;
constexpr int32_t kFencePropEditPointsText = 6286;
constexpr int32_t kFencePropElevationText = 6289;
constexpr int32_t kFencePropRailStyleText = 6351;
constexpr int32_t kFencePropRailStylesText = 6352;
constexpr int32_t kFencePropPostHeightText = 6344;
constexpr int32_t kFencePropPostSpacingText = 6345;
constexpr int32_t kFencePropRailOffsetText = 6349;
constexpr int32_t kFencePropNumRailsText = 6331;
constexpr int32_t kFencePropCapText = 6262;
constexpr int32_t kFencePropBoardStyleText = 6255;
constexpr int32_t kFencePropBoardStylesText = 6256;
constexpr int32_t kFencePropBoardWidthText = 6257;
constexpr int32_t kFencePropBoardHeightText = 6252;
constexpr int32_t kFencePropBoardSpacingText = 6254;
constexpr int32_t kFencePropBoardOffsetText = 6253;
constexpr int32_t kFencePropSaveStyleText = 6368;
constexpr int32_t kFencePropInfoText = 1928;
constexpr int32_t kFencePropLengthText = 6310;
// Every length row and the length readout share this unit kind, so they are formatted alike.
constexpr int32_t kFencePropLengthUnit = 1;
constexpr const char* kFencePropTextureFolders = "#material,data\\deck_fence\\";

Prop FenceGroup(int32_t id, int32_t text, bool first) {
  return Prop(id, GetResString(text), Prop::kGroup, first ? "1" : "0", "Fence");
}

Prop FenceLength(int32_t id, float value, float low, float high, int32_t text,
                 float sliderLow = Prop::kNoSelection, float sliderHigh = Prop::kNoValue) {
  return Prop::MakeFloat(id, kFencePropLengthUnit, value, 2, low, high, GetResString(text),
                         sliderLow, sliderHigh);
}

Prop FenceCheck(int32_t id, bool value, int32_t text) {
  return Prop::MakeCheck(id, value ? 1 : 0, GetResString(text));
}

Prop FenceStyleRow(const std::string& style) {
  return StyleFileRow(Fence::kStyleRow, kFencePropStyleText, Fence::kStyleFolder, style);
}

// The cap list shows the post-cap names from entry 1 on: item c is cap index c.
std::string FenceCapItems() {
  const std::vector<std::string>& names = Fence::CapNames();
  const std::vector<std::string> choices = Prop::ParseList(PostCapMgr::Get().choiceText());
  std::string items = GetResString(kFencePropCapText);
  // The label comes first and the entries follow, separated by commas. Names missing from the
  // choice text fall back to the fence's own: with four names and three choices, entries 1 and 2
  // come from the choices and entry 3 from the names.
  for (size_t i = 1; i < names.size(); ++i)
    items += "," + (i < choices.size() ? choices[i] : names[i]);
  return items;
}

}  // namespace

void Fence::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is filled once; later calls find rows in it and leave them alone, so values
  // already held there are not reset to the defaults.
  if (!props.empty()) return;
  props.push_back(
      Prop(kTitleRow, FormatResString(kFencePropAddTitleText, kFencePropNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  // These rows start from fixed defaults because no fence exists yet. Post, rail and board sizes
  // have no rows here.
  props.push_back(FenceGroup(kOptionsGroupRow, kFencePropMoreOptionsText, true));
  props.push_back(FenceStyleRow(std::string(kDefaultStyle)));
  props.push_back(FenceCheck(kSteppedRow, false, kFencePropSteppedText));
  props.push_back(FenceCheck(kShadowBoxRow, false, kFencePropShadowBoxText));
  props.push_back(FenceCheck(kSwitchSidesRow, false, kFencePropSwitchSidesText));
  props.push_back(Prop(kEditPointsRow, GetResString(kFencePropEditPointsText), Prop::kToggle));
  props.push_back(Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  RegisterPropTemplate(TypeId, &props);
}

// The title is added only to an empty list, so passing one list through several fences gives a
// single title.
void Fence::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kFencePropEditTitleText, kFencePropNameText),
                         Prop::kTitle));
  PutProp(props, FenceGroup(kOptionsGroupRow, kFencePropMoreOptionsText, true));
  PutProp(props, FenceStyleRow(stylePath));
  AddMaterialProp(kTextureRow, texturePath, kFencePropTextureFolders,
                  GetResString(kFencePropMaterialText), GetResString(kFencePropFencingText), props,
                  TypeId, 1);
  PutProp(props, FenceCheck(kSteppedRow, stepped, kFencePropSteppedText));
  PutProp(props, FenceCheck(kShadowBoxRow, look.shadowBox, kFencePropShadowBoxText));
  PutProp(props, FenceCheck(kSwitchSidesRow, switchSides, kFencePropSwitchSidesText));
  PutProp(props, Prop(kEditPointsRow, GetResString(kFencePropEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop(kCurveCommandsRow, "1", Prop::kCurveCmds));
  PutProp(props, FenceGroup(kMoreGroupRow, kFencePropMorePropertiesText, false));
  // The slider covers 0 to 600, while typed values may use the full range in both directions.
  PutProp(props, FenceLength(kElevationRow, elevation, -kMaxElevation, kMaxElevation,
                             kFencePropElevationText, 0.0f, 600.0f));
  PutProp(props, Prop::MakeInt(kRailStyleRow, look.railStyle, Prop::kListBox,
                               GetResString(kFencePropRailStyleText) + "," +
                                   GetResString(kFencePropRailStylesText)));
  PutProp(props,
          FenceLength(kPostHeightRow, look.postHeight, 6.0f, 240.0f, kFencePropPostHeightText));
  // The limits given to these rows are for the page. SetProp does not see them and relies on its
  // own limits and on look.Clamp.
  PutProp(props,
          FenceLength(kPostSpacingRow, look.postSpacing, 12.0f, 240.0f, kFencePropPostSpacingText));
  PutProp(props,
          FenceLength(kRailOffsetRow, look.railOffset, 0.0f, 120.0f, kFencePropRailOffsetText));
  PutProp(props, Prop::MakeIntRange(kNumRailsRow, look.numRails, 0, 20,
                                    GetResString(kFencePropNumRailsText)));
  PutProp(props, Prop::MakeInt(kCapRow, look.capIndex, Prop::kListBox, FenceCapItems()));
  PutProp(props, Prop::MakeInt(kBoardStyleRow, look.boardStyle, Prop::kListBox,
                               GetResString(kFencePropBoardStyleText) + "," +
                                   GetResString(kFencePropBoardStylesText)));
  PutProp(props,
          FenceLength(kBoardWidthRow, look.boardWidth, 1.0f, 48.0f, kFencePropBoardWidthText));
  PutProp(props,
          FenceLength(kBoardHeightRow, look.boardHeight, 12.0f, 240.0f, kFencePropBoardHeightText));
  PutProp(props, FenceLength(kBoardSpacingRow, look.boardSpacing, 0.2f, 72.0f,
                             kFencePropBoardSpacingText));
  PutProp(props, FenceLength(kBoardOffsetRow, look.boardOffset, -120.0f, 120.0f,
                             kFencePropBoardOffsetText));
  PutProp(props, Prop(kSaveStyleRow, GetResString(kFencePropSaveStyleText), Prop::kButton));
  PutProp(props, FenceGroup(kInfoGroupRow, kFencePropInfoText, false));
  // Measured along the outline's polyline, so gate openings count towards it, unlike in
  // totalLength. It is a static row, and SetProp ignores its id.
  PutProp(props, Prop(kLengthRow,
                      FormatUnitValue(kFencePropLengthUnit,
                                      GetPolylineLength(outline.outline.points, false), 0),
                      Prop::kStatic, GetResString(kFencePropLengthText)));
}

void Fence::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The text is read both as a decimal and as a whole number up front, and each case uses the one
  // that suits its row. The style and texture rows use the text itself.
  const float number = RowValueNumber(value);
  const int32_t whole = RowValueWhole(value);
  switch (id) {
    case kStyleRow:
      // The helper gets two ways to fill the style: reading it from a stream, or loading it by
      // LoadStyle. When it reports false, the function returns before the clamp and the dirty
      // mark, so no rebuild is asked for.
      if (!SetRailingStyleRow(
              StyleFilePath(kStyleFolder, value), stylePath, extra,
              [this](PersistStream& stream) { ReadStyleProps(stream, true); },
              [this] { return LoadStyle(true); }))
        return;
      break;
    case kSteppedRow:
      // Check rows count as on for any number above zero, so "1" is on, and "0" or a negative
      // number is off.
      stepped = whole > 0;
      break;
    case kShadowBoxRow:
      look.shadowBox = whole > 0;
      break;
    case kSwitchSidesRow:
      switchSides = whole > 0;
      break;
    case kTextureRow:
      SetTexture(value);
      break;
    case kRailStyleRow:
      look.railStyle = std::clamp(whole, 0, 1);
      break;
    case kNumRailsRow:
      look.numRails = std::clamp(whole, 0, 20);
      break;
    case kCapRow:
      look.capIndex = std::max(whole, 0);
      break;
    case kBoardStyleRow:
      look.boardStyle = whole;
      break;
    case kPostHeightRow:
      look.postHeight = number;
      break;
    case kPostSpacingRow:
      look.postSpacing = number;
      break;
    case kBoardWidthRow:
      look.boardWidth = number;
      break;
    case kBoardSpacingRow:
      look.boardSpacing = number;
      break;
    case kRailOffsetRow:
      // The offset may take at most half of the post height left over by the rails, at 3.5 for
      // each rail. With 72-high posts and 3 rails that is (72 - 10.5) / 2 = 30.75, so a typed 40
      // becomes 30.75. The height and rail count are those set at this moment, so the order in
      // which rows are applied matters.
      look.railOffset =
          std::min(number, (look.postHeight - static_cast<float>(look.numRails) * 3.5f) * 0.5f);
      break;
    case kElevationRow:
      elevation = std::clamp(number, -kMaxElevation, kMaxElevation);
      // Without the absolute-height option the fence cannot go below the ground, the same rule
      // TranslateFrom applies to vertical moves.
      if (!IsAbsoluteHeight()) elevation = std::max(elevation, 0.0f);
      break;
    case kBoardHeightRow:
      // Board height and offset limit each other, so the offset does not exceed the height. With
      // an offset of 10, a typed height of 6 becomes 10; with a height of 60, a typed offset of 80
      // becomes 60. The row being edited gives way, not the other one.
      look.boardHeight = std::max(number, look.boardOffset);
      break;
    case kBoardOffsetRow:
      look.boardOffset = std::min(number, look.boardHeight);
      break;
    default:
      // Rows that hold no setting, such as groups, buttons and the length readout, end here
      // without a rebuild.
      return;
  }
  // Typed values keep within the rows' limits as loaded ones do.
  look.Clamp();
  // One mark serves all the rows that reach this point, even when the new value equals the old
  // one.
  MarkDirty(kDirtyFull);
}

// Works in two stages: the first switch answers rows that are text, flags or whole numbers and
// returns, and the second picks the float member for the rest. An id neither knows leaves `value`
// as the caller passed it.
void Fence::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kStyleRow:
      // The counterpart of the style row in SetProp: it passes the writer whose output
      // ReadStyleProps takes back, so the two must agree on what they store.
      GetRailingStyleRow(
          stylePath, [this](PersistStream& stream) { WriteStyleProps(stream); }, value, extra);
      return;
    case kTextureRow:
      value = texturePath;
      return;
    case kSteppedRow:
      value = stepped ? "1" : "0";
      return;
    case kShadowBoxRow:
      value = look.shadowBox ? "1" : "0";
      return;
    case kSwitchSidesRow:
      value = switchSides ? "1" : "0";
      return;
    case kRailStyleRow:
      value = std::to_string(look.railStyle);
      return;
    case kNumRailsRow:
      value = std::to_string(look.numRails);
      return;
    case kCapRow:
      value = std::to_string(look.capIndex);
      return;
    case kBoardStyleRow:
      value = std::to_string(look.boardStyle);
      return;
    default:
      break;
  }
  const float* number = nullptr;
  switch (id) {
    case kElevationRow:
      number = &elevation;
      break;
    case kPostHeightRow:
      number = &look.postHeight;
      break;
    case kPostSpacingRow:
      number = &look.postSpacing;
      break;
    case kRailOffsetRow:
      number = &look.railOffset;
      break;
    case kBoardWidthRow:
      number = &look.boardWidth;
      break;
    case kBoardHeightRow:
      number = &look.boardHeight;
      break;
    case kBoardSpacingRow:
      number = &look.boardSpacing;
      break;
    case kBoardOffsetRow:
      number = &look.boardOffset;
      break;
    default:
      return;
  }
  // Lengths leave as plain numbers with six decimals, not in the page's display units, so that
  // SetProp can read them back closely.
  value = FormatFixed(*number, 6);
}

PropDlg* Fence::CreatePropDlg(const std::vector<Object*>& selection) {
  return new FencePropDlg(selection);
}

}  // namespace caldrix
