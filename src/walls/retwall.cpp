/*
 * Holds a retaining wall's settings and outline and keeps them fit to build from, whether they
 * come from drawn points, another shape or a stored design. Each of these routes fills the fields,
 * runs ClampValues and then marks the wall dirty; the geometry is made later, in Update, which
 * builds the path first and the body after it. The outline's points carry their own height and
 * corner type in data slots, so the limits cover them as well as the wall's fields. Load reads the
 * values in the order in which Save writes them, and the two must change together.
 */
#include "walls/retwall.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/kindcreator.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "objects/storedvalues.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/textures/texture.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"
#include "walls/wallsegmentbuilder.h"

namespace caldrix {

namespace {

constexpr int32_t kRetWallNameText = 5332;
constexpr int32_t kRetWallListText = 6473;
constexpr int32_t kWallMaterialCaptionText = 6421;
constexpr int32_t kCopingCaptionText = 6321;
constexpr const char* kWallLibrary =
    "#material,data\\retwall\\,data\\region\\,data\\washes\\,data\\hatch\\";
// The two literals join into one comma-separated list, so the comma that ends the first must stay.
constexpr const char* kCopingLibrary =
    "#material,data\\pool\\tile\\,data\\pool\\coping\\,data\\retwall\\,data\\region\\,"
    "data\\washes\\,data\\hatch\\";
constexpr float kElevationSnap = 6.0f;
constexpr int32_t kMitreCorner = 1;
// Height of the points of a wall made from another kind's outline.
constexpr float kTakenPointHeight = 60.0f;

// Null when the scene services are not a Scene; callers test for it and then leave the update
// priority as it is.
Scene* OpenDesign() { return dynamic_cast<Scene*>(&GetSceneServices()); }

// Fills one material slot of the wall, marked as owned by the RetWall type. The texture goes in
// before the UV transform is updated, so the slot is complete when the constructor moves on.
void SetUpSlot(ObjectMaterial& slot, int32_t id, const char* library, int32_t caption,
               const char* texture, int32_t chooserKind, int32_t rowFlags) {
  slot.basePropId = id;
  slot.ownerTypeId = RetWall::TypeId;
  slot.libraryFolders = library;
  slot.caption = GetResString(caption);
  slot.chooserText = GetResString(kRetWallNameText);
  slot.chooserKind = chooserKind;
  slot.optionBits = rowFlags;
  slot.SetTexture(GetTexture(texture, 0), true);
  slot.UpdateUVTransform();
}

}  // namespace

RetWall::RetWall(const ObjectRef& handle)
    : Object(handle), model_(std::make_unique<Model>("retwall")) {
  model_->AddRef();
  model_->ResetRoot();
  SetUpSlot(wallMaterial, kWallMaterialRow, kWallLibrary, kWallMaterialCaptionText,
            "data\\retwall\\brick37.jpg", 2, 3);
  viewMaterial.basePropId = kViewMaterialRow;
  viewMaterial.customView = true;
  SetUpSlot(viewMaterial.perspective, kCopingMaterialRow, kCopingLibrary, kCopingCaptionText,
            "data\\region\\concrete38.jpg", 2, 3);
  SetUpSlot(viewMaterial.plan, kPlanMaterialRow, kCopingLibrary, kCopingCaptionText,
            "data\\region\\concrete38.jpg", 3, 1);
  // Tells the outline which data slot of a point is its height and the range it may take;
  // ClampValues applies the same range to that slot.
  outline.heightSlot = kHeightSlot;
  outline.minHeight = kMinPointHeight;
  outline.maxHeight = kMaxPointHeight;
  // The rows' materials as a loaded design has them, so that a new wall saves as it reloads.
  for (AccentRow& row : accentRows) row.material.UpdateUVTransform();
}

RetWall::~RetWall() = default;

// ---- Creation ---------------------------------------------------------------------------

void RetWall::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                             bool closed, const std::vector<Prop>& values) {
  // Without an open design there is no counter to ask, and the wall keeps the priority it was made
  // with.
  if (Scene* scene = OpenDesign()) updatePriority = scene->Objects().GetNextUpdatePriority();
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  // An empty list means the tool's current settings. A row missing from the list reads as 0 or
  // off, and ClampValues then brings a number into range: a missing width becomes 0 and is held to
  // kMinWidth, not set to the 12 kept for values that are not finite.
  const std::vector<Prop>& settings = values.empty() ? GetPropTemplate(TypeId) : values;
  wallMaterial.ApplyPropValues(settings);
  viewMaterial.ApplyPropValues(settings);
  elevation = GetPropValueFloat(settings, kElevationRow, 0.0f);
  copingType = static_cast<int32_t>(GetPropValueFloat(settings, kCopingTypeRow, 0.0f));
  cutTerrain = GetPropValueFloat(settings, kCutTerrainRow, 0.0f) > 0.0f;
  reverseCutDir = GetPropValueFloat(settings, kReverseCutRow, 0.0f) > 0.0f;
  autoWallHeight = GetPropValueFloat(settings, kAutoHeightRow, 0.0f) > 0.0f;
  stepped = GetPropValueFloat(settings, kSteppedRow, 0.0f) > 0.0f;
  width = GetPropValueFloat(settings, kWidthRow, 0.0f);
  switchSides = GetPropValueFloat(settings, kSwitchSidesRow, 0.0f) > 0.0f;
  copingHeight = GetPropValueFloat(settings, kCopingHeightRow, 0.0f);
  copingOverhang = GetPropValueFloat(settings, kCopingOverhangRow, 0.0f);
  cutDist = GetPropValueFloat(settings, kCutDistRow, 0.0f);
  cutTaper = GetPropValueFloat(settings, kCutTaperRow, 0.0f);
  // Heights and corners belong to points, so they can be set only once SetFromPoints has made the
  // points; each point starts with the same height and a mitred corner.
  outline.SetPointData(kHeightSlot, GetPropValueFloat(settings, kPointHeightRow, 0.0f), true);
  outline.SetPointData(kCornerSlot, static_cast<float>(kMitreCorner), true);
  ClampValues();
  MarkDirty(kDirtyFull);
}

