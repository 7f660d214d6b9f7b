/*
 * Hangs a gate model in a fence and keeps the two in step. SetModel measures the model and
 * arranges its parts so that they can swing, Attach ties the gate to a spot on a fence, and Update
 * then takes texture and placement from that fence before it turns the leaves. Place and swing sit
 * on different parts: the root carries where the gate stands, the parts below it the opening angle
 * and the stretch to the wanted width. Setters leave the leaves alone and mark the gate dirty.
 */
#include "walls/fencegate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/kindcreator.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "walls/fence.h"
#include "walls/fencegatepage.h"
#include "walls/gatehosting.h"

namespace caldrix {

namespace {

constexpr int32_t kGateListGroupText = 6064;
constexpr int32_t kGateListText = 6081;
// Radians in one degree: an open angle of 90 becomes about 1.571.
constexpr float kDegrees = 0.017453292519943295f;
// SetModel gives this name to a one-piece model's old root, and UpdateLeaves finds the piece by
// it; both must use the same name.
constexpr const char* kGateRootPart = "$GateRootPart";

constexpr HungGateLook kFenceGateLook{.typeId = FenceGate::TypeId,
                                      .fenceTypeId = Fence::TypeId,
                                      .typeName = "FenceGate",
                                      .nameText = 6448,
                                      .libraryText = 5312,
                                      .folder = FenceGate::kLibraryFolder,
                                      .defaultModel = FenceGate::kDefaultModel};

// Rotation about the vertical line at local x = `hinge`.
Matrix SwingAbout(const Matrix& rest, float scaleX, float hinge, float angle) {
  // Starts from the rest transform, so repeated calls do not add up. The stretch comes before the
  // hinge shift, which is why callers give `hinge` in the gate's wanted width, not the model's.
  // With angle 0 the two shifts cancel and only rest and stretch remain.
  Matrix m = rest;
  Matrix s;
  s.ScaleXYZ(scaleX, 1.0f, 1.0f);
  m.Multiply(s);
  Matrix step;
  step.TranslateXYZ(hinge, 0.0f, 0.0f);
  m.Multiply(step);
  Matrix turn;
  turn.RotateY(angle);
  m.Multiply(turn);
  Matrix back;
  back.TranslateXYZ(-hinge, 0.0f, 0.0f);
  m.Multiply(back);
  return m;
}

}  // namespace

FenceGate::FenceGate(const ObjectRef& handle) : HungGate(handle) {}

FenceGate::~FenceGate() {
  // Only the list entry goes: the design may be closing.
  if (Fence* fence = attachment.GetFence()) std::erase(fence->gates, handle);
  // Cleared so that nothing after this point reaches the fence through it.
  attachment = GateAttachment{};
  if (model_) model_->Release();
}

// ---- Model ------------------------------------------------------------------------------

void FenceGate::SetModel(const std::string& path) {
  modelPath = MakeRelativeDataPath(path);
  Model* loaded = GetModelInstance(modelPath);
  // The new model is held before the old one is let go: should both be the same instance,
  // releasing first could free it.
  if (loaded) loaded->AddRef();
  if (model_) model_->Release();
  model_ = loaded;
  // Marked before the early return, so a path that gives no model still counts as a change.
  MarkDirty(kDirtyFull);
  if (!model_ || !model_->Root()) return;
  model_->RefreshTransforms();
  const Box3& box = model_->GetBounds();
  // At least 1, because UpdateLeaves divides by the model width; a flat or empty model must not
  // give a zero divisor.
  modelWidth = box.IsEmpty() ? 1.0f : std::max(box.maxX - box.minX, 1.0f);
  modelHeight = box.IsEmpty() ? 1.0f : std::max(box.maxY - box.minY, 1.0f);
  // A size of 0 means "take the model's"; any other size outlives the change of model.
  if (width == 0.0f) width = modelWidth;
  if (height == 0.0f) height = modelHeight;
  ModelPart* left = model_->Root()->FindByName("gate_l");
  ModelPart* right = model_->Root()->FindByName("gate_r");
  // Both leaves are needed: a model with just one of them is swung as one piece.
  if (left && right) {
    leftRest = left->local;
    rightRest = right->local;
    hasLeaves = true;
    Place(xform_);
    return;
  }
  // One piece: the whole model swings, under a root of its own that places it.
  std::unique_ptr<ModelPart> piece = model_->TakeRootPart();
  piece->name = kGateRootPart;
  auto root = std::make_unique<ModelPart>("", model_);
  root->AddChild(std::move(piece));
  model_->SetRootPart(std::move(root));
  // A one-piece gate uses leftRest as the rest of the whole piece; rightRest is not read for it.
  leftRest = Matrix::Identity;
  hasLeaves = false;
  Place(xform_);
}

// Width only: a 48 wide gate on a 36 wide model gets e = 1.333 and hinges 24 from the middle. The
// two leaves take opposite hinges and opposite angles. Height is not handled here but passed to
// the fence's GetGatePlacement.
void FenceGate::UpdateLeaves() {
  if (!model_ || !model_->Root()) return;
  const float c = width * 0.5f;
  const float a = openAngle * kDegrees;
  const float e = width / modelWidth;
  if (hasLeaves) {
    if (ModelPart* left = model_->Root()->FindByName("gate_l"))
      left->SetLocalTransform(SwingAbout(leftRest, e, c, a));
    if (ModelPart* right = model_->Root()->FindByName("gate_r"))
      right->SetLocalTransform(SwingAbout(rightRest, e, -c, -a));
    return;
  }
  // Switching the hinge side flips hinge and angle together; gates with two leaves ignore the
  // switch.
  if (ModelPart* piece = model_->Root()->FindByName(kGateRootPart))
    piece->SetLocalTransform(
        SwingAbout(leftRest, e, switchHingeSide ? -c : c, switchHingeSide ? -a : a));
}

void FenceGate::TakeFenceTexture(Fence& fence) {
  if (!model_ || !model_->Root()) return;
  Texture* texture = fence.texture();
  if (!texture) texture = GetTexture(Fence::kWhiteTexture, 0);
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    const MaterialRef& current = mesh->GetMaterial();
    // Meshes that already show the texture are passed over, so repeated updates do not keep making
    // new materials.
    if (!current || current->colorTex.get() == texture) continue;
    // A copy is changed, not the material itself, since other meshes may share it.
    auto material = std::make_shared<Material>(*current);
    material->SetColorTexture(texture);
    material->LoadTextureMaps();
    mesh->SetMaterial(std::move(material));
  }
}

