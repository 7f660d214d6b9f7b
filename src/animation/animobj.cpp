/*
 * Holds the editing side of an animated object: its settings and path points, their saving, the
 * property rows that show and change them, and the box and arrow that stand for it in the scene.
 * InitFromRect, Load, SetProp, SetXform and TakeShape change the data and mark the object fully
 * dirty instead of rebuilding at once. Update does the rebuilding: it clears the playback state,
 * recomputes the path outline, takes its first point as the origin and builds the proxy model
 * there. Drawing, plan bounds and picking work from that proxy model.
 */
#include "animation/animobj.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "animation/animobjpage.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "render/textures/texture.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kAnimObjAddTitle = 6438;
constexpr uint32_t kAnimObjEditTitle = 6445;
constexpr uint32_t kAnimObjBaseGroupText = 10469;
constexpr uint32_t kAnimObjWidthText = 6425;
constexpr uint32_t kAnimObjLengthText = 6310;
constexpr uint32_t kAnimObjHeightText = 6303;
constexpr uint32_t kAnimObjMoreGroupText = 6229;
constexpr uint32_t kAnimObjDelayText = 6391;
constexpr uint32_t kAnimObjPreviewText = 9650;
constexpr uint32_t kAnimObjUsePathText = 10468;
constexpr uint32_t kAnimObjClosedText = 6265;
constexpr uint32_t kAnimObjSnapText = 8427;
constexpr uint32_t kAnimObjLoopText = 9649;
constexpr uint32_t kAnimObjFollowCaption = 10465;
constexpr uint32_t kAnimObjFollowItems = 10466;
constexpr uint32_t kAnimObjEditPointsText = 6286;
constexpr uint32_t kAnimObjCurveTypeText = 6121;
constexpr uint32_t kAnimObjElevationText = 6289;
constexpr uint32_t kAnimObjHoldText = 6305;
constexpr uint32_t kAnimObjSpeedText = 6385;
constexpr uint32_t kAnimObjDecelerateText = 7222;
constexpr uint32_t kAnimObjAccelerateText = 7223;
constexpr uint32_t kAnimObjSpinGroupText = 10475;
// Indexed by axis in the order x, y, z, matching the spin rows.
constexpr uint32_t kAnimObjSpinText[3] = {10470, 10471, 10472};
// Only the plan and perspective editing pass draws the proxy.
constexpr uint32_t kAnimObjViewMask = 1;
// Offers the absolute-height option; no shadows, materials list, plan shadow or snow.
constexpr uint32_t kAnimObjClearedFlags = 0x2 | 0x4 | 0x20000 | 0x40000 | 0x200000;
constexpr uint32_t kAnimObjAddedFlags = 0x800000;
// Bounds the elevation both ways, from -7200 to 7200, in the path's limits and in the elevation
// row alike.
constexpr float kAnimObjHeightLimit = 7200.0f;
// One mode per point data slot. The constructor sets them, and Load and TakeShape set them again
// after replacing the path.
constexpr int32_t kAnimObjInsertModes[5] = {4, 4, 4, 1, 1};
// How far the straight path of a newly drawn object runs along +z.
constexpr float kAnimObjPathLength = 360.0f;
constexpr float kAnimObjDefaultSpeed = 6.0f;
constexpr float kAnimObjProxySort = 9999997.0f;
constexpr float kAnimObjMaxSide = 1200.0f;
// The move tool's handles the object does not offer.
constexpr int32_t kAnimObjScaleHandle = 4;
constexpr int32_t kAnimObjRotateHandle = 5;

Prop AnimObjGroupRow(int32_t id, uint32_t text) {
  return Prop(id, GetResString(text), Prop::kGroup, "1", "AnimObj");
}

Prop AnimObjCheckRow(int32_t id, int32_t value, uint32_t text) {
  return Prop::MakeCheck(id, value, GetResString(text));
}

// A point slot's common value as a check box: ticked at 1, empty where the points differ,
// "(NOSEL)" without points.
int32_t AnimObjCommonCheck(const Shape& path, int slot) {
  const float value = path.GetCommonPointData(slot);
  // The two markers are tested before the value is compared, as otherwise mixed or missing points
  // would show as an unticked box.
  if (value == Shape::kMixedValue) return Prop::kCheckNoValue;
  if (value == Shape::kNoPointValue) return Prop::kCheckNoSelection;
  // Whatever is not within 0.00001 of 1 counts as unticked, so 0.5 gives 0.
  return std::fabs(value - 1.0f) < 0.00001f ? 1 : 0;
}

