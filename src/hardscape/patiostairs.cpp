/*
 * Holds the settings, outline and materials of a flight of steps and passes them between the
 * property rows, the creation tool, the stream and the built model. Values enter through SetProp,
 * InitFromPoints, TakeShape or Load, which clamp them and mark the flight dirty; SetProp skips the
 * clamp for a material row and returns early for a row it does not handle. Drawing and bounds rest
 * on the model, while Draw and Pick also use topHeight and the outline. Each material slot has its
 * own base row, so SetProp and GetProp can offer an id to the slots before their own switch.
 */
#include "hardscape/patiostairs.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/clamp.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "hardscape/patiostairspage.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "solids/geomobj.h"
#include "view/outlinedrawing.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

namespace {

// String table ids, looked up with GetResString when the rows are built; the literal captions
// further down bypass that table.
constexpr uint32_t kPatioStairsEditTitleText = 6445;
constexpr uint32_t kPatioStairsOptionsGroupText = 6229;
constexpr uint32_t kPatioStairsElevationText = 6289;
constexpr uint32_t kPatioStairsEditPointsText = 6286;
constexpr uint32_t kPatioStairsCurveTypeText = 6121;
constexpr uint32_t kPatioStairsRiseText = 10648;
constexpr uint32_t kPatioStairsTreadHeightText = 10651;
constexpr uint32_t kPatioStairsOverhangText = 9234;
constexpr uint32_t kPatioStairsUseDefaultText = 9657;
constexpr uint32_t kPatioStairsTreadTypesText = 9658;
// Captions the program shows as they stand.
constexpr const char* kPatioStairsMaterialCaption = "Materiál";
constexpr const char* kRunCaption = "Délka schodu";
constexpr const char* kAutoTotalRiseCaption = "Výška podle terénu";
constexpr const char* kTotalRiseCaption = "Celková výška";
constexpr const char* kPatioStairsClosedCaption = "Uzavřený";
constexpr const char* kPatioStairsSwitchSidesCaption = "Prohodit strany";
constexpr const char* kTreadCaption = "Nášlap";
constexpr const char* kRiserCaption = "Podstupnice";
constexpr const char* kTreadTypeCaption = "Druh";
constexpr const char* kPatioStairsInfoCaption = "Informace";
constexpr const char* kComputedRiseCaption = "Vypočítaný zdvih";
constexpr const char* kStepCountCaption = "Počet stupňů";
constexpr const char* kMaterialGroup = "Materiály zpevněné plochy";
// Materials list: the group, the item and the unit.
constexpr int32_t kPatioStairsListGroupText = 6064;
constexpr int32_t kPatioStairsListUnit = 0;

constexpr const char* kPatioStairsLibrary =
    "#material,data\\region\\,data\\retwall\\,data\\washes\\,data\\hatch\\";
constexpr const char* kBrickTexture = "data\\region\\brick_old.dds";
constexpr const char* kConcreteTexture = "data\\region\\concrete_smooth.dds";
constexpr int32_t kPatioStairsLengthUnit = 1;
// Snap size in inches, handed to MoveByElevation together with kMaxElevation.
constexpr float kPatioStairsElevationSnap = 6.0f;
// The plan step lines: thin and dark, as the edges of a drawn flight read.
constexpr float kStepLineWidth = 1.5f;
constexpr const char* kStepLineTexture = "data\\ui\\litline.dds";
constexpr uint32_t kStepLineColor = 0xFF333333u;
// Ground-grass, snow and absolute-height options, and surface picks hit the flight.
constexpr uint32_t kPatioStairsFlags = 0x905006u;

// Builds a group heading whose value, 1 or 0, says whether it is open. The material and options
// groups are passed as open here, the tread, riser and info groups as closed.
Prop StairsGroup(int32_t id, const std::string& caption, bool open) {
  return Prop(id, caption, Prop::kGroup, open ? "1" : "0", "PatioStairs");
}

// Brings a material slot to its starting state. baseId is the slot's first row and its rows must
// not overlap another slot's, because SetProp and GetProp stop at the first slot that accepts an
// id. The UV transform is refreshed last, once the texture is set.
void SetUpSlot(ObjectMaterial& slot, int32_t baseId, const char* texture, const char* caption) {
  slot.basePropId = baseId;
  slot.ownerTypeId = PatioStairs::TypeId;
  slot.libraryFolders = kPatioStairsLibrary;
  slot.caption = caption;
  slot.SetTexture(GetTexture(texture, 0), true);
  slot.UpdateUVTransform();
}

// Makes a length row with two ranges, one for the value and one for the slider. They may differ:
// the elevation row takes -3600 to 3600 while its slider runs from 0 to 360.
Prop LengthRow(int32_t id, float value, int32_t decimals, float low, float high,
               const std::string& caption, float sliderLow, float sliderHigh) {
  return Prop::MakeFloat(id, kPatioStairsLengthUnit, value, decimals, low, high, caption, sliderLow,
                         sliderHigh);
}

}  // namespace