void RetWall::TakeShape(const Shape& source, int32_t sourceTypeId,
                        const std::vector<Prop>& values) {
  outline.CopyFrom(source, 0);
  // The slot, limits and hole rule are set after the copy, so they hold whatever the source shape
  // used.
  outline.allowHoles = false;
  outline.RemoveHoles();
  outline.heightSlot = kHeightSlot;
  outline.minHeight = kMinPointHeight;
  outline.maxHeight = kMaxPointHeight;
  // An outline taken from another wall keeps the height and corner of each point. Data from
  // another kind has no such meaning, so its points start at 60 with mitred corners.
  if (sourceTypeId != TypeId) {
    outline.SetPointData(kHeightSlot, kTakenPointHeight, true);
    outline.SetPointData(kCornerSlot, static_cast<float>(kMitreCorner), true);
  }
  // An empty list leaves the wall's settings and update priority as they are, unlike in
  // InitFromPoints, where it stands for the template.
  if (!values.empty()) {
    wallMaterial.ApplyPropValues(values);
    viewMaterial.ApplyPropValues(values);
    copingType = static_cast<int32_t>(GetPropValueFloat(values, kCopingTypeRow, 0.0f));
    elevation = GetPropValueFloat(values, kElevationRow, 0.0f);
    width = GetPropValueFloat(values, kWidthRow, 0.0f);
    cutTerrain = GetPropValueFloat(values, kCutTerrainRow, 0.0f) > 0.0f;
    reverseCutDir = GetPropValueFloat(values, kReverseCutRow, 0.0f) > 0.0f;
    autoWallHeight = GetPropValueFloat(values, kAutoHeightRow, 0.0f) > 0.0f;
    stepped = GetPropValueFloat(values, kSteppedRow, 0.0f) > 0.0f;
    switchSides = GetPropValueFloat(values, kSwitchSidesRow, 0.0f) > 0.0f;
    copingHeight = GetPropValueFloat(values, kCopingHeightRow, 0.0f);
    copingOverhang = GetPropValueFloat(values, kCopingOverhangRow, 0.0f);
    cutDist = GetPropValueFloat(values, kCutDistRow, 0.0f);
    cutTaper = GetPropValueFloat(values, kCutTaperRow, 0.0f);
    if (Scene* scene = OpenDesign()) updatePriority = scene->Objects().GetNextUpdatePriority();
  }
  ClampValues();
  MarkDirty(kDirtyFull);
}

// A seamless coping wears the wall's own material, so the coping slot has no effect on it; the
// other coping types use the perspective material of viewMaterial.
const ObjectMaterial& RetWall::CopingMaterial() const {
  return copingType == static_cast<int32_t>(CopingKind::kSeamless) ? wallMaterial
                                                                   : viewMaterial.perspective;
}

void RetWall::ApplyMaterials() {
  // Changes materials on the meshes the model already has, with no rebuild asked for here. The
  // function picks a material by the mesh's kind and answers null for kinds that are neither
  // coping nor body.
  RedressMeshes(*model_, false, [this](int32_t kind) -> const ObjectMaterial* {
    if (kind == kWallCopingMaterialType || kind == kWallRoughCopingMaterialType)
      return &CopingMaterial();
    return kind == kWallBodyMaterialType ? &wallMaterial : nullptr;
  });
}

