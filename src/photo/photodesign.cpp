#include "photo/photodesign.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "foundation/math/matrix.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "photo/photodesignpage.h"
#include "photo/photostrings.h"
#include "render/device/renderpass.h"
#include "scene/loadobjectsfromfile.h"
#include "scene/scene.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

constexpr int32_t kDesignLengthUnit = 1;
constexpr int32_t kDesignAngleUnit = 3;
constexpr uint32_t kDesignEditTitleText = 6445;
constexpr uint32_t kDesignPositionXText = 21104;
constexpr uint32_t kDesignPositionZText = 21105;
constexpr uint32_t kDesignAngleText = 6569;
// The pick filter bit of ground areas.
constexpr int32_t kDesignGroundAreaPick = 0x10000;
constexpr float kDesignAboveGround = 0.03f;
// Flags: saved with the design, drawn in plan and 3D views.
constexpr uint32_t kDesignPhotoDesignViewMask = 0x23F;
// How far a design with nothing in it still reaches around its origin, so that it can be
// picked and moved.
constexpr float kDesignEmptyReach = 12.0f;
// Updates of the design's objects in one rebuild: some kinds finish in a second pass (a
// deck's railings after its boards).
constexpr int kDesignMaxPartPasses = 3;
constexpr float kDesignMaxPlacement = 1.0e6f;
// The mask of the off-screen pass that makes the photo view's picture.
constexpr uint32_t kDesignPicturePassMask = 0x400;

float DesignDegrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }
float DesignRadians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

float DesignFiniteOr(float value, float fallback) {
  return std::isfinite(value) && std::fabs(value) <= kDesignMaxPlacement ? value : fallback;
}

}  // namespace

PhotoDesign::PhotoDesign(const ObjectRef& handle) : PhotoObject(handle) {
  viewMask = kDesignPhotoDesignViewMask;
  // Over the areas, under the masks: a mask keeps the photo's foreground in front of it.
  renderPriority = kDefaultRenderPriority - 0x800000;
}

PhotoDesign::~PhotoDesign() { ReleaseParts(); }

void PhotoDesign::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  BuildPhotoObjectPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(PhotoObject::TypeId));
  RegisterPropTemplate(TypeId, &props);
}

void PhotoDesign::SetDesignData(std::string bytes) {
  designData_ = std::move(bytes);
  ReleaseParts();
  MarkDirty(kDirtyFull);
}

void PhotoDesign::ReleaseParts() {
  ObjectTable* table = GetObjectTable();
  for (Object* part : parts_)
    if (table) table->QueueDelete(part);
  parts_.clear();
}

// The objects again from the bytes, moved and turned to the placement: each through the
// move and turn that the transform tools use, so every kind places itself as it does there.
void PhotoDesign::BuildParts() {
  ReleaseParts();
  LoadObjectsFromBytes(dynamic_cast<Scene*>(&GetSceneServices()), designData_, parts_);
  const Point3 origin{0.0f, 0.0f, 0.0f};
  // With no ground at its place the design stays in the frame, not drawn.
  stance_.FindGround(position);
  const Point3 offset = stance_.Ground();
  for (Object* part : parts_) {
    if (angle != 0.0f)
      part->RotateAbout(part->GetXform(), origin, part->GetRotatePivot(), 0.0f, angle);
    part->TranslateFrom(part->GetXform(), part->GetPivot(), offset, false, false);
  }
}

void PhotoDesign::Save(PersistStream& stream) {
  PhotoObject::Save(stream);
  stream.WriteInt("PhotoDesignVersion", kVersion);
  stream.WriteVec4("Pos", position.x, position.y, position.z, angle);
  stream.WriteBlob(designData_.data(), static_cast<uint32_t>(designData_.size()));
}