// Adds the flight's flags to those Object has set, creates the model the steps are built into and
// dresses the slots in their starting textures. The dimensions keep the header's initial values
// until a creation call or Load replaces them.
PatioStairs::PatioStairs(const ObjectRef& handle)
    : Object(handle), model_(std::make_unique<Model>("patiostairs")) {
  flags |= kPatioStairsFlags;
  model_->AddRef();
  model_->ResetRoot();
  material.basePropId = kMaterialRow;
  // The rows of both looks are offsets from kMaterialRow. They must be set before the loop below,
  // which passes each look's own basePropId to SetUpSlot.
  material.perspective.basePropId = kMaterialRow + ViewMaterial::kPerspectiveBase;
  material.plan.basePropId = kMaterialRow + ViewMaterial::kPlanBase;
  for (ObjectMaterial* look : {&material.perspective, &material.plan})
    SetUpSlot(*look, look->basePropId, kBrickTexture, kPatioStairsMaterialCaption);
  // Tread rows run from 50 up to the divider at 60 and riser rows from 66 up to the info group at
  // 76, which leaves ten ids for each slot. More rows in a slot would collide with those that
  // follow.
  SetUpSlot(treadMaterial, kTreadMaterialRow, kConcreteTexture, kTreadCaption);
  SetUpSlot(riserMaterial, kRiserMaterialRow, kBrickTexture, kRiserCaption);
}

// Defined here, where model.h is included: the header only forward-declares Model, and unique_ptr
// needs the complete type to delete it.
PatioStairs::~PatioStairs() = default;

// ---- Properties -------------------------------------------------------------------------

