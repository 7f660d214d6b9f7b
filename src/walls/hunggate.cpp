/*
 * Holds what gates hung in a fence line have in common: their property rows, saved keys, size for
 * undo and link to the fence. Look() supplies what differs between kinds, such as texts, model
 * folder and the fence type they fit. The link is kept in attachment as a fence handle, an id and
 * a distance. After LoadGateKeys that handle is still the saved one, and RemapRefsAfterLoad must
 * run to turn it into a live fence or find another. Drawing, picking and bounds go to the model
 * that GateModel returns.
 */
#include "walls/hunggate.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "walls/fenceline.h"
#include "walls/linerows.h"

namespace caldrix {

namespace {

constexpr int32_t kHungModelText = 6329;
constexpr int32_t kHungWidthText = 6425;
constexpr int32_t kHungHeightText = 6303;
constexpr int32_t kHungAngleText = 6337;
constexpr int32_t kHungUseFenceHeightText = 10689;
constexpr int32_t kHungHingeText = 6394;
constexpr int32_t kHungModelChooser = 6;
constexpr int32_t kHungEditTitleText = 6445;
constexpr int32_t kHungAddTitleText = 6438;
constexpr int32_t kHungOptionsText = 6229;
constexpr float kHungMaxAngle = 160.0f;
constexpr float kHungFar = 9999999.0f;

// The row's limits are the ones SetSizeRow clamps to.
Prop HungLength(int32_t id, float value, int32_t text) {
  return Prop::MakeFloat(id, kUnitLength, value, 2, HungGate::kMinSize, HungGate::kMaxSize,
                         GetResString(text), 12.0f, 240.0f);
}

Prop HungAngle(float value) {
  return Prop::MakeFloat(HungGate::kOpenAngleRow, kUnitAngle, value, 1, -kHungMaxAngle,
                         kHungMaxAngle, GetResString(kHungAngleText));
}

}  // namespace

// ---- Rows -------------------------------------------------------------------------------

Prop HungGate::ModelRow(const std::string& path, std::string_view folder, int32_t libraryText,
                        int32_t typeId, int32_t button) {
  return Prop(kModelRow, path, kHungModelChooser, GetResString(kHungModelText), std::string(folder),
              GetResString(libraryText), typeId, button);
}

void HungGate::AppendTemplateRows(std::vector<Prop>& props) {
  props.push_back(HungAngle(0.0f));
  props.push_back(Prop::MakeCheck(kUseFenceHeightRow, 1, GetResString(kHungUseFenceHeightText)));
  props.push_back(Prop::MakeCheck(kSwitchHingeRow, 0, GetResString(kHungHingeText)));
}

void HungGate::BuildGateTemplate(const HungGateLook& look) {
  std::vector<Prop>& props = GetPropTemplate(look.typeId);
  // Filled once for each gate type; a second call would otherwise double the rows.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kHungAddTitleText, look.nameText), Prop::kTitle));
  AppendObjectTemplate(props);
  props.push_back(
      Prop(kOptionsGroupRow, GetResString(kHungOptionsText), Prop::kGroup, "1", look.typeName));
  // The template passes 0 for the button, whereas GetProps passes the look's materialsButton.
  props.push_back(
      ModelRow(std::string(look.defaultModel), look.folder, look.libraryText, look.typeId, 0));
  AppendTemplateRows(props);
  RegisterPropTemplate(look.typeId, &props);
}

void HungGate::PutSizeRows(std::vector<Prop>& props) const {
  PutProp(props, HungLength(kWidthRow, width, kHungWidthText));
  PutProp(props, HungLength(kHeightRow, height, kHungHeightText));
  PutProp(props, HungAngle(openAngle));
  PutProp(props, Prop::MakeCheck(kUseFenceHeightRow, useFenceHeight ? 1 : 0,
                                 GetResString(kHungUseFenceHeightText)));
  PutProp(props,
          Prop::MakeCheck(kSwitchHingeRow, switchHingeSide ? 1 : 0, GetResString(kHungHingeText)));
}

// Returns false for an id that is not one of these rows, leaving the gate unmarked so that the
// caller can try other rows. A known row marks the gate dirty even if the value stays the same.
bool HungGate::SetSizeRow(int32_t id, const std::string& value) {
  const float number = RowValueNumber(value);
  switch (id) {
    case kWidthRow:
      width = std::clamp(number, kMinSize, kMaxSize);
      break;
    case kHeightRow:
      height = std::clamp(number, kMinSize, kMaxSize);
      break;
    case kOpenAngleRow:
      // The sign gives the direction of opening, so 200 becomes 160 and -200 becomes -160.
      openAngle = std::clamp(number, -kHungMaxAngle, kHungMaxAngle);
      break;
    case kUseFenceHeightRow:
      useFenceHeight = number > 0.0f;
      break;
    case kSwitchHingeRow:
      switchHingeSide = number > 0.0f;
      break;
    default:
      return false;
  }
  MarkDirty(kDirtyFull);
  return true;
}

bool HungGate::GetSizeRow(int32_t id, std::string& value) const {
  switch (id) {
    case kWidthRow:
      value = FormatFixed(width, 6);
      return true;
    case kHeightRow:
      value = FormatFixed(height, 6);
      return true;
    case kOpenAngleRow:
      value = FormatFixed(openAngle, 6);
      return true;
    case kUseFenceHeightRow:
      value = useFenceHeight ? "1" : "0";
      return true;
    case kSwitchHingeRow:
      value = switchHingeSide ? "1" : "0";
      return true;
    default:
      return false;
  }
}

// Reads width and height from two neighbouring slots, as KeepSizeForUndo writes them. Both must be
// present and finite, otherwise both stay 0; one good value is not used alone. Zero is let through
// here, unlike in SetSizeRow, where kMinSize is the least.
void HungGate::TakeSizeFromUndo(const PropExtra* extra, size_t slot) {
  width = 0.0f;
  height = 0.0f;
  if (!extra) return;
  const std::optional<float> w = extra->GetFloat(slot);
  const std::optional<float> h = extra->GetFloat(slot + 1);
  if (w && h && std::isfinite(*w) && std::isfinite(*h)) {
    width = std::clamp(*w, 0.0f, kMaxSize);
    height = std::clamp(*h, 0.0f, kMaxSize);
  }
}

void HungGate::KeepSizeForUndo(PropExtra& extra, size_t slot) const {
  extra.SetFloat(width, slot);
  extra.SetFloat(height, slot + 1);
}

// ---- Keys -------------------------------------------------------------------------------

void HungGate::SaveGateKeys(PersistStream& stream, const Matrix& xform) const {
  // LoadGateKeys reads these keys back in the same order; the fence reference and the transform
  // are written without a key here, so a change to the order has to be made in both.
  stream.WritePath("Path", SplitResourcePath(modelPath));
  stream.WriteXform(xform);
  stream.WriteFloat("Width", width);
  stream.WriteFloat("Height", height);
  stream.WriteFloat("OpenAngle", openAngle);
  stream.WriteInt("SwitchHingeSide", switchHingeSide ? 1 : 0);
  stream.WriteInt("UseFenceHeight", useFenceHeight ? 1 : 0);
  stream.WriteObjectRef(attachment.fence);
  stream.WriteInt("ID", attachment.id);
  stream.WriteFloat("Dist", attachment.dist);
}

// Fills the fields from the stream and hands the path and transform back to the caller. Missing or
// non-finite numbers become 0 and the rest are clamped, so a saved Dist of 1.7 loads as 1.
void HungGate::LoadGateKeys(PersistStream& stream, std::string& path, Matrix& xform) {
  path.clear();
  if (stream.ReadValue("Path")) {
    path = stream.value();
    stream.MountCustomData(path);
  }
  xform = Matrix::Identity;
  // Reset again on failure, since a read that breaks off may already have written part of the
  // matrix.
  if (!stream.ReadXform(xform)) xform = Matrix::Identity;
  const auto finite = [&stream](std::string_view key) {
    float value = 0.0f;
    return stream.ReadFloat(key, value) && std::isfinite(value) ? value : 0.0f;
  };
  width = std::clamp(finite("Width"), 0.0f, kMaxSize);
  height = std::clamp(finite("Height"), 0.0f, kMaxSize);
  openAngle = std::clamp(finite("OpenAngle"), -kHungMaxAngle, kHungMaxAngle);
  int32_t flag = 0;
  switchHingeSide = stream.ReadInt("SwitchHingeSide", flag) && flag > 0;
  flag = 1;
  // A missing key means true, because the fence's height is the default; a stored 0 turns it off.
  // SwitchHingeSide is the opposite and is false when missing.
  useFenceHeight = !stream.ReadInt("UseFenceHeight", flag) || flag > 0;
  attachment.fence = stream.ReadObjectRef();
  attachment.id = 0;
  stream.ReadInt("ID", attachment.id);
  attachment.dist = std::clamp(finite("Dist"), 0.0f, 1.0f);
}

// ---- The fence --------------------------------------------------------------------------

void HungGate::Detach() {
  // Only the handle is cleared; the id and distance keep their last values.
  if (FenceLine* fence = HostFenceLine()) fence->RemoveGate(*this);
  attachment.fence = ObjectRef{};
}

void HungGate::AttachToNearestLine(const Point3& point, SnapEngine* snap, float maxDistance,
                                   const std::vector<FenceLine*>* candidates) {
  // The old link is dropped before the search, so a gate with no line within maxDistance ends up
  // detached.
  Detach();
  GateAttachment nearest;
  if (FindNearestFenceAttachment(candidates, Look().fenceTypeId, point, snap, maxDistance, nearest))
    Attach(nearest);
}

// Attaches the gate again with the link it still holds, either after OnRemovedFromScene has asked
// for it or when the gate is queued for an update. The request is cleared first, so it is served
// once.
void HungGate::ReattachIfAsked() {
  if (!reattach_ && !(flags & kQueuedForUpdate)) return;
  reattach_ = false;
  Attach(attachment);
}

// When the fence itself has placed the gate, marking the fence dirty would send the rebuild back
// to where it came from. Nothing is marked during a change either.
void HungGate::RebuildFenceUnlessPlacedByIt(FenceLine& fence) {
  if (!IsInChange() && !(GetDirtyBits() & kDirtyFromFence)) fence.MarkDirty(kDirtyFull);
}

// ---- Object -----------------------------------------------------------------------------

void HungGate::GetProps(std::vector<Prop>& props) {
  const HungGateLook& look = Look();
  if (props.empty())
    props.push_back(
        Prop(kTitleRow, FormatResString(kHungEditTitleText, look.nameText), Prop::kTitle));
  PutProp(props,
          Prop(kOptionsGroupRow, GetResString(kHungOptionsText), Prop::kGroup, "1", GetTypeName()));
  PutProp(props,
          ModelRow(modelPath, look.folder, look.libraryText, look.typeId, look.materialsButton));
  PutSizeRows(props);
}

void HungGate::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = Look().nameText;
  name = GetResString(textId);
}

