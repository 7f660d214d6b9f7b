/*
 * Carries a house's values between its fields and the text rows of the property page.
 * BuildPropTemplate fills the house tool's row list with defaults, GetProps lists a house's
 * current values, and GetProp and SetProp read and write one row by its id. Both offer the id to
 * the materials first, then look it up among the colours, the field tables and a few special rows.
 * The fields currentSiding and currentInterior choose which siding and which inside material
 * answer, so they must be set before those rows are read or written. Edits of the house itself
 * mark it dirty, while a change of either choice does not.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "buildings/building.h"
#include "buildings/buildingdefaults.h"
#include "buildings/buildingpage.h"
#include "foundation/log.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "objects/fieldrows.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"

namespace caldrix {

namespace {

// A format text: GetProps fills in the house's name through FormatResString.
constexpr int32_t kEditTitleText = 6445;
constexpr int32_t kMoreOptionsText = 6229;
constexpr int32_t kWallHeightText = 6420;
constexpr int32_t kElevationText = 6289;
constexpr int32_t kEditPointsText = 6286;
constexpr int32_t kSidingNamesText = 10710;
constexpr int32_t kVeneerGroupText = 10785;
constexpr int32_t kLengthUnit = 1;
constexpr int32_t kAngleUnit = 3;
constexpr int32_t kNumberUnit = 0;
constexpr int32_t kAreaUnit = 9;
constexpr int32_t kMaterialRowFlags = 3;

// The building's own texts (data/strings/buildings.txt).
enum Text : int32_t {
  kRoofCaption = 15101,
  kRoofing = 15102,
  kMaterialCaption = 15103,
  kSidingGroup = 15104,
  kRoofGroup = 15107,
  kPitch = 15108,
  kOverhang = 15109,
  kWallsGroup = 15110,
  kUpperOffset = 15111,
  kRidgeWidth = 15112,
  kAddRidgeCaps = 15113,
  kAddUpper = 15114,
  kUpperAngle = 15115,
  kEditRoofType = 15116,
  kUseLegacy = 15117,
  kWallDormer = 15118,
  // Captions both the siding list and the interior list, so its wording must suit the two.
  kCurrentMaterial = 15119,
  kEnabled = 15120,
  kEditWall = 15121,
  kGablesGroup = 15122,
  kSameAsWall = 15123,
  kAddGableEnds = 15124,
  kGableEndKind = 15125,
  // The items of the list that kGableEndKind captions. List joins the two texts, and the row's
  // value picks among the items, so a translation must keep their order.
  kGableEndKinds = 15126,
  kGableEndLength = 15127,
  kTrimGroup = 15128,
  kAddCornerTrim = 15129,
  kOneTrimColor = 15130,
  kTrimColor = 15131,
  kFasciaColor = 15132,
  kSoffitColor = 15133,
  kDoorWinColor = 15134,
  kFasciaWidth = 15135,
  kTrimWidth = 15136,
  kEditCorner = 15137,
  kGutterGroup = 15138,
  kAddGutters = 15139,
  kGutterTrimColor = 15140,
  kGutterColor = 15141,
  kSystemLook = 15142,
  kGutterKind = 15143,
  kGutterKinds = 15144,
  kMetallic = 15145,
  kRoughness = 15146,
  kEditGutter = 15147,
  kInteriorGroup = 15148,
  kInteriorKinds = 15149,
  kAddFloor = 15150,
  // Shared by the floor, ceiling and inner wall switches, each of which has its own row id.
  kSystemMaterial = 15151,
  kAddCeiling = 15152,
  kAddVeneer = 15153,
  kHeight = 15154,
  kThickness = 15155,
  kEditVeneer = 15156,
  kVeneerCapGroup = 15157,
  kCapKind = 15158,
  kCapKinds = 15159,
  kCapOverhang = 15160,
  kInformation = 15161,
  kArea = 15162,
  kPerimeter = 15163,
};

// The function hides the enum of the same name, so a plain Text means this call; the enumerators
// convert to int32_t by themselves.
std::string Text(int32_t id) { return GetResString(static_cast<uint32_t>(id)); }

Prop Group(int32_t id, int32_t text, bool open) {
  return Prop(id, Text(text), Prop::kGroup, open ? "1" : "0", "Building");
}

// low and high bound the value, while the slider may span less: the wall height takes 0 to 3600
// but its slider covers 0 to 360. Without a slider range the two Prop markers are passed on.
Prop Float(int32_t id, int32_t unit, float value, int32_t decimals, float low, float high,
           int32_t text, float sliderLow = Prop::kNoSelection, float sliderHigh = Prop::kNoValue) {
  return Prop::MakeFloat(id, unit, value, decimals, low, high, Text(text), sliderLow, sliderHigh);
}

Prop Check(int32_t id, bool value, int32_t text) {
  return Prop::MakeCheck(id, value ? 1 : 0, Text(text));
}

// Caption and items travel in one text with commas between them, so a caption must not hold a
// comma itself.
Prop List(int32_t id, int32_t value, int32_t caption, int32_t items) {
  return Prop::MakeInt(id, value, Prop::kListBox, Text(caption) + "," + Text(items));
}

Prop ToggleRow(int32_t id, int32_t text, bool withLimits) {
  return Prop(id, Text(text), Prop::kToggle, withLimits ? "0,2" : "");
}

// A flag listed here is read and written through kRows and needs no case in SetProp or GetProp; a
// new one also needs its put in GetProps. The siding's enabled switch is absent because its target
// depends on currentSiding.
constexpr BoolFieldRow<Building> kBoolRows[] = {
    {Building::kWallDormerRow, &Building::wallDormer},
    {Building::kUseLegacyRow, &Building::useLegacy},
    {Building::kAddRidgeCapsRow, &Building::addRidgeCaps},
    {Building::kAddUpperPitchRow, &Building::addUpperPitch},
    {Building::kAddCornerTrimRow, &Building::addCornerTrim},
    {Building::kUseOneTrimColorRow, &Building::useOneTrimColor},
    {Building::kDefaultGableRow, &Building::defaultGable},
    {Building::kAddGableEndsRow, &Building::addGableEnds},
    {Building::kAddGuttersRow, &Building::addGutters},
    {Building::kGutterUseTrimColorRow, &Building::gutterUseTrimColor},
    {Building::kDefaultGutterPbrRow, &Building::defaultGutterPbr},
    {Building::kAddFloorRow, &Building::addFloor},
    {Building::kDefaultFloorRow, &Building::defaultFloor},
    {Building::kAddCeilingRow, &Building::addCeiling},
    {Building::kDefaultCeilingRow, &Building::defaultCeiling},
    {Building::kDefaultIntWallRow, &Building::defaultIntWall},
    {Building::kAddVeneerRow, &Building::addVeneer},
};

// Typed values are kept within the rows' ranges, so that a rebuild stays finite and quick.
constexpr FloatFieldRow<Building> kFloatRows[] = {
    {Building::kWallHeightRow, &Building::wallHeight, 0.0f, 3600.0f},
    {Building::kElevationRow, &Building::elevation, -3600.0f, 3600.0f},
    {Building::kRoofPitchRow, &Building::roofPitch, 0.0f, 70.0f},
    {Building::kRoofOverhangRow, &Building::roofOverhang, 0.0f, 48.0f},
    {Building::kUpperOffsetRow, &Building::upperOffset, 6.0f, 4800.0f},
    {Building::kRidgeWidthRow, &Building::ridgeWidth, 2.0f, 16.0f},
    {Building::kUpperPitchRow, &Building::upperPitch, 2.0f, 70.0f},
    {Building::kTrimWidthRow, &Building::trimWidth, 1.0f, 12.0f},
    {Building::kFasciaWidthRow, &Building::fasciaWidth, 1.0f, 12.0f},
    {Building::kGableEndLengthRow, &Building::gableEndLength, 6.0f, 60.0f},
    {Building::kVeneerHeightRow, &Building::veneerHeight, 1.0f, 3600.0f},
    {Building::kVeneerThicknessRow, &Building::veneerThickness, 0.1f, 12.0f},
    {Building::kVeneerCapHeightRow, &Building::veneerCapHeight, 0.5f, 8.0f},
    {Building::kVeneerCapOverhangRow, &Building::veneerCapOverhang, 0.0f, 8.0f},
};

// These entries carry no range, unlike the float rows; SetProp bounds gutterStyle itself after a
// write.
constexpr IntFieldRow<Building> kIntRows[] = {
    {Building::kGableEndStyleRow, &Building::gableEndStyle},
    {Building::kGutterStyleRow, &Building::gutterStyle},
    {Building::kVeneerCapTypeRow, &Building::veneerCapType},
};

constexpr FieldRows<Building> kRows{kBoolRows, kFloatRows, kIntRows, {}};

// Gives the field behind a colour row, or null when the id is no colour, so that SetProp and
// GetProp share one lookup and go on with the id on null.
uint32_t* ColorField(Building& b, int32_t id) {
  switch (id) {
    case Building::kTrimColorRow: return &b.trimColor;
    case Building::kFasciaColorRow: return &b.fasciaColor;
    case Building::kSoffitColorRow: return &b.soffitColor;
    case Building::kDoorWinColorRow: return &b.doorWinColor;
    case Building::kGutterColorRow: return &b.gutterColor;
    default: return nullptr;
  }
}

// The choice is stored as it was typed, so a number outside 0 to 2 is possible and gives null.
// Callers must test for it; GetProps then lists no inside material at all.
ObjectMaterial* InteriorSlot(Building& b) {
  switch (b.currentInterior) {
    case 0: return &b.floorMaterial;
    case 1: return &b.ceilingMaterial;
    case 2: return &b.interiorWallMaterial;
    default: return nullptr;
  }
}

// A house built the old way has one siding, the first, whatever currentSiding says; the choice is
// kept and counts again once the switch is off. Clamping comes before the cast, since a negative
// number would become a huge index: -1 gives siding 0 and 7 gives siding 3.
ObjectMaterial& ShownSiding(Building& b) {
  return b.sidings[b.useLegacy ? 0 : static_cast<size_t>(std::clamp(b.currentSiding, 0, 3))];
}

}  // namespace

void Building::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The list is shared by type, so a second call would append the rows again.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kHouseNameText), kTitleRow));
  AppendObjectTemplate(props);
  props.push_back(Group(kOptionsGroupRow, kMoreOptionsText, true));
  props.push_back(Float(kWallHeightRow, kLengthUnit, 120.0f, 1, 0.0f, 3600.0f, kWallHeightText,
                        0.0f, 360.0f));
  props.push_back(Float(kElevationRow, kLengthUnit, 0.0f, 1, -3600.0f, 3600.0f, kElevationText,
                        0.0f, 360.0f));
  props.push_back(ToggleRow(kEditPointsRow, kEditPointsText, true));
  props.push_back(Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(Group(kRoofGroupRow, kRoofGroup, false));
  ViewMaterial::GetProps(kRoofMaterialRow, kHouseRoofTexture, kHouseRoofLibrary, Text(kRoofCaption),
                         Text(kRoofing), props, TypeId, nullptr, nullptr,
                         ViewMaterial::kOfferLineStyle);
  props.push_back(Prop(kRoofDividerRow, "", Prop::kDivider));
  props.push_back(Float(kRoofPitchRow, kAngleUnit, 35.0f, 2, 0.0f, 70.0f, kPitch));
  props.push_back(Float(kRoofOverhangRow, kLengthUnit, 12.0f, 1, 0.0f, 48.0f, kOverhang));
  props.push_back(Group(kWallsGroupRow, kWallsGroup, false));
  // The texture row alone: building the template must not load the texture.
  AddMaterialProp(kSidingMaterialRow, kHouseSidingTexture, kHouseSidingLibrary, Text(kMaterialCaption),
                  Text(kSidingGroup), props, TypeId, 2);
  RegisterPropTemplate(TypeId, &props);
}

void Building::GetProps(std::vector<Prop>& props) {
  // Only an empty list gets the title; a list that already has rows keeps its own heading.
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kEditTitleText, kHouseNameText), Prop::kTitle));
  // Takes the row by value, so that fresh rows and rows moved out of a material's list go through
  // the same call.
  auto put = [&props](Prop prop) { PutProp(props, std::move(prop)); };
  put(Group(kOptionsGroupRow, kMoreOptionsText, true));
  // The range 0 to 3600 also stands in kFloatRows and in the template. Change the three together,
  // or the page would offer heights that SetProp cuts back. The same holds for the other number
  // rows.
  put(Float(kWallHeightRow, kLengthUnit, wallHeight, 1, 0.0f, 3600.0f, kWallHeightText, 0.0f, 360.0f));
  put(Float(kElevationRow, kLengthUnit, elevation, 1, -3600.0f, 3600.0f, kElevationText, 0.0f, 360.0f));
  put(Check(kUseLegacyRow, useLegacy, kUseLegacy));
  put(Check(kWallDormerRow, wallDormer, kWallDormer));
  put(ToggleRow(kEditPointsRow, kEditPointsText, true));
  put(Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  put(Prop(kCurveCommandsRow, "", Prop::kCurveCmds));
  put(Group(kRoofGroupRow, kRoofGroup, false));
  {
    // The material fills a list of its own first, so that its rows reach props through put like
    // the others. The blocks for the other materials work the same way.
    std::vector<Prop> rows;
    roofMaterial.ListProps(rows);
    for (Prop& row : rows) put(std::move(row));
  }
  put(Prop(kRoofDividerRow, "", Prop::kDivider));
  put(Float(kRoofPitchRow, kAngleUnit, roofPitch, 2, 0.0f, 70.0f, kPitch));
  put(Float(kRoofOverhangRow, kLengthUnit, roofOverhang, 1, 0.0f, 48.0f, kOverhang));
  put(Float(kUpperOffsetRow, kLengthUnit, upperOffset, 1, 6.0f, 4800.0f, kUpperOffset, 1.0f, 360.0f));
  put(Float(kRidgeWidthRow, kLengthUnit, ridgeWidth, 1, 2.0f, 16.0f, kRidgeWidth));
  put(Check(kAddRidgeCapsRow, addRidgeCaps, kAddRidgeCaps));
  put(Check(kAddUpperPitchRow, addUpperPitch, kAddUpper));
  // Listed even while addUpperPitch is off: the page's refresh decides which rows are shown and
  // enabled.
  put(Float(kUpperPitchRow, kAngleUnit, upperPitch, 2, 2.0f, 70.0f, kUpperAngle));
  put(ToggleRow(kEditRoofTypeRow, kEditRoofType, false));
  put(Group(kWallsGroupRow, kWallsGroup, false));
  // These are the plain names from the string table. The marks for disabled sidings come from
  // GetSidingNames, which looks at the house's own flags.
  put(Prop::MakeInt(kCurrentSidingRow, currentSiding, Prop::kListBox,
                    Text(kCurrentMaterial) + "," + GetResString(kSidingNamesText)));
  // Shows the flag of the chosen siding only, so the row's value changes with the list above it.
  put(Check(kSidingEnabledRow, sidingEnabled[static_cast<size_t>(std::clamp(currentSiding, 0, 3))],
            kEnabled));
  {
    std::vector<Prop> rows;
    ShownSiding(*this).GetProps(rows);
    for (Prop& row : rows) put(std::move(row));
  }
  put(ToggleRow(kEditWallRow, kEditWall, true));
  put(Group(kGableGroupRow, kGablesGroup, false));
  put(Check(kDefaultGableRow, defaultGable, kSameAsWall));
  {
    std::vector<Prop> rows;
    gableMaterial.GetProps(rows);
    for (Prop& row : rows) put(std::move(row));
  }
  put(Prop(kGableDividerRow, "", Prop::kDivider));
  put(Check(kAddGableEndsRow, addGableEnds, kAddGableEnds));
  put(List(kGableEndStyleRow, gableEndStyle, kGableEndKind, kGableEndKinds));
  put(Float(kGableEndLengthRow, kLengthUnit, gableEndLength, 1, 6.0f, 60.0f, kGableEndLength));
  put(Group(kTrimGroupRow, kTrimGroup, false));
  put(Check(kAddCornerTrimRow, addCornerTrim, kAddCornerTrim));
  put(Check(kUseOneTrimColorRow, useOneTrimColor, kOneTrimColor));
  put(Prop::MakeColor(kTrimColorRow, trimColor, Text(kTrimColor)));
  put(Prop::MakeColor(kFasciaColorRow, fasciaColor, Text(kFasciaColor)));
  put(Prop::MakeColor(kSoffitColorRow, soffitColor, Text(kSoffitColor)));
  put(Prop::MakeColor(kDoorWinColorRow, doorWinColor, Text(kDoorWinColor)));
  put(Float(kFasciaWidthRow, kLengthUnit, fasciaWidth, 2, 1.0f, 12.0f, kFasciaWidth));
  put(Float(kTrimWidthRow, kLengthUnit, trimWidth, 2, 1.0f, 12.0f, kTrimWidth));
  put(ToggleRow(kEditCornerRow, kEditCorner, false));
  put(Group(kGutterGroupRow, kGutterGroup, false));
  put(Check(kAddGuttersRow, addGutters, kAddGutters));
  put(Check(kGutterUseTrimColorRow, gutterUseTrimColor, kGutterTrimColor));
  put(Prop::MakeColor(kGutterColorRow, gutterColor, Text(kGutterColor)));
  put(Check(kDefaultGutterPbrRow, defaultGutterPbr, kSystemLook));
  put(List(kGutterStyleRow, gutterStyle, kGutterKind, kGutterKinds));
  // gutterPbr holds the metallic value at index 0 and the roughness at index 1, both from 0 to
  // 100; SetProp and GetProp rely on the same order.
  put(Float(kGutterMetallicRow, kNumberUnit, gutterPbr[0], 0, 0.0f, 100.0f, kMetallic, 0.0f, 100.0f));
  put(Float(kGutterRoughnessRow, kNumberUnit, gutterPbr[1], 0, 0.0f, 100.0f, kRoughness, 0.0f, 100.0f));
  put(ToggleRow(kEditGutterRow, kEditGutter, false));
  put(Group(kInteriorGroupRow, kInteriorGroup, false));
  put(List(kCurrentInteriorRow, currentInterior, kCurrentMaterial, kInteriorKinds));
  put(Check(kAddFloorRow, addFloor, kAddFloor));
  put(Check(kDefaultFloorRow, defaultFloor, kSystemMaterial));
  put(Check(kAddCeilingRow, addCeiling, kAddCeiling));
  put(Check(kDefaultCeilingRow, defaultCeiling, kSystemMaterial));
  put(Check(kDefaultIntWallRow, defaultIntWall, kSystemMaterial));
  // Only the chosen surface's material is listed, so these rows must be listed again after
  // currentInterior changes.
  if (ObjectMaterial* inside = InteriorSlot(*this)) {
    std::vector<Prop> rows;
    inside->GetProps(rows);
    for (Prop& row : rows) put(std::move(row));
  }
  put(Group(kVeneerGroupRow, kVeneerGroupText, false));
  put(Check(kAddVeneerRow, addVeneer, kAddVeneer));
  {
    std::vector<Prop> rows;
    veneerMaterial.GetProps(rows);
    for (Prop& row : rows) put(std::move(row));
  }
  put(Prop(kVeneerDividerRow, "", Prop::kDivider));
  put(Float(kVeneerHeightRow, kLengthUnit, veneerHeight, 2, 1.0f, 3600.0f, kHeight, 1.0f, 360.0f));
  put(Float(kVeneerThicknessRow, kLengthUnit, veneerThickness, 2, 0.1f, 12.0f, kThickness));
  put(ToggleRow(kEditVeneerRow, kEditVeneer, true));
  put(Group(kVeneerCapGroupRow, kVeneerCapGroup, false));
  {
    std::vector<Prop> rows;
    veneerCapMaterial.GetProps(rows);
    for (Prop& row : rows) put(std::move(row));
  }
  put(Prop(kVeneerCapDividerRow, "", Prop::kDivider));
  put(List(kVeneerCapTypeRow, veneerCapType, kCapKind, kCapKinds));
  put(Float(kVeneerCapHeightRow, kLengthUnit, veneerCapHeight, 2, 0.5f, 8.0f, kHeight));
  put(Float(kVeneerCapOverhangRow, kLengthUnit, veneerCapOverhang, 2, 0.0f, 8.0f, kCapOverhang));
  put(Group(kInformationRow, kInformation, false));
  // The signed area depends on which way the outline was drawn; fabs gives the same figure for
  // both directions. Area and perimeter are computed afresh for each listing, and SetProp has no
  // case that writes them.
  put(Prop(kAreaRow, FormatUnitValue(kAreaUnit, std::fabs(GetPolygonAreaXZ(outline.outline.points)), 0),
           Prop::kStatic, Text(kArea)));
  put(Prop(kPerimeterRow, FormatUnitValue(kLengthUnit, outline.outline.GetPlanLength(), 0),
           Prop::kStatic, Text(kPerimeter)));
}

std::vector<std::string> Building::GetSidingNames() const {
  return SidingNamesFrom(GetResString(kSidingNamesText));
}

// Splits the text at its commas and marks the disabled sidings, so the names depend only on the
// text and this house's flags. With "A,B,C,D" and sidingEnabled[2] false, the third name becomes
// "C", a space and the disabled text, and the others stay as they are.
std::vector<std::string> Building::SidingNamesFrom(const std::string& text) const {
  constexpr int32_t kDisabledText = 7091;
  std::vector<std::string> names;
  SplitString(text, names, ',');
  if (names.size() != sidings.size()) {
    // A translation that lost a comma must not end the program: the names are the defaults.
    static bool logged = false;
    // The flag is static, so the error is logged once per run and not at each refresh of each
    // house's page.
    if (!logged) {
      logged = true;
      LogError("String %d does not hold four siding names; the default names are used",
               kSidingNamesText);
    }
    names = {"Stěna 1", "Stěna 2", "Stěna 3", "Stěna 4"};
  }
  for (size_t i = 0; i < names.size(); ++i) {
    // The first siding is never marked, as SetProp refuses to switch it off.
    if (i > 0 && !sidingEnabled[i]) names[i] += " " + GetResString(kDisabledText);
  }
  return names;
}

PropDlg* Building::CreatePropDlg(const std::vector<Object*>& selection) {
  return new BuildingPropDlg(selection);
}

// Tries the materials, the field tables, the colours and then the special rows; the first that
// knows the id ends the call. An id known to none of them, such as a divider's, changes nothing
// and leaves the house clean.
void Building::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // Copied before the write, because afterwards the old name could no longer be compared.
  const std::string roofTexture = roofMaterial.perspective.TextureName();
  ObjectMaterial* inside = InteriorSlot(*this);
  // The chain stops at the first material that accepts the id, so two materials offered here must
  // not share a row id, or the later one would never receive its value. Of the sidings and inside
  // materials only the chosen one is asked.
  if (roofMaterial.SetProp(id, value, extra) || gableMaterial.SetProp(id, value, extra) ||
      veneerMaterial.SetProp(id, value, extra) || veneerCapMaterial.SetProp(id, value, extra) ||
      ShownSiding(*this).SetProp(id, value, extra) || (inside && inside->SetProp(id, value, extra))) {
    // Other changes to the roof material, or to another material, keep the ridge cap's texture.
    if (roofMaterial.perspective.TextureName() != roofTexture) ClearRidgeCapTexture();
    RefreshMeshMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  if (kRows.Set(*this, id, value)) {
    if (id == kUseLegacyRow) {
      // An undo hands back the single byte that GetProp stored; an extra of any other shape counts
      // as none, and the rule then follows the switch. Take a house with useLegacy on and
      // useLegacyRoofElev off: switching off leaves both off, and undoing with the byte 0 restores
      // on and off, where without the byte both would come back on.
      const std::optional<uint8_t> kept =
          extra && extra->buffers.size() == 1 && extra->buffers[0].size() == 1 ? extra->GetByte()
                                                                               : std::nullopt;
      useLegacyRoofElev = kept ? *kept != 0 : useLegacy;
    }
    // The table stores the number unbounded, so a typed 9 becomes 3 here before anything is
    // rebuilt from it.
    gutterStyle = std::clamp(gutterStyle, 0, 3);
    MarkDirty(kDirtyFull);
    return;
  }
  // The text is the colour as one whole number, the form in which GetProp writes it.
  if (uint32_t* color = ColorField(*this, id)) {
    *color = static_cast<uint32_t>(ParseCInteger(value));
    MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    case kGutterMetallicRow:
    case kGutterRoughnessRow: {
      const double number = ParseCDouble(value);
      // std::clamp would let a NaN through, since its comparisons are all false, so a number that
      // is not finite keeps the old value. A typed 150 is stored as 100.
      if (std::isfinite(number))
        gutterPbr[id == kGutterMetallicRow ? 0 : 1] = std::clamp(static_cast<float>(number), 0.0f, 100.0f);
      MarkDirty(kDirtyFull);
      return;
    }
    case kCurrentSidingRow:
      // Steers which siding the later material and enabled rows reach. It is a choice of the page,
      // so the house is not marked dirty.
      currentSiding = std::clamp(static_cast<int32_t>(ParseCInteger(value)), 0, 3);
      return;
    case kCurrentInteriorRow:
      currentInterior = static_cast<int32_t>(ParseCInteger(value));
      return;
    case kSidingEnabledRow: {
      // The first siding cannot be switched off, and the upper bound keeps the index within the
      // four flags.
      if (currentSiding <= 0 || currentSiding > 3) return;
      const bool on = ParseCInteger(value) != 0;
      bool& entry = sidingEnabled[static_cast<size_t>(currentSiding)];
      // Setting the value it already has must not cost a full rebuild.
      if (entry == on) return;
      entry = on;
      MarkDirty(kDirtyFull);
      return;
    }
    default:
      return;
  }
}

// The counterpart of SetProp: what it writes can be handed back to SetProp to restore the row. An
// id that nothing knows leaves value as the caller passed it.
void Building::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  ObjectMaterial* inside = InteriorSlot(*this);
  if (roofMaterial.GetProp(id, value, extra) || gableMaterial.GetProp(id, value, extra) ||
      veneerMaterial.GetProp(id, value, extra) || veneerCapMaterial.GetProp(id, value, extra) ||
      ShownSiding(*this).GetProp(id, value, extra) || (inside && inside->GetProp(id, value, extra)))
    return;
  if (uint32_t* color = ColorField(*this, id)) {
    value = std::to_string(*color);
    return;
  }
  switch (id) {
    case kGutterMetallicRow:
      // The page shows no decimals, but six are written here so that a restored value keeps its
      // fraction: 33.3 shows as 33 and is written as 33.299999.
      value = FormatFixed(gutterPbr[0], 6);
      return;
    case kGutterRoughnessRow:
      value = FormatFixed(gutterPbr[1], 6);
      return;
    case kCurrentSidingRow:
      value = std::to_string(currentSiding);
      return;
    case kSidingEnabledRow:
      // Clamped as in GetProps, so a choice out of range still reads one of the four flags.
      value = sidingEnabled[static_cast<size_t>(std::clamp(currentSiding, 0, 3))] ? "1" : "0";
      return;
    default:
      break;
  }
  if (!kRows.Get(*this, id, value)) return;
  // Undoing a change of the legacy switch restores the roof elevation rule with it.
  if (id == kUseLegacyRow && extra) extra->SetByte(useLegacyRoofElev ? 1 : 0);
}

}  // namespace caldrix