void PhotoDesign::Load(PersistStream& stream) {
  PhotoObject::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PhotoDesignVersion", version);
  float y = 0.0f;
  stream.ReadVec4("Pos", position.x, y, position.z, angle);
  position = {DesignFiniteOr(position.x, 0.0f), 0.0f, DesignFiniteOr(position.z, 0.0f)};
  angle = DesignFiniteOr(angle, 0.0f);
  std::vector<uint8_t> bytes;
  const uint32_t count = stream.ReadBlob(bytes);
  SetDesignData(std::string(reinterpret_cast<const char*>(bytes.data()), count));
  // The bytes stay as they are, but the design holding them is reported as damaged.
  if (!BytesReadWhole(designData_)) stream.NoteDamage("a damaged embedded 3D design");
}

bool PhotoDesign::BytesReadWhole(std::string_view bytes) {
  return CheckBytes(bytes) == BytesState::kWhole;
}

PhotoDesign::BytesState PhotoDesign::CheckBytes(std::string_view bytes) {
  std::vector<Object*> probe;
  const bool whole = LoadObjectsFromBytes(dynamic_cast<Scene*>(&GetSceneServices()), bytes, probe);
  const bool any = !probe.empty();
  if (ObjectTable* table = GetObjectTable())
    for (Object* object : probe) table->QueueDelete(object);
  if (whole) return BytesState::kWhole;
  return any ? BytesState::kPartial : BytesState::kUnreadable;
}

PropDlg* PhotoDesign::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PhotoDesignPage(selection);
}

void PhotoDesign::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                     FormatResString(kDesignEditTitleText, kNameText)));
  PhotoObject::GetProps(props);
  props.push_back(Prop::MakeFloat(kPositionXProp, kDesignLengthUnit, position.x, 2,
                                  -kDesignMaxPlacement, kDesignMaxPlacement,
                                  GetResString(kDesignPositionXText)));
  props.push_back(Prop::MakeFloat(kPositionZProp, kDesignLengthUnit, position.z, 2,
                                  -kDesignMaxPlacement, kDesignMaxPlacement,
                                  GetResString(kDesignPositionZText)));
  props.push_back(Prop::MakeFloat(kAngleProp, kDesignAngleUnit, DesignDegrees(angle), 1, -360.0f,
                                  360.0f, GetResString(kDesignAngleText)));
  props.push_back(Prop(kEditProp, GetResString(kEditDesignButtonText), Prop::kButton, "0,1"));
  stance_.AddHorizonNote(props);
}

void PhotoDesign::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kPositionXProp:
      value = FormatFixed(position.x, 6);
      return;
    case kPositionZProp:
      value = FormatFixed(position.z, 6);
      return;
    case kAngleProp:
      value = FormatFixed(DesignDegrees(angle), 6);
      return;
    default:
      PhotoObject::GetProp(id, value, extra);
  }
}

void PhotoDesign::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const double parsed = ParseCDouble(value);
  const float number = DesignFiniteOr(static_cast<float>(parsed), 0.0f);
  switch (id) {
    case kPositionXProp:
      position.x = number;
      break;
    case kPositionZProp:
      position.z = number;
      break;
    case kAngleProp:
      angle = DesignRadians(std::fmod(number, 360.0f));
      break;
    default:
      PhotoObject::SetProp(id, value, extra);
      return;
  }
  ReleaseParts();
  MarkDirty(kDirtyFull);
}

void PhotoDesign::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = kNameText;
}

Matrix PhotoDesign::GetXform() {
  Matrix m;
  m.RotateY(angle);
  m.Translate({position.x, 0.0f, position.z});
  return m;
}

void PhotoDesign::SetXform(const Matrix& xform) {
  position = {DesignFiniteOr(xform.m[3][0], position.x), 0.0f,
              DesignFiniteOr(xform.m[3][2], position.z)};
  // The turn from where the design's x axis points.
  angle = DesignFiniteOr(std::atan2(-xform.m[0][2], xform.m[0][0]), angle);
  ReleaseParts();
  MarkDirty(kDirtyFull);
}