// ---- Attachment -------------------------------------------------------------------------

void FenceGate::Attach(const GateAttachment& where) {
  Fence* fence = where.GetFence();
  if (!fence) return;
  // The placement is worked out on a copy first: if the fence has none to give, the gate keeps its
  // present attachment.
  GateAttachment placed = where;
  Matrix placement;
  if (!fence->GetGatePlacement(placed, height, modelWidth, modelHeight, useFenceHeight, placement))
    return;
  // Read before Detach, to tell a move to another fence from a move along the same one; only the
  // former marks the gate dirty here.
  const Fence* before = attachment.GetFence();
  Detach();
  attachment = placed;
  Place(placement);
  fence->AddGate(*this);
  if (fence != before) MarkDirty(kDirtyFull);
}

void FenceGate::AttachToNearestFence(const Point3& point, SnapEngine* snap, float maxDistance,
                                     const std::vector<Fence*>* candidates) {
  AttachToNearestOf(point, snap, maxDistance, candidates);
}

FenceLine* FenceGate::HostFenceLine() const { return attachment.GetFence(); }

const HungGateLook& FenceGate::Look() const { return kFenceGateLook; }

void FenceGate::ApplyTemplateValues() {
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  const std::string path = GetPropValueText(props, kModelRow);
  openAngle = GetPropValueFloat(props, kOpenAngleRow, 0.0f);
  switchHingeSide = GetPropValueFloat(props, kSwitchHingeRow, 0.0f) > 0.0f;
  // Zeroed so that SetModel fills in the new model's size; when the model stays, the else branch
  // sets it instead.
  width = 0.0f;
  height = 0.0f;
  if (path != modelPath || !model_) {
    SetModel(path.empty() ? std::string(kDefaultModel) : path);
  } else {
    width = modelWidth;
    height = modelHeight;
  }
}