void PatioStairs::BuildPropTemplate() {
  // The list under TypeId holds the defaults for new flights. If it already has rows it is left
  // alone, so a repeated call neither doubles them nor resets their values.
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleRow));
  AppendObjectTemplate(props);
  props.push_back(StairsGroup(kMaterialGroupRow, kPatioStairsMaterialCaption, true));
  ViewMaterial::GetProps(kMaterialRow, kBrickTexture, kPatioStairsLibrary,
                         kPatioStairsMaterialCaption, kMaterialGroup, props, TypeId, nullptr,
                         nullptr, 0);
  props.push_back(StairsGroup(kOptionsGroupRow, GetResString(kPatioStairsOptionsGroupText), true));
  props.push_back(
      LengthRow(kRiseRow, 7, 1, kMinRise, kMaxRise, GetResString(kPatioStairsRiseText), 4, 36));
  props.push_back(LengthRow(kRunRow, 11, 1, kMinRise, kMaxRise, kRunCaption, 4, 36));
  // The tool's defaults are not the member initialisers: here the elevation is 36 and the
  // automatic rise is on, while a bare object has 0 and off.
  props.push_back(LengthRow(kElevationRow, 36, 0, -kMaxElevation, kMaxElevation,
                            GetResString(kPatioStairsElevationText), 0, 360));
  props.push_back(Prop::MakeCheck(kAutoTotalRiseRow, 1, kAutoTotalRiseCaption));
  props.push_back(LengthRow(kTotalRiseRow, 36, 0, 6, kMaxTotalRise, kTotalRiseCaption, 4, 360));
  props.push_back(Prop(kEditPointsRow, GetResString(kPatioStairsEditPointsText), Prop::kToggle));
  props.push_back(Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(
      Prop::MakeInt(kPointTypeRow, 0, Prop::kCurveType, GetResString(kPatioStairsCurveTypeText)));
  props.push_back(StairsGroup(kTreadGroupRow, kTreadCaption, false));
  props.push_back(
      Prop::MakeCheck(kTreadUseDefaultRow, 0, GetResString(kPatioStairsUseDefaultText)));
  AddMaterialProp(kTreadMaterialRow, kConcreteTexture, kPatioStairsLibrary, kTreadCaption,
                  kMaterialGroup, props, TypeId, 0);
  props.push_back(Prop(kDividerRow, "", Prop::kDivider));
  // The row carries its caption and the string table text in one string, joined by a comma;
  // GetProps builds it the same way.
  props.push_back(Prop::MakeInt(
      kTreadTypeRow, 3, Prop::kListBox,
      std::string(kTreadTypeCaption) + "," + GetResString(kPatioStairsTreadTypesText)));
  props.push_back(LengthRow(kTreadHeightRow, 2, 1, 0.5f, 8,
                            GetResString(kPatioStairsTreadHeightText), 0.5f, 8));
  props.push_back(
      LengthRow(kTreadOverhangRow, 0, 1, 0, 8, GetResString(kPatioStairsOverhangText), 0, 8));
  props.push_back(StairsGroup(kRiserGroupRow, kRiserCaption, false));
  // Risers start on the flight's main material, so the brick set for the riser slot shows only
  // after this is unticked. Treads start on their own slot.
  props.push_back(
      Prop::MakeCheck(kRiserUseDefaultRow, 1, GetResString(kPatioStairsUseDefaultText)));
  AddMaterialProp(kRiserMaterialRow, kBrickTexture, kPatioStairsLibrary, kRiserCaption,
                  kMaterialGroup, props, TypeId, 0);
  RegisterPropTemplate(TypeId, &props);
}