// The same translation for number rows: the shape's markers for mixed and missing points become
// the property's own, and a real value passes through unchanged.
float AnimObjCommonFloat(const Shape& path, int slot) {
  const float value = path.GetCommonPointData(slot);
  if (value == Shape::kMixedValue) return Prop::kNoValue;
  if (value == Shape::kNoPointValue) return Prop::kNoSelection;
  return value;
}

// Writes a vector as one "x,y,z" text, the form that AnimObjReadTriple takes apart again.
std::string AnimObjTriple(const Point3& p) {
  return FormatFloatShort(p.x) + "," + FormatFloatShort(p.y) + "," + FormatFloatShort(p.z);
}

// Returns false and leaves `out` alone when the key is missing, so a caller sets its default
// first. Components that are absent or not finite become 0, and those after the third are ignored:
// "12,5" gives (12, 5, 0).
bool AnimObjReadTriple(PersistStream& stream, const char* key, Point3& out) {
  std::string text;
  if (!stream.ReadString(key, text)) return false;
  std::vector<std::string> parts;
  SplitString(text, parts, ',');
  float v[3] = {0, 0, 0};
  for (size_t i = 0; i < 3 && i < parts.size(); ++i) {
    const double d = ParseCDouble(parts[i]);
    v[i] = std::isfinite(d) ? static_cast<float>(d) : 0.0f;
  }
  out = {v[0], v[1], v[2]};
  return true;
}

// Makes objects of this type for a handle and fills the type's property template.
class CreatorAnimObj : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new AnimObj(handle); }
  int32_t GetTypeId() const override { return AnimObj::TypeId; }
  const char* GetTypeName() const override { return "AnimObj"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(AnimObj::TypeId);
    // The template is shared, so a second call must leave it alone or its rows would appear twice.
    if (!props.empty()) return;
    props.push_back(Prop(AnimObj::kTitleRow, FormatResString(kAnimObjAddTitle, AnimObj::kNameText),
                         Prop::kTitle));
    AppendObjectTemplate(props);
    RegisterPropTemplate(AnimObj::TypeId, &props);
  }
};

}  // namespace

ControlCreator& GetCreatorAnimObj() {
  // Made at the first call and kept until the program ends, so the reference handed out stays
  // valid.
  static CreatorAnimObj creator;
  return creator;
}

// Sets up an object that has no path points yet; InitFromRect, Load or TakeShape supplies them.
// The flags are cleared before others are added, and the path starts with the free height settings
// that ApplyPathSettings may later replace.
AnimObj::AnimObj(const ObjectRef& handle) : Object(handle) {
  viewMask = kAnimObjViewMask;
  flags &= ~kAnimObjClearedFlags;
  flags |= kAnimObjAddedFlags;
  path.heightSlot = kElevationSlot;
  path.minHeight = -kAnimObjHeightLimit;
  path.maxHeight = kAnimObjHeightLimit;
  path.autoOrient = false;
  for (int slot = 0; slot < 5; ++slot) path.dataModes[slot] = kAnimObjInsertModes[slot];
  model_ = std::make_unique<Model>("animobj" + std::to_string(handle.Index));
  // The object's own reference on the model, given back in the destructor before the pointer
  // deletes it.
  model_->AddRef();
  model_->ResetRoot();
}

AnimObj::~AnimObj() {
  // Done first, while the model still exists.
  ReleaseAttached();
  model_->Release();
}

// Chooses where the path's heights come from. A path in use that snaps to the ground takes none
// from its points: the slot is -1 and both limits are 0. Otherwise the elevation slot supplies
// them within the usual limits. Both branches set the same three fields, so switching back and
// forth leaves nothing over from the other state.
void AnimObj::ApplyPathSettings() {
  if (usePath && snapToGround) {
    path.heightSlot = -1;
    path.minHeight = path.maxHeight = 0.0f;
  } else {
    path.heightSlot = kElevationSlot;
    path.minHeight = -kAnimObjHeightLimit;
    path.maxHeight = kAnimObjHeightLimit;
  }
}