// A design may hold any number: the wall keeps within the rows' limits, so that it builds in
// reasonable time and its meshes stay finite.
void RetWall::ClampValues() {
  // FiniteOr has to come first, because std::clamp passes a NaN through unchanged. An infinite
  // width therefore becomes 12, not kMaxWidth, while a finite one that is too large is cut to
  // kMaxWidth.
  width = std::clamp(FiniteOr(width, 12.0f), kMinWidth, kMaxWidth);
  elevation = std::clamp(FiniteOr(elevation, 0.0f), -kMaxElevation, kMaxElevation);
  copingHeight = std::clamp(FiniteOr(copingHeight, 0.0f), 0.0f, kMaxCopingSize);
  copingOverhang = std::clamp(FiniteOr(copingOverhang, 0.0f), 0.0f, kMaxCopingSize);
  cutDist = std::clamp(FiniteOr(cutDist, 240.0f), kMinCutDist, kMaxCutDist);
  cutTaper = std::clamp(FiniteOr(cutTaper, 50.0f), 0.0f, 100.0f);
  for (float& angle : cutAngles) {
    angle = FiniteOr(angle, 0.0f);
    // Brings the angle to the same direction within half a turn either way: 7.0 becomes about
    // 0.717 and 4.0 becomes about -2.283.
    angle = std::remainder(angle, 2.0f * 3.14159265358979f);
  }
  // The type is a choice, not an amount, so a value out of range falls back to 0 instead of to the
  // nearest type.
  if (copingType < 0 || copingType > static_cast<int32_t>(CopingKind::kRoughCut)) copingType = 0;
  curAccentRow = std::clamp(curAccentRow, 0, kAccentRowCount - 1);
  for (size_t c = 0; c < outline.curves.size(); ++c) {
    for (CurvePoint& point : outline.curves[c]->points) {
      float& height = point.data[kHeightSlot];
      height = std::clamp(FiniteOr(height, 60.0f), kMinPointHeight, kMaxPointHeight);
      float& corner = point.data[kCornerSlot];
      // The corner type is stored as a float but must be one of 0, 1, 2 or 3: 1.6 becomes 2, 9
      // becomes 3, and a value that is not finite becomes 1, the mitred corner.
      corner = std::clamp(std::round(FiniteOr(corner, 1.0f)), 0.0f, 3.0f);
    }
  }
}

// ---- Persistence ------------------------------------------------------------------------

void RetWall::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  wallMaterial.Save(stream);
  viewMaterial.Save(stream);
  stream.WriteInt("ReverseCutDir", reverseCutDir ? 1 : 0);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteUInt("UpdatePriority", updatePriority);
  stream.WriteInt("CutTerrain", cutTerrain ? 1 : 0);
  stream.WriteFloat("Width", width);
  stream.WriteInt("AutoWallHeight", autoWallHeight ? 1 : 0);
  stream.WriteInt("SwitchSides", switchSides ? 1 : 0);
  outline.SaveCurves(stream);
  stream.WriteUInt("CopingType", static_cast<uint32_t>(copingType));
  stream.WriteInt("Stepped", stepped ? 1 : 0);
  stream.WriteInt("CurAccentRow", curAccentRow);
  // The keys are the same for every row and carry no index, so the rows are told apart by their
  // order alone.
  for (const AccentRow& row : accentRows) {
    stream.WriteInt("Enabled", row.enabled ? 1 : 0);
    stream.WriteFloat("Height", row.height);
    stream.WriteFloat("Offset", row.offset);
    row.material.Save(stream);
  }
  stream.WriteFloat("CopingHeight", copingHeight);
  stream.WriteFloat("CopingOverhang", copingOverhang);
  stream.WriteFloat("CutDist", cutDist);
  // Both angles share one entry, such as "0.5,-0.25", which ParseAnglePair takes apart on loading.
  stream.WriteEntry("CutAngles",
                    FormatFloatShort(cutAngles[0]) + "," + FormatFloatShort(cutAngles[1]));
  stream.WriteFloat("CutTaper", cutTaper);
}

namespace {

float ReadFloatOr(PersistStream& stream, std::string_view key, float fallback) {
  float value = fallback;
  // The fallback is set again on failure, so the result does not depend on what a failed read
  // leaves in `value`.
  if (!stream.ReadFloat(key, value)) value = fallback;
  return value;
}

// "a,b" of two numbers; false (both kept) unless both read.
bool ParseAnglePair(const std::string& text, std::array<float, 2>& angles) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  const std::string_view first = std::string_view(text).substr(0, comma);
  const std::string_view second = std::string_view(text).substr(comma + 1);
  size_t usedA = 0;
  size_t usedB = 0;
  const double a = ParseCDouble(first, &usedA);
  const double b = ParseCDouble(second, &usedB);
  // A count of 0 means that no number was read: in "1," the second part is empty, so the pair is
  // refused and the first number is not taken alone.
  if (usedA == 0 || usedB == 0) return false;
  angles = {static_cast<float>(a), static_cast<float>(b)};
  return true;
}

}  // namespace