// Lists the current values in the template's order and adds rows the template does not have:
// closed, switch sides and the info group.
void PatioStairs::GetProps(std::vector<Prop>& props) {
  // Only an empty list gets the title, so a list that already has rows does not receive a second
  // one.
  if (props.empty()) {
    PutProp(props, Prop::MakeSimple(kTitleRow, Prop::kTitle,
                                    FillTextPlaceholder(GetResString(kPatioStairsEditTitleText),
                                                        GetResString(kNameText))));
  }
  // The first curve stands for the whole top edge, as TakeShape and Load remove holes. A flight
  // without curves counts as open.
  const bool closed = !shape.curves.empty() && shape.curves[0]->closed;
  PutProp(props, StairsGroup(kMaterialGroupRow, kPatioStairsMaterialCaption, true));
  material.ListProps(props);
  PutProp(props, StairsGroup(kOptionsGroupRow, GetResString(kPatioStairsOptionsGroupText), true));
  PutProp(props, LengthRow(kRiseRow, rise, 1, kMinRise, kMaxRise,
                           GetResString(kPatioStairsRiseText), 4, 36));
  PutProp(props, LengthRow(kRunRow, run, 1, kMinRise, kMaxRise, kRunCaption, 4, 36));
  PutProp(props, LengthRow(kElevationRow, elevation, 0, -kMaxElevation, kMaxElevation,
                           GetResString(kPatioStairsElevationText), 0, 360));
  PutProp(props, Prop::MakeCheck(kAutoTotalRiseRow, autoTotalRise ? 1 : 0, kAutoTotalRiseCaption));
  PutProp(props,
          LengthRow(kTotalRiseRow, totalRise, 0, 6, kMaxTotalRise, kTotalRiseCaption, 4, 360));
  PutProp(props, Prop::MakeCheck(kClosedRow, closed ? 1 : 0, kPatioStairsClosedCaption));
  PutProp(props,
          Prop::MakeCheck(kSwitchSidesRow, switchSides ? 1 : 0, kPatioStairsSwitchSidesCaption));
  PutProp(props, Prop(kEditPointsRow, GetResString(kPatioStairsEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop::MakeInt(kPointTypeRow, shape.GetCommonPointType(), Prop::kCurveType,
                               GetResString(kPatioStairsCurveTypeText)));
  PutProp(props, StairsGroup(kTreadGroupRow, kTreadCaption, false));
  PutProp(props, Prop::MakeCheck(kTreadUseDefaultRow, treadUseDefault ? 1 : 0,
                                 GetResString(kPatioStairsUseDefaultText)));
  // The slot writes its rows into a separate vector so that each one can pass through PutProp like
  // the rest.
  std::vector<Prop> slot;
  treadMaterial.GetProps(slot);
  for (Prop& row : slot) PutProp(props, std::move(row));
  PutProp(props, Prop(kDividerRow, "", Prop::kDivider));
  PutProp(props, Prop::MakeInt(kTreadTypeRow, treadType, Prop::kListBox,
                               std::string(kTreadTypeCaption) + "," +
                                   GetResString(kPatioStairsTreadTypesText)));
  PutProp(props, LengthRow(kTreadHeightRow, treadHeight, 1, 0.5f, 8,
                           GetResString(kPatioStairsTreadHeightText), 0.5f, 8));
  PutProp(props, LengthRow(kTreadOverhangRow, treadOverhang, 1, 0, 8,
                           GetResString(kPatioStairsOverhangText), 0, 8));
  PutProp(props, StairsGroup(kRiserGroupRow, kRiserCaption, false));
  PutProp(props, Prop::MakeCheck(kRiserUseDefaultRow, riserUseDefault ? 1 : 0,
                                 GetResString(kPatioStairsUseDefaultText)));
  // Emptied before reuse, since the tread rows still in it have been moved from and must not be
  // put a second time.
  slot.clear();
  riserMaterial.GetProps(slot);
  for (Prop& row : slot) PutProp(props, std::move(row));
  PutProp(props, StairsGroup(kInfoGroupRow, kPatioStairsInfoCaption, false));
  // These two rows show results of the build; SetProp has no case for them.
  PutProp(props, Prop(kComputedRiseRow, FormatUnitValue(kPatioStairsLengthUnit, computedRise, 2),
                      Prop::kStatic, kComputedRiseCaption));
  PutProp(props, Prop(kStepCountRow, std::to_string(stepCount), Prop::kStatic, kStepCountCaption));
}

// Offers the row to the three materials first, then to the flight's own values. A material change
// redresses the present meshes at once and skips the clamp, because no dimension has changed. An
// id that nothing takes leaves the flight as it was.
void PatioStairs::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (material.SetProp(id, value, extra) || treadMaterial.SetProp(id, value, extra) ||
      riserMaterial.SetProp(id, value, extra)) {
    // Both transforms are refreshed whichever slot took the value, and before ApplyMaterials hands
    // the slots to the meshes.
    treadMaterial.UpdateUVTransform();
    riserMaterial.UpdateUVTransform();
    ApplyMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  // A tick row is on for a number above zero, so 1 turns it on and 0 turns it off.
  const bool flag = ParseCInteger(value) > 0;
  switch (id) {
    case kRiseRow:
      rise = RowValueNumberOr(value, rise);
      break;
    case kRunRow:
      run = RowValueNumberOr(value, run);
      break;
    case kElevationRow:
      elevation = RowValueNumberOr(value, elevation);
      break;
    case kTotalRiseRow:
      totalRise = RowValueNumberOr(value, totalRise);
      break;
    case kTreadHeightRow:
      treadHeight = RowValueNumberOr(value, treadHeight);
      break;
    case kTreadOverhangRow:
      treadOverhang = RowValueNumberOr(value, treadOverhang);
      break;
    case kAutoTotalRiseRow:
      autoTotalRise = flag;
      break;
    case kSwitchSidesRow:
      switchSides = flag;
      break;
    case kTreadUseDefaultRow:
      treadUseDefault = flag;
      break;
    case kRiserUseDefaultRow:
      riserUseDefault = flag;
      break;
    case kTreadTypeRow:
      treadType = static_cast<int32_t>(ParseCInteger(value));
      break;
    case kClosedRow:
      // Without a curve there is nothing to close, so the row is ignored and no rebuild is asked
      // for. When the edge is opened, holes go first, as they have a meaning only inside a closed
      // outline.
      if (shape.curves.empty()) return;
      if (ParseCInteger(value) <= 0) shape.RemoveHoles();
      shape.curves[0]->SetClosed(ParseCInteger(value) > 0, false);
      break;
    case kPointTypeRow:
      // A text the shape refuses returns before the dirty mark, so the flight is not rebuilt for
      // nothing.
      if (!shape.SetPointTypeFromText(value, extra)) return;
      break;
    default:
      return;
  }
  // Covers every row that reaches this point: an elevation typed as 5000 is held as 3600, and a
  // total rise of 700 becomes 600.
  ClampValues();
  MarkDirty(kDirtyFull);
}

// Asks the material slots first, as SetProp does. Lengths are given with six decimals, finer than
// the one or none of the rows in GetProps, so reading a value and setting it again changes it very
// little. An unknown id leaves value as it was passed in.
void PatioStairs::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (material.GetProp(id, value, extra) || treadMaterial.GetProp(id, value, extra) ||
      riserMaterial.GetProp(id, value, extra))
    return;
  // Stands in when the caller passes no extra, because GetPointTypeText below needs an object to
  // refer to.
  PropExtra scratch;
  PropExtra& side = extra ? *extra : scratch;
  switch (id) {
    case kRiseRow:
      value = FormatFixed(rise, 6);
      break;
    case kRunRow:
      value = FormatFixed(run, 6);
      break;
    case kElevationRow:
      value = FormatFixed(elevation, 6);
      break;
    case kTotalRiseRow:
      value = FormatFixed(totalRise, 6);
      break;
    case kTreadHeightRow:
      value = FormatFixed(treadHeight, 6);
      break;
    case kTreadOverhangRow:
      value = FormatFixed(treadOverhang, 6);
      break;
    case kAutoTotalRiseRow:
      value = autoTotalRise ? "1" : "0";
      break;
    case kSwitchSidesRow:
      value = switchSides ? "1" : "0";
      break;
    case kTreadUseDefaultRow:
      value = treadUseDefault ? "1" : "0";
      break;
    case kRiserUseDefaultRow:
      value = riserUseDefault ? "1" : "0";
      break;
    case kTreadTypeRow:
      value = std::to_string(treadType);
      break;
    case kClosedRow:
      value = !shape.curves.empty() && shape.curves[0]->closed ? "1" : "0";
      break;
    case kPointTypeRow:
      shape.GetPointTypeText(value, side);
      break;
    default:
      break;
  }
}

// The page is allocated here and no pointer to it is kept, so the caller takes it over.
PropDlg* PatioStairs::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PatioStairsPropDlg(selection);
}