// Overwrites the five data slots of the points in all curves: no elevation, no hold, the default
// speed, and both slowing down and speeding up switched on. Used for points that do not yet carry
// values meant for this type.
void AnimObj::ForcePathData() {
  for (size_t c = 0; c < path.curves.size(); ++c) {
    for (CurvePoint& point : path.curves[c]->points) {
      point.data[kElevationSlot] = 0.0f;
      point.data[kHoldSlot] = 0.0f;
      point.data[kSpeedSlot] = kAnimObjDefaultSpeed;
      point.data[kDecelerateSlot] = 1.0f;
      point.data[kAccelerateSlot] = 1.0f;
    }
  }
}

void AnimObj::InitFromRect(const Point3& centre, const Point3& rectSize) {
  size = rectSize;
  // A flat rectangle gets a height of half its longer side, at most 12: 60 by 40 gives 30 and so
  // 12, while 10 by 16 gives 8.
  if (size.y < 0.00001f) size.y = std::min(std::max(size.x, size.z) / 2.0f, 12.0f);
  // Two points make the starting path: from a centre at z 100 it runs to z 460, with x and y
  // unchanged.
  const std::vector<Point3> points = {centre, {centre.x, centre.y, centre.z + kAnimObjPathLength}};
  path.SetFromPoints(Matrix::Identity, points, {1, 1}, false);
  // Has to follow SetFromPoints, because it fills in the points made there.
  ForcePathData();
  path.autoOrient = false;
  MarkDirty(kDirtyFull);
}

// ---- Persistence ---------------------------------------------------------------------------

void AnimObj::Save(PersistStream& stream) {
  // The base object and the curves go first, then the named values; Load reads them in the same
  // order.
  Object::Save(stream);
  path.SaveCurves(stream);
  stream.WriteString("Size", AnimObjTriple(size));
  stream.WriteFloat("StartDelay", startDelay);
  stream.WriteInt("Loop", loop ? 1 : 0);
  stream.WriteInt("Preview", preview ? 1 : 0);
  stream.WriteInt("SnapToGround", snapToGround ? 1 : 0);
  stream.WriteInt("Follow", follow);
  stream.WriteInt("UsePath", usePath ? 1 : 0);
  stream.WriteFloat("Speed", objectSpeed);
  stream.WriteString("RotateSpeed", AnimObjTriple(rotateSpeed));
}

// Replaces the whole state from the stream. Values get their default before or during the read, so
// a missing key leaves nothing from earlier; snapToGround differs in passing its present value as
// the fallback. The full dirty mark at the end makes the outline and the proxy follow the loaded
// data.
void AnimObj::Load(PersistStream& stream) {
  Object::Load(stream);
  path.LoadCurves(stream);
  path.allowHoles = false;
  size = {0, 0, 0};
  AnimObjReadTriple(stream, "Size", size);
  startDelay = 0.0f;
  // The bounds are those of the delay row, 0 to 120.
  stream.ReadFloat("StartDelay", startDelay, 0.0f, 120.0f);
  loop = detail::ReadFlagValue(stream, "Loop", false);
  preview = detail::ReadFlagValue(stream, "Preview", false);
  snapToGround = detail::ReadFlagValue(stream, "SnapToGround", snapToGround);
  follow = 0;
  stream.ReadInt("Follow", follow);
  usePath = detail::ReadFlagValue(stream, "UsePath", false);
  objectSpeed = 0.0f;
  stream.ReadFloat("Speed", objectSpeed);
  rotateSpeed = {0, 0, 0};
  AnimObjReadTriple(stream, "RotateSpeed", rotateSpeed);
  // Set after LoadCurves, so the loaded path has this type's modes whatever it held before.
  for (int slot = 0; slot < 5; ++slot) path.dataModes[slot] = kAnimObjInsertModes[slot];
  MarkDirty(kDirtyFull);
}

// ---- Properties ----------------------------------------------------------------------------