// Exchanges the saved fence handle for the loaded fence's own. A handle that is not in the map, or
// that leads to another kind of object or a fence of the wrong type, counts as no fence.
void HungGate::RemapRefsAfterLoad(const LoadedHandleMap& handles) {
  Object::RemapRefsAfterLoad(handles);
  const auto found = handles.find(attachment.fence);
  auto* fence = found != handles.end() ? dynamic_cast<FenceLine*>(found->second) : nullptr;
  if (fence && fence->GetTypeId() != Look().fenceTypeId) fence = nullptr;
  attachment.fence = fence ? fence->handle : ObjectRef{};
  if (fence) {
    fence->AddGate(*this);
    return;
  }
  // With no usable fence, the gate goes to the nearest matching line, measured from its own
  // position in the transform's last row. The huge distance makes the search practically
  // unlimited.
  AttachToNearestLine({xform_.m[3][0], xform_.m[3][1], xform_.m[3][2]}, nullptr, kHungFar, nullptr);
}

// A gate without a model draws nothing. Picking and the collecting of meshes and models skip it
// likewise, and GetBox3 returns a default box.
void HungGate::Draw() {
  if (Model* model = GateModel()) model->Draw(this);
}

void HungGate::DrawSorted() {
  if (Model* model = GateModel()) model->DrawSorted(this);
}

void HungGate::Pick(PickRecord& pick) {
  if (Model* model = GateModel()) model->Pick(pick, this);
}

void HungGate::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  Model* model = GateModel();
  if (model && model->Root()) model->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void HungGate::CollectModels(std::vector<Model*>& models) {
  if (Model* model = GateModel()) models.push_back(model);
}

Box3 HungGate::GetBox3() {
  Model* model = GateModel();
  return model ? model->GetBounds() : Box3{};
}

Object* HungGate::GetHost() { return HostFenceLine(); }

// Takes the gate off its fence but, unlike Detach, does not clear the attachment here, so that
// ReattachIfAsked can use it if the gate comes back, for instance through undo.
void HungGate::OnRemovedFromScene() {
  Object::OnRemovedFromScene();
  if (FenceLine* fence = HostFenceLine()) fence->RemoveGate(*this);
  reattach_ = true;
}

}  // namespace caldrix