// ---- Creation ---------------------------------------------------------------------------

void PatioStairs::ApplyValues(const std::vector<Prop>& values) {
  // Copies the rows into the members without checking their ranges; both callers, InitFromPoints
  // and TakeShape, run ClampValues afterwards. The tread and riser slots are not touched here.
  rise = TemplateNumber(values, kRiseRow);
  run = TemplateNumber(values, kRunRow);
  elevation = TemplateNumber(values, kElevationRow);
  autoTotalRise = TemplateNumber(values, kAutoTotalRiseRow) > 0;
  totalRise = TemplateNumber(values, kTotalRiseRow);
  switchSides = TemplateNumber(values, kSwitchSidesRow) > 0;
  treadUseDefault = TemplateNumber(values, kTreadUseDefaultRow) > 0;
  riserUseDefault = TemplateNumber(values, kRiserUseDefaultRow) > 0;
  treadHeight = TemplateNumber(values, kTreadHeightRow);
  treadOverhang = TemplateNumber(values, kTreadOverhangRow);
  treadType = static_cast<int32_t>(TemplateNumber(values, kTreadTypeRow));
  material.ApplyPropValues(values);
}

void PatioStairs::InitFromPoints(const std::vector<Point3>& points,
                                 const std::vector<int32_t>& types, bool closed,
                                 const std::vector<Prop>& values) {
  ApplyValues(values);
  treadMaterial.ApplyPropValues(values);
  riserMaterial.ApplyPropValues(values);
  // The points are stored under an identity matrix, so they are taken as they come, with no
  // placement of their own.
  shape.SetFromPoints(Matrix::Identity, points, types, closed);
  ClampValues();
  MarkDirty(kDirtyFull);
}