void AnimObj::GetProps(std::vector<Prop>& props) {
  // The title is added to an empty list alone, so a list that already has rows does not get a
  // second one.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kAnimObjEditTitle, kNameText), Prop::kTitle);
  PutProp(props, AnimObjGroupRow(kBaseGroupRow, kAnimObjBaseGroupText));
  PutProp(props, Prop::MakeFloat(kWidthRow, 1, size.x, 1, 1.0f, kAnimObjMaxSide,
                                 GetResString(kAnimObjWidthText), 1.0f, kAnimObjMaxSide, 1, 0));
  PutProp(props, Prop::MakeFloat(kLengthRow, 1, size.z, 1, 1.0f, kAnimObjMaxSide,
                                 GetResString(kAnimObjLengthText), 1.0f, kAnimObjMaxSide, 1, 0));
  PutProp(props, Prop::MakeFloat(kHeightRow, 1, size.y, 1, 1.0f, kAnimObjMaxSide,
                                 GetResString(kAnimObjHeightText), 1.0f, kAnimObjMaxSide, 1, 0));
  PutProp(props, AnimObjGroupRow(kMoreGroupRow, kAnimObjMoreGroupText));
  PutProp(props, Prop::MakeFloat(kDelayRow, 5, startDelay, 1, 0.0f, 120.0f,
                                 GetResString(kAnimObjDelayText), 0.0f, 120.0f, 1, 0));
  PutProp(props, AnimObjCheckRow(kPreviewRow, preview ? 1 : 0, kAnimObjPreviewText));
  PutProp(props, AnimObjCheckRow(kUsePathRow, usePath ? 1 : 0, kAnimObjUsePathText));
  // Asked of the path itself, as the object stores no closed setting of its own.
  PutProp(props, AnimObjCheckRow(kClosedRow, IsClosedPath() ? 1 : 0, kAnimObjClosedText));
  PutProp(props, AnimObjCheckRow(kSnapRow, snapToGround ? 1 : 0, kAnimObjSnapText));
  PutProp(props, AnimObjCheckRow(kLoopRow, loop ? 1 : 0, kAnimObjLoopText));
  // The caption and the list items travel in one text, joined by a comma.
  PutProp(props, Prop::MakeInt(kFollowRow, follow, Prop::kListBox,
                               GetResString(kAnimObjFollowCaption) + "," +
                                   GetResString(kAnimObjFollowItems)));
  PutProp(props, Prop(kEditPointsRow, GetResString(kAnimObjEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop::MakeInt(kPointTypeRow, path.GetCommonPointType(), Prop::kCurveType,
                               GetResString(kAnimObjCurveTypeText), "1"));
  // From here to the accelerate check, apart from the spin group, the rows show path point data: a
  // value when the points agree, otherwise a marker for mixed or missing points.
  PutProp(props, Prop::MakeFloat(kElevationRow, 1, AnimObjCommonFloat(path, kElevationSlot), 0,
                                 -kAnimObjHeightLimit, kAnimObjHeightLimit,
                                 GetResString(kAnimObjElevationText), 0.0f, 360.0f, 1, 0));
  PutProp(props, Prop::MakeFloat(kHoldRow, 5, AnimObjCommonFloat(path, kHoldSlot), 1, 0.0f, 99.0f,
                                 GetResString(kAnimObjHoldText), 0.0f, 99.0f, 1, 0));
  PutProp(props, Prop::MakeFloat(kSpeedRow, 7, AnimObjCommonFloat(path, kSpeedSlot), 1, 0.1f,
                                 100.0f, GetResString(kAnimObjSpeedText), 0.1f, 100.0f, 1, 0));
  PutProp(props, AnimObjCheckRow(kDecelerateRow, AnimObjCommonCheck(path, kDecelerateSlot),
                                 kAnimObjDecelerateText));
  PutProp(props, AnimObjCheckRow(kAccelerateRow, AnimObjCommonCheck(path, kAccelerateSlot),
                                 kAnimObjAccelerateText));
  PutProp(props, AnimObjGroupRow(kSpinGroupRow, kAnimObjSpinGroupText));
  const float spins[3] = {rotateSpeed.x, rotateSpeed.y, rotateSpeed.z};
  for (int axis = 0; axis < 3; ++axis) {
    // Adding the axis to the x row's id needs the three spin ids to be consecutive, in the order
    // x, y, z.
    PutProp(props, Prop::MakeFloat(kSpinXRow + axis, 4, spins[axis], 1, -1000.0f, 1000.0f,
                                   GetResString(kAnimObjSpinText[axis]), -1000.0f, 1000.0f, 1, 0));
  }
}

// Gives one row's value as text, and an id without a case leaves `value` as it was. Object
// settings are formatted here, while the point rows are left to the path, which also receives the
// extra record.
void AnimObj::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  PropExtra scratch;
  // The path's functions take the record by reference, so a null `extra` is replaced by a local
  // one whose contents are dropped.
  PropExtra& record = extra ? *extra : scratch;
  // Six decimals: 12.5 becomes "12.500000".
  auto number = [&value](float f) { value = StringPrintf("%f", static_cast<double>(f)); };
  switch (id) {
    case kWidthRow: number(size.x); break;
    case kLengthRow: number(size.z); break;
    case kHeightRow: number(size.y); break;
    case kDelayRow: number(startDelay); break;
    case kSpinXRow: number(rotateSpeed.x); break;
    case kSpinYRow: number(rotateSpeed.y); break;
    case kSpinZRow: number(rotateSpeed.z); break;
    case kPreviewRow: value = std::to_string(preview ? 1 : 0); break;
    case kUsePathRow: value = std::to_string(usePath ? 1 : 0); break;
    case kClosedRow: value = std::to_string(IsClosedPath() ? 1 : 0); break;
    case kSnapRow: value = std::to_string(snapToGround ? 1 : 0); break;
    case kLoopRow: value = std::to_string(loop ? 1 : 0); break;
    case kFollowRow: value = std::to_string(follow); break;
    case kPointTypeRow: path.GetPointTypeText(value, record); break;
    case kElevationRow: path.GetPointDataText(kElevationSlot, value, record); break;
    case kHoldRow: path.GetPointDataText(kHoldSlot, value, record); break;
    case kSpeedRow: path.GetPointDataText(kSpeedSlot, value, record); break;
    case kDecelerateRow: path.GetPointDataText(kDecelerateSlot, value, record); break;
    case kAccelerateRow: path.GetPointDataText(kAccelerateSlot, value, record); break;
    default: break;
  }
}

// Changes one setting from its text. The text is parsed as a number and as a check before the row
// is known, and the case then uses what suits it. An id without a case, or point text that the
// path refuses, returns early without marking the object dirty.
void AnimObj::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const double number = ParseCDouble(value);
  // Infinity and NaN are stored as 0, so they do not reach the sizes or speeds.
  const float f = std::isfinite(number) ? static_cast<float>(number) : 0.0f;
  const bool on = ParseCInteger(value) > 0;
  // Stays -1 for the object's own settings; the five point data rows set it and share the one call
  // after the switch.
  int slot = -1;
  switch (id) {
    case kWidthRow: size.x = f; break;
    case kLengthRow: size.z = f; break;
    case kHeightRow: size.y = f; break;
    case kDelayRow: startDelay = f; break;
    case kSpinXRow: rotateSpeed.x = f; break;
    case kSpinYRow: rotateSpeed.y = f; break;
    case kSpinZRow: rotateSpeed.z = f; break;
    case kPreviewRow: preview = on; break;
    case kUsePathRow: usePath = on; break;
    case kSnapRow: snapToGround = on; break;
    case kLoopRow: loop = on; break;
    case kFollowRow: follow = static_cast<int32_t>(ParseCInteger(value)); break;
    case kClosedRow: {
      const int64_t n = ParseCInteger(value);
      // Opening the path removes its holes first. The closed state is then set on the first curve,
      // and a path without curves is left alone.
      if (n <= 0) path.RemoveHoles();
      if (!path.curves.empty()) path.SetFirstCurveClosed(n > 0);
      break;
    }
    case kPointTypeRow:
      if (!path.SetPointTypeFromText(value, extra)) return;
      break;
    case kElevationRow: slot = kElevationSlot; break;
    case kHoldRow: slot = kHoldSlot; break;
    case kSpeedRow: slot = kSpeedSlot; break;
    case kDecelerateRow: slot = kDecelerateSlot; break;
    case kAccelerateRow: slot = kAccelerateSlot; break;
    default: return;
  }
  if (slot >= 0 && !path.SetPointDataFromText(slot, value, extra)) return;
  MarkDirty(kDirtyFull);
}