void PhotoDesign::Update() {
  // A new place, camera or frame stands the objects on other ground: they are read again.
  if (!parts_.empty() && !stance_.IsCurrentFor(position)) ReleaseParts();
  // Freshly read objects are all built; afterwards only those that ask for it.
  const bool fresh = parts_.empty();
  if (fresh) BuildParts();
  for (int pass = 0; pass < kDesignMaxPartPasses; ++pass) {
    bool dirty = false;
    for (Object* part : parts_) {
      if ((pass > 0 || !fresh) && part->GetDirtyBits() == 0) continue;
      dirty = true;
      part->ClearDirtyBits(0xFFFFFFFFu);
      part->Update();
    }
    if (!dirty) break;
  }
  bounds_ = Box3();
  for (Object* part : parts_) {
    part->ClearDirtyBits(0xFFFFFFFFu);
    const Box3 box = part->GetBox3();
    if (box.IsEmpty()) continue;
    bounds_.AddPoint({box.minX, box.minY, box.minZ});
    bounds_.AddPoint({box.maxX, box.maxY, box.maxZ});
  }
  if (bounds_.IsEmpty()) {
    const Point3& g = stance_.Ground();
    bounds_.AddPoint({g.x - kDesignEmptyReach, 0.0f, g.z - kDesignEmptyReach});
    bounds_.AddPoint({g.x + kDesignEmptyReach, kDesignEmptyReach, g.z + kDesignEmptyReach});
  }
  stance_.SetGroundBox(bounds_, position);
  stance_.Touch();
  // A live change (a drag) gets no frame hooks: its picture follows at once.
  if (IsInChange()) RefreshPicture();
}

void PhotoDesign::LateUpdate() { RefreshPicture(); }

void PhotoDesign::RefreshPicture() {
  stance_.Refresh(*this, [this] { DrawParts(); });
}

Box3 PhotoDesign::GetBox3() { return stance_.FrameBox(); }

Box3 PhotoDesign::GetRenderBox() {
  return InPhotoView() || bounds_.IsEmpty() ? stance_.FrameBox() : bounds_;
}

void PhotoDesign::PostUpdate() {
  for (Object* part : parts_) {
    if (part->GetDirtyBits() != 0) {
      MarkDirty(kDirtyFull);
      return;
    }
  }
}

void PhotoDesign::Draw() {
  if (InPhotoView()) {
    stance_.DrawInPlan(position);
    return;
  }
  if (!stance_.AboveHorizon()) DrawParts();
}

// The pass of a picture of the photo view draws what a 3D view draws.
void PhotoDesign::DrawParts() {
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  const uint32_t mask = pass->mask == kDesignPicturePassMask ? kRenderInteractive : pass->mask;
  for (Object* part : parts_)
    if (!(part->flags & kHidden) && part->IsVisibleInPass(mask)) part->Draw();
}

// The photo view frames the selected design; the 3D views light up its objects.
void PhotoDesign::DrawSelectionGlow() {
  if (InPhotoView()) return;
  for (Object* part : parts_) part->DrawSelectionGlow();
}

bool PhotoDesign::AcceptsPick(PickRecord& pick) {
  return (pick.flags & kDesignGroundAreaPick) != 0;
}

// The photo view picks the design's drawn pixels; the 3D views the ground under the cursor
// within its bounds.
void PhotoDesign::Pick(PickRecord& pick) {
  if (InPhotoView()) {
    stance_.PickInPlan(*this, pick, position);
    return;
  }
  if (stance_.AboveHorizon()) return;
  Terrain* terrain = Terrain::Current();
  if (!terrain || bounds_.IsEmpty()) return;
  const PickRecord ground = terrain->PickOwnGround(pick, kDesignGroundAreaPick, bounds_);
  if (!ground.hit) return;
  const Point3& p = ground.hitPoint;
  if (p.x < bounds_.minX || p.x > bounds_.maxX || p.z < bounds_.minZ || p.z > bounds_.maxZ) return;
  pick.AddHit(this, ground.hitPoint, ground.hitNormal, ground.bestDistance - kDesignAboveGround,
              -1);
}

ControlCreator& GetCreatorPhotoDesign() {
  static KindCreator<PhotoDesign> creator("PhotoDesign");
  return creator;
}

}  // namespace caldrix