void PatioStairs::TakeShape(const Shape& source, int32_t /*sourceTypeId*/,
                            const std::vector<Prop>& values) {
  shape.CopyFrom(source, 0);
  // Holes are barred and removed after the copy, since the source outline may bring them along.
  shape.allowHoles = false;
  shape.RemoveHoles();
  // An empty list means no settings were given, and the flight keeps those it has.
  if (!values.empty()) ApplyValues(values);
  ClampValues();
  MarkDirty(kDirtyFull);
}

// Runs wherever values enter from outside and before the dirty mark, so that a build starts from
// usable numbers.
void PatioStairs::ClampValues() {
  // A rise of nothing would divide the total rise into steps without end.
  rise = ClampFinite(rise, kMinRise, kMaxRise);
  run = ClampFinite(run, kMinRise, kMaxRise);
  // std::clamp alone would let a NaN through, because it compares false with both bounds. Any
  // value that is not finite, infinity included, becomes 0 here and in totalRise below.
  elevation =
      std::isfinite(elevation) ? std::clamp(elevation, -kMaxElevation, kMaxElevation) : 0.0f;
  // Zero is allowed, being both the member's initial value and what Load assumes for a missing
  // key.
  totalRise = std::isfinite(totalRise) ? std::clamp(totalRise, 0.0f, kMaxTotalRise) : 0.0f;
  treadHeight = ClampFinite(treadHeight, 0.5f, 8.0f);
  treadOverhang = ClampFinite(treadOverhang, 0.0f, 8.0f);
}

// ---- Persistence ------------------------------------------------------------------------

void PatioStairs::Save(PersistStream& stream) {
  // Writes the inputs only. stepCount, computedRise, planLines and topHeight are left out because
  // they follow from building the flight. Load asks for the same key names, so a key renamed on
  // one side alone would read as missing.
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteFloat("Rise", rise);
  stream.WriteFloat("Run", run);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteInt("AutoTotalRise", autoTotalRise ? 1 : 0);
  stream.WriteFloat("TotalRise", totalRise);
  stream.WriteInt("SwitchSides", switchSides ? 1 : 0);
  material.Save(stream);
  shape.SaveCurves(stream);
  treadMaterial.Save(stream);
  riserMaterial.Save(stream);
  stream.WriteInt("TreadUseDefault", treadUseDefault ? 1 : 0);
  stream.WriteInt("RiserUseDefault", riserUseDefault ? 1 : 0);
  stream.WriteUInt("TreadType", static_cast<uint32_t>(treadType));
  stream.WriteFloat("TreadHeight", treadHeight);
  stream.WriteFloat("TreadOverhang", treadOverhang);
}