// ---- Object -----------------------------------------------------------------------------

void FenceGate::Update() {
  // Comes first because it may change the attachment that the rest of the update reads.
  ReattachIfAsked();
  Fence* fence = attachment.GetFence();
  if (!fence) return;
  TakeFenceTexture(*fence);
  Matrix placement;
  if (!fence->GetGatePlacement(attachment, height, modelWidth, modelHeight, useFenceHeight,
                               placement))
    return;
  Place(placement);
  UpdateLeaves();
  // Last, when the gate already stands at its new place.
  RebuildFenceUnlessPlacedByIt(*fence);
}

void FenceGate::AddToMaterialList(MaterialList& list) {
  const Fence* fence = attachment.GetFence();
  // A gate without a fence is not listed, as its entry carries the fence's texture path.
  if (!fence) return;
  list.AddMaterialListItem(*this, kGateListGroupText, kGateListText, fence->texturePath, 1.0f, 0,
                           0.0f);
}

// The gate keeps its place itself: a model loaded later (or none) does not lose it.
void FenceGate::Place(const Matrix& xform) {
  xform_ = xform;
  if (model_ && model_->Root()) model_->Root()->SetLocalTransform(xform);
}

void FenceGate::SetXform(const Matrix& xform) {
  // The asked transform holds for a gate off a fence or one that cannot slide. Otherwise only its
  // position, row 3 of the matrix, is used: the gate slides along the outline and the fence's
  // placement replaces the rest.
  Matrix m = xform;
  if (Fence* fence = attachment.GetFence();
      fence &&
      SlideAttachment(fence->outline, {xform.m[3][0], xform.m[3][1], xform.m[3][2]}, attachment))
    fence->GetGatePlacement(attachment, height, modelWidth, modelHeight, useFenceHeight, m);
  Place(m);
  MarkDirty(kDirtyFull);
}

void FenceGate::OnHostTransformed(const Matrix& /*matrix*/) {
  // The matrix is not looked at: each call turns the opening angle round, so two calls cancel out.
  NegateOpenAngle();
  MarkDirty(kDirtyFull);
}

// Mirrored alone: the hinge goes to the other side.
void FenceGate::TransformShape(const Matrix& matrix) {
  switchHingeSide = !switchHingeSide;
  Matrix m = GetXform();
  m.Multiply(matrix);
  // Through SetXform, so a gate on a fence slides to the mirrored position and is placed by the
  // fence again.
  SetXform(m);
}

// ---- Persistence ------------------------------------------------------------------------

void FenceGate::Save(PersistStream& stream) {
  Object::Save(stream);
  SaveGateKeys(stream, GetXform());
}

void FenceGate::Load(PersistStream& stream) {
  Object::Load(stream);
  std::string path;
  Matrix xform;
  // Keys are read before SetModel, which fills in only sizes that are still 0. Place comes after
  // it and sets the loaded transform directly, without sliding the attachment as SetXform would.
  LoadGateKeys(stream, path, xform);
  SetModel(path.empty() ? std::string(kDefaultModel) : path);
  Place(xform);
  MarkDirty(kDirtyFull);
}

// ---- Properties -------------------------------------------------------------------------

void FenceGate::BuildPropTemplate() { BuildGateTemplate(kFenceGateLook); }

void FenceGate::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id != kModelRow) {
    SetSizeRow(id, value);
    return;
  }
  // The undo of a model change brings back the size the gate had.
  TakeSizeFromUndo(extra, 0);
  // After the size is back, since SetModel leaves a size other than 0 alone.
  SetModel(value);
}

void FenceGate::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id != kModelRow) {
    GetSizeRow(id, value);
    return;
  }
  value = modelPath;
  if (extra) KeepSizeForUndo(*extra, 0);
}

PropDlg* FenceGate::CreatePropDlg(const std::vector<Object*>& selection) {
  return new FenceGatePropDlg(selection);
}

ControlCreator& GetCreatorFenceGate() {
  // Built on the first call and shared by all later ones, so the returned reference stays valid.
  static KindCreator<FenceGate> creator("FenceGate");
  return creator;
}

}  // namespace caldrix