void RetWall::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  wallMaterial.Load(stream);
  viewMaterial.Load(stream);
  reverseCutDir = ReadKeyFlag(stream, "ReverseCutDir");
  elevation = ReadFloatOr(stream, "Elevation", 0.0f);
  uint32_t priority = updatePriority;
  if (stream.ReadUInt("UpdatePriority", priority)) updatePriority = priority;
  cutTerrain = ReadKeyFlag(stream, "CutTerrain");
  width = ReadFloatOr(stream, "Width", 12.0f);
  autoWallHeight = ReadKeyFlag(stream, "AutoWallHeight");
  switchSides = ReadKeyFlag(stream, "SwitchSides");
  // The curves already there are cleared first, so that a wall loaded again does not mix its old
  // outline with the stored one.
  outline.curves.Clear();
  outline.LoadCurves(stream);
  outline.RemoveHoles();
  uint32_t coping = 0;
  // Saved as unsigned and turned back here; a negative or unknown type that results is reset to 0
  // by ClampValues.
  copingType = stream.ReadUInt("CopingType", coping) ? static_cast<int32_t>(coping) : 0;
  stepped = ReadKeyFlag(stream, "Stepped");
  curAccentRow = 0;
  stream.ReadInt("CurAccentRow", curAccentRow);
  for (AccentRow& row : accentRows) {
    row.enabled = ReadKeyFlag(stream, "Enabled");
    row.height = ReadFloatOr(stream, "Height", 0.0f);
    row.offset = ReadFloatOr(stream, "Offset", 0.0f);
    row.material.Load(stream);
  }
  copingHeight = ReadFloatOr(stream, "CopingHeight", 0.0f);
  copingOverhang = ReadFloatOr(stream, "CopingOverhang", 0.0f);
  stream.ReadFloat("CutDist", cutDist);
  std::string angles;
  // The result needs no test: a text that does not parse leaves the present angles in place.
  if (stream.ReadString("CutAngles", angles)) ParseAnglePair(angles, cutAngles);
  stream.ReadFloat("CutTaper", cutTaper);
  // The low 24 bits keep the wall's place in the order and the top byte is replaced with that of
  // kUpdateClass: a stored 0x05000012 keeps 0x12 and loses the 0x05. This is done even when no
  // priority was stored.
  updatePriority = (updatePriority & 0x00FFFFFFu) | kUpdateClass;
  // Comes after the last read, since it limits the outline's points as well as the fields, and
  // before the dirty mark that leads to a build.
  ClampValues();
  MarkDirty(kDirtyFull);
}

// ---- Object -----------------------------------------------------------------------------

void RetWall::Update() {
  // The path is rebuilt even while a change is under way, but the body and bounds wait until it is
  // over. Build comes before UpdateBounds, so the bounds are taken from the new body.
  BuildPath(!cutTerrain);
  if (IsInChange()) return;
  Build();
  UpdateBounds();
}

// Hit on its line as well as on its body.
void RetWall::Pick(PickRecord& pick) {
  // The test against the outline is made only in pick mode 1 and with a current pass; the model is
  // tested in either case.
  if (pick.mode == 1 && CurrentPass()) PickNearOutline(pick, *this, outline.outline);
  model_->Pick(pick, this);
}

void RetWall::GetMeshes(std::vector<Mesh*>& meshes, int32_t, int32_t) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void RetWall::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void RetWall::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kRetWallListText;
  name = GetResString(kRetWallListText);
}

void RetWall::SetXform(const Matrix& xform) {
  // The wall's place is its outline's matrix. A full dirty mark follows, so a move leads to a
  // rebuild in Update.
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

void RetWall::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                            bool vertical, bool snap) {
  // The matrix that comes back goes through SetXform, so a drag marks the wall dirty as a direct
  // placement does.
  SetXform(MoveByElevation(start, startPosition.y, delta, vertical, snap,
                           {kMaxElevation, kElevationSnap}, elevation));
}

// A mirrored open wall keeps its side of the mirrored line.
void RetWall::TransformShape(const Matrix& matrix) {
  // IsClosed is also false for an outline with no curves, hence the second test. The flag is
  // turned over, not set, so mirroring twice brings it back.
  if (!IsClosed() && !outline.curves.empty()) switchSides = !switchSides;
  Object::TransformShape(matrix);
}

// The first curve decides for the whole wall; loading and TakeShape remove holes, so it is the
// outline itself.
bool RetWall::IsClosed() const { return !outline.curves.empty() && outline.curves[0]->closed; }

ControlCreator& GetCreatorRetWall() {
  // Made at the first call and kept until the program ends, so the address that RegisterWalls
  // hands to the registry stays valid.
  static KindCreator<RetWall> creator("RetWall");
  return creator;
}

}  // namespace caldrix