void PatioStairs::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  // Missing keys take the values old designs were written with, not the constructor's.
  rise = run = elevation = totalRise = 0.0f;
  stream.ReadFloat("Rise", rise);
  stream.ReadFloat("Run", run);
  stream.ReadFloat("Elevation", elevation);
  int32_t value = 0;
  // A flag is on only if its key is read and holds a number above zero. A design without the key
  // therefore loads as off, even for riserUseDefault, which is on in a new object.
  autoTotalRise = stream.ReadInt("AutoTotalRise", value) && value > 0;
  stream.ReadFloat("TotalRise", totalRise);
  value = 0;
  switchSides = stream.ReadInt("SwitchSides", value) && value > 0;
  material.Load(stream);
  // Drops the outline the object had, so that only curves from the stream remain.
  shape.curves.Clear();
  shape.LoadCurves(stream);
  shape.RemoveHoles();
  treadMaterial.Load(stream);
  riserMaterial.Load(stream);
  value = 0;
  treadUseDefault = stream.ReadInt("TreadUseDefault", value) && value > 0;
  value = 0;
  riserUseDefault = stream.ReadInt("RiserUseDefault", value) && value > 0;
  uint32_t type = 3;
  stream.ReadUInt("TreadType", type);
  // Capped while still unsigned, which catches negative types too: -1 is saved as 4294967295 and
  // comes back as 3.
  treadType = static_cast<int32_t>(std::min<uint32_t>(type, 3));
  // Set ahead of the reads, so a design without these keys gets a 2 inch tread and no overhang,
  // whatever the object held before.
  treadHeight = 2.0f;
  treadOverhang = 0.0f;
  stream.ReadFloat("TreadHeight", treadHeight);
  stream.ReadFloat("TreadOverhang", treadOverhang);
  // Has to follow the last read: a rise left at 0 by a missing key is brought into range here.
  ClampValues();
  MarkDirty(kDirtyFull);
}

// ---- Placement --------------------------------------------------------------------------

void PatioStairs::SetXform(const Matrix& xform) {
  // Moving the flight asks for a full rebuild, as a rise measured from the ground can differ at
  // the new place.
  shape.matrix = xform;
  MarkDirty(kDirtyFull);
}

// Taken from the built model and so covers the steps, not just the drawn top edge; it is only as
// current as the last build.
Box3 PatioStairs::GetBox3() { return model_->GetBounds(); }

Point3 PatioStairs::GetPivot() { return BoxPivot(model_->GetBounds(), shape.matrix, elevation); }

// The new matrix is worked out from the given start matrix, not from the present one, so repeated
// calls with a growing delta do not add up. SetXform then stores it and marks the flight dirty.
void PatioStairs::TranslateFrom(const Matrix& start, const Point3& startPosition,
                                const Point3& delta, bool vertical, bool snap) {
  SetXform(MoveByElevation(start, startPosition.y, delta, vertical, snap,
                           {kMaxElevation, kPatioStairsElevationSnap}, elevation));
}

void PatioStairs::TransformShape(const Matrix& matrix) {
  // The flag is flipped only for an open edge; a closed edge, or a flight without curves, keeps
  // it. The base class transforms the outline afterwards.
  if (!shape.curves.empty() && !shape.curves[0]->closed) switchSides = !switchSides;
  Object::TransformShape(matrix);
}

// ---- Drawing and picking ----------------------------------------------------------------

void PatioStairs::Draw() {
  model_->Draw(this);
  const RenderPass* pass = CurrentPass();
  if (pass && pass->kind == kPassPlan && !planLines.empty()) {
    // The step lines, on top of the flight: each step's front edge, then its footprint.
    SnapPassCanvas canvas;
    for (const Polyline& line : planLines) {
      // A copy is raised, so planLines keep the heights they were built with. Each point goes one
      // inch above the top: with topHeight 36 they all lie at 37, over even the highest step.
      std::vector<Point3> points = line.points;
      for (Point3& p : points) p.y = topHeight + 1.0f;
      canvas.DrawWidePolyline(points, line.closed, kStepLineWidth, kStepLineTexture,
                              kStepLineColor);
    }
  }
  if (ShowsEditMarkers()) DrawOutline(*this, shape, true);
}