PropDlg* AnimObj::CreatePropDlg(const std::vector<Object*>& selection) {
  return new AnimObjPropDlg(selection);
}

void AnimObj::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = model_->GetSourcePath();
  textId = kNameText;
}

// ---- Rebuilding ----------------------------------------------------------------------------

void AnimObj::Update() {
  // Stops first, then drops the samples, frames, clock, spin and motion, since these belong to the
  // path as it was before the change.
  Stop();
  samplePositions.clear();
  sampleDirections.clear();
  sampleUps.clear();
  sampleCount = 0;
  framePositions.clear();
  frameDirections.clear();
  frameUps.clear();
  playTime = 0.0f;
  spin = {0, 0, 0};
  playing = finished = false;
  motion = Matrix::Identity;
  // Has to come before UpdatePolyline, which works with the height slot and limits set here.
  ApplyPathSettings();
  if (usePath && snapToGround) {
    path.UpdatePolyline(3, 0.0f, 9999999.0f, false, 9999999.0f, 8);
  } else {
    path.UpdatePolyline(IsAbsoluteHeight() ? 5 : 3, 0.0f, 9999999.0f, true, 9999999.0f, 8);
  }
  // Read after the outline is rebuilt and before BuildProxy, which places the box there. An
  // outline without points puts the object at (0, 0, 0).
  origin = path.outline.points.empty() ? Point3{0, 0, 0} : path.outline.points.front();
  BuildProxy();
  UpdateTransform();
}