void PatioStairs::DrawSorted() { model_->DrawSorted(this); }

// Uses the same model call as DrawSorted; the flight has no separate geometry for blocking snow.
void PatioStairs::QueueSnowBlocker() { model_->DrawSorted(this); }

Box2 PatioStairs::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

// The ground-rise probe of the flight's own build passes through it.
bool PatioStairs::AcceptsPick(PickRecord& pick) { return pick.mode != 6; }

void PatioStairs::Pick(PickRecord& pick) {
  // The extra hit needs a closed first curve and three outline points, the fewest that enclose an
  // area. An open edge has no inside and depends on the model alone.
  if (pick.mode == 1 && !shape.curves.empty() && shape.curves[0]->closed &&
      shape.outline.points.size() >= 3) {
    // Inside a closed top edge the flight's top is picked as a whole.
    const float dy = pick.end.y - pick.start.y;
    // A level ray does not cross the top plane at a single point, and its dy would make the
    // division below meaningless.
    if (std::fabs(dy) > 1e-9f) {
      // t is the share of the pick segment at which it meets the top plane. From y 100 down to y 0
      // with topHeight 36, dy is -100 and t is 0.64, so the hit lies at 0.64 of the pick's length.
      // A t outside 0 to 1 means the plane is crossed beyond the segment's ends.
      const float t = (topHeight - pick.start.y) / dy;
      if (t >= 0.0f && t <= 1.0f) {
        const Point3 at = pick.start + (pick.end - pick.start) * t;
        if (IsPointInPolygonXZ(shape.outline, {at.x, at.z}))
          pick.AddHit(this, {at.x, topHeight, at.z}, {0, 1, 0}, t * pick.length);
      }
    }
  }
  // Runs even after a hit on the top, so the meshes can still add hits of their own.
  model_->Pick(pick, this);
}

void PatioStairs::GetMeshes(std::vector<Mesh*>& meshes, int32_t, int32_t) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void PatioStairs::GetDisplayName(std::string& name, int32_t& textId, int32_t) {
  textId = kNameText;
  name = material.perspective.TextureName();
  // Keeps what follows the last slash of either kind: data\region\brick_old.dds becomes
  // brick_old.dds, extension included. A name without a slash stays whole.
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
}

void PatioStairs::AddToMaterialList(MaterialList& list) {
  // The flight is listed by its treads, one per step, under the texture they really show: the main
  // material's when the default is ticked, otherwise the tread slot's.
  const ObjectMaterial& tread = treadUseDefault ? material.perspective : treadMaterial;
  list.AddMaterialListItem(*this, kPatioStairsListGroupText, kNameText, tread.TextureName(),
                           static_cast<float>(stepCount), kPatioStairsListUnit, 0.0f);
}

// Picks a material for each mesh by its kind, so the model needs no rebuild when only a look
// changes. Both tread kinds share one choice, and a use-default tick sends treads or risers to the
// main perspective look. For any other kind the callback returns null.
void PatioStairs::ApplyMaterials() {
  RedressMeshes(*model_, true, [this](int32_t kind) -> const ObjectMaterial* {
    if (kind == kMainKind) return &material.perspective;
    if (kind == kTreadKind || kind == kRoughTreadKind)
      return treadUseDefault ? &material.perspective : &treadMaterial;
    if (kind == kRiserKind) return riserUseDefault ? &material.perspective : &riserMaterial;
    return nullptr;
  });
}

ControlCreator& GetCreatorPatioStairs() {
  // A local static is built on the first call and lives until the program ends, so the returned
  // reference stays valid and every caller gets the same creator.
  static KindCreator<PatioStairs> creator("PatioStairs");
  return creator;
}

}  // namespace caldrix