// Throws away the old parts and builds two new ones, the box and the arrow, from the size and
// origin. The vertices carry the origin themselves, so a moved path needs a new build.
void AnimObj::BuildProxy() {
  model_->ResetRoot();
  ModelPart* root = model_->Root();
  const float w = size.x;
  const float h = size.y;
  const float l = size.z;
  // The box: translucent, one texture repeat per 36 inches.
  {
    MeshBuilder builder(true);
    Matrix at;
    at.Translate(origin);
    // The box is centred on the origin in x and z and stands on it in y: a width of 48 runs from
    // -24 to 24, and the height from 0 to h.
    builder.AddBox(Box3{-w / 2, 0.0f, -l / 2, w / 2, h, l / 2}, at, 1.0f / 36.0f, true, 0.0f,
                   false);
    auto material = std::make_shared<Material>(
        Material::FromColor({255 / 255.0f, 220 / 255.0f, 190 / 255.0f, 90 / 255.0f}, nullptr, 0,
                            125, false));
    material->pbr[0] = 0.0f;
    material->pbr[1] = 0.1f;
    material->pbr[2] = 2.0f;
    MeshList meshes;
    builder.EmitMesh(meshes, material, true);
    auto part = std::make_unique<ModelPart>("", model_.get());
    part->AppendMeshes(std::move(meshes));
    // The box and the arrow get the same sort value.
    part->sortValue = kAnimObjProxySort;
    root->AddChild(std::move(part));
  }
  // The arrow on top, pointing along +z (the direction of travel).
  {
    // The arrow's length is half the shorter side, at most 60: a box of 48 by 100 gives 24, one of
    // 200 by 300 gives 60.
    const float s = std::min(std::min(w, l) / 2.0f, 60.0f);
    // One unit above the lid, so that the two surfaces do not lie in the same plane and flicker.
    const float y = origin.y + h + 1.0f;
    // Turns arrow coordinates, where the whole arrow is 1 long, into a position around the origin
    // with the normal pointing up.
    auto at = [&](float x, float z) {
      MeshVertex v;
      v.position = {origin.x + x * s, y, origin.z + z * s};
      v.normal = {0.0f, 1.0f, 0.0f};
      return v;
    };
    MeshBuilder builder(true);
    // The head has its tip at 0.5 and its base at 0.15, where the shaft begins. At a scale of 24
    // the tip lies 12 ahead of the origin and the head is 12 wide.
    builder.AddTriangle(at(0.0f, 0.5f), at(0.25f, 0.15f), at(-0.25f, 0.15f));
    builder.AddQuad(at(0.1f, 0.15f), at(0.1f, -0.5f), at(-0.1f, -0.5f), at(-0.1f, 0.15f));
    auto material = std::make_shared<Material>(Material::FromColor(
        {128 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1.0f}, nullptr, 0, 125, false));
    material->pbr[0] = material->pbr[1] = material->pbr[2] = 0.0f;
    MeshList meshes;
    builder.EmitMesh(meshes, material, true);
    auto part = std::make_unique<ModelPart>("", model_.get());
    part->AppendMeshes(std::move(meshes));
    part->sortValue = kAnimObjProxySort;
    root->AddChild(std::move(part));
  }
  model_->MarkDirty();
}

void AnimObj::SetXform(const Matrix& xform) {
  // The path's matrix is the object's placement; the origin and proxy come from the outline, hence
  // the full rebuild.
  path.matrix = xform;
  MarkDirty(kDirtyFull);
}

bool AnimObj::AllowsHandle(int32_t handleKind) {
  return handleKind != kAnimObjScaleHandle && handleKind != kAnimObjRotateHandle;
}

bool AnimObj::IsAbsoluteHeight() {
  // A path snapped to the ground overrides the object's own height option.
  if (usePath && snapToGround) return false;
  return Object::IsAbsoluteHeight();
}

// Takes over another object's outline. The copy can bring along settings of the source, so the
// hole, height, orientation and data mode settings of this type are put back afterwards. Snapping
// is not considered here; Update applies it through ApplyPathSettings.
void AnimObj::TakeShape(const Shape& shape, int32_t sourceTypeId,
                        const std::vector<Prop>& values) {
  path.CopyFrom(shape, 0);
  path.allowHoles = false;
  // Comes after the copy, which may have brought holes that this type does not allow.
  path.RemoveHoles();
  path.heightSlot = kElevationSlot;
  path.minHeight = -kAnimObjHeightLimit;
  path.maxHeight = kAnimObjHeightLimit;
  path.autoOrient = false;
  // Another type may use the same data slots for other things, so its numbers are replaced by
  // defaults. They are kept when the source is of this type or when property values come with the
  // shape.
  if (values.empty() && sourceTypeId != TypeId) ForcePathData();
  for (int slot = 0; slot < 5; ++slot) path.dataModes[slot] = kAnimObjInsertModes[slot];
  MarkDirty(kDirtyFull);
}

// ---- Drawing and picking -------------------------------------------------------------------

bool AnimObj::ShowsOverlay() {
  SceneServices& scene = GetSceneServices();
  // A group index of -1 means the object is in no group; grouped objects show no overlay of their
  // own.
  if (scene.GetRenderMode() != 1 || scene.IsWalkthrough() || group.Index != -1) return false;
  // During a change the path alone decides; at other times the object has to be highlighted or
  // selected.
  if (IsInChange()) return usePath;
  return (flags & kHighlighted) || IsSelected();
}

bool AnimObj::ShowsEditMarkers() { return usePath && Object::ShowsEditMarkers(); }

void AnimObj::Draw() {
  // The proxy is an editing aid, so a walkthrough shows neither it nor the path. DrawSorted makes
  // the same check for its own pass.
  if (GetSceneServices().IsWalkthrough()) return;
  model_->Draw(this);
  if (usePath && ShowsOverlay()) DrawOutline(*this, path, IsSelected());
}

void AnimObj::DrawSorted() {
  if (GetSceneServices().IsWalkthrough()) return;
  model_->DrawSorted(this);
}

Box2 AnimObj::GetPlanBounds(RenderPass& pass) {
  // The result is stored in the object as well as returned.
  planBounds = model_->GetPlanBounds(pass);
  return planBounds;
}

// Tests the ray against the bounding box of the whole proxy, not its triangles, so the space
// between the lid and the arrow above it counts as a hit too. A proxy with empty bounds cannot be
// picked.
void AnimObj::Pick(PickRecord& pick) {
  const Box3& box = model_->GetBounds();
  if (box.IsEmpty()) return;
  Point3 hit;
  if (!IntersectRayBox(box, pick.start, pick.direction, pick.length, &hit, 0.01f)) return;
  const Point3 d{hit.x - pick.start.x, hit.y - pick.start.y, hit.z - pick.start.z};
  // The normal reported is straight up whichever face was hit. The distance is measured from the
  // start of the ray: an offset of (3, 0, 4) gives 5.
  pick.AddHit(this, hit, {0.0f, 1.0f, 0.0f}, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
}

}  // namespace caldrix
