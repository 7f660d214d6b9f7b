/*
 * Hangs a library gate in a panel fence, swings its leaves and keeps its transform in step with
 * the fence. SetModel measures and centres the model and records the leaves at rest; PlaceOnFence
 * later builds each pose from that record, so poses don't pile up. Where the gate stands comes
 * from PanelFence::GetGatePlacement, at the end, which turns the attachment (a point id and a
 * share of the segment's length) into a matrix. That call may rewrite the attachment's dist, so
 * gate and fence agree on the corrected spot. Matrices act on row vectors: the factor multiplied
 * in first is applied first.
 */
#include "walls/panelfencegate.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/materialeditlist.h"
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
#include "scene/groundheight.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "walls/gatehosting.h"
#include "walls/panelfence.h"
#include "walls/panelfencepage.h"

namespace caldrix {

namespace {

constexpr int32_t kPanelGateListGroupText = 6064;
constexpr int32_t kPanelGateListItemText = 8338;
constexpr float kPanelGateDegrees = 0.017453292519943295f;
// A gate's centre keeps half its width and this much more from its segment's ends.
constexpr float kPanelGateGateEndClearance = 2.0f;

constexpr HungGateLook kPanelGateLook{.typeId = PanelFenceGate::TypeId,
                                      .fenceTypeId = PanelFence::TypeId,
                                      .typeName = "PanelFenceGate",
                                      .nameText = PanelFenceGate::kNameText,
                                      .libraryText = 5371,
                                      .folder = PanelFenceGate::kLibraryFolder,
                                      .defaultModel = PanelFenceGate::kDefaultModel,
                                      .materialsButton = PanelFenceGate::kMaterialsCommand};

// What a panel gate stands on: the ground and the objects on it, but no panel fence or gate.
bool PanelGateGroundFilter(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  // A pick without an object passes as ground. Leaving out fences and gates keeps a gate from
  // being lifted onto its own mesh.
  return !object ||
         (!object->IsKindOf(PanelFence::TypeId) && !object->IsKindOf(PanelFenceGate::TypeId));
}

Matrix PanelGateScaled(float x) {
  Matrix m;
  if (x != 1.0f) m.ScaleXYZ(x, 1.0f, 1.0f);
  return m;
}

Matrix PanelGateMoved(float x) {
  Matrix m;
  if (x != 0.0f) m.TranslateXYZ(x, 0.0f, 0.0f);
  return m;
}

// Turns by `angle` about the vertical line at `hinge` in the gate's width-scaled space
// (scale `s`, its inverse `r`), so that the leaf keeps its shape whatever the gate's width.
Matrix PanelGateSwing(float s, float hinge, float angle, float r) {
  // Take a model 40 wide in a gate 60 wide, so s is 1.5 and the hinge is at -30. A vertex at x =
  // -20 scales to -30, lies on the turning axis and comes back to -20. One at 20 scales to 30, is
  // 60 from the hinge and is turned at that true length. The last factor takes out the width scale
  // that the placement matrix will apply again.
  Matrix m = PanelGateScaled(s);
  m.Multiply(PanelGateMoved(-hinge));
  Matrix turn;
  turn.RotateY(angle);
  m.Multiply(turn);
  m.Multiply(PanelGateMoved(hinge));
  m.Multiply(PanelGateScaled(r));
  return m;
}

Matrix PanelGateMirrorX() {
  Matrix m;
  m.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  return m;
}

// PlaceOnFence runs on every Update of a hung gate, so an unchanged pose must not mark the model
// dirty.
void PanelGateSetIfChanged(ModelPart& part, const Matrix& m, Model& model) {
  if (Matrix::Equals(part.local, m, 1e-5f)) return;
  part.SetLocalTransform(m);
  model.MarkDirty();
}

// The prefix search for "gate" also finds "gate_l" and "gate_r", hence the exact comparison after
// it. The model must have a root.
ModelPart* PanelGateFindLeaf(Model& model, std::string_view name) {
  std::vector<FoundPart> found;
  model.Root()->FindByPrefix(name, found, Matrix::Identity, true);
  for (const FoundPart& f : found)
    if (platform::EqualsNoCase(f.part->name, name)) return f.part;
  return nullptr;
}

}  // namespace

// The fence is looked up anew on each call and no pointer is kept. Callers must expect null, as
// for a negative index, which means not attached.
PanelFence* GateAttachment::GetPanelFence() const {
  ObjectTable* table = GetObjectTable();
  if (!table || fence.Index < 0) return nullptr;
  return dynamic_cast<PanelFence*>(table->Resolve(fence, PanelFence::TypeId));
}

PanelFenceGate::PanelFenceGate(const ObjectRef& handle) : HungGate(handle) {}

PanelFenceGate::~PanelFenceGate() {
  // Only the list entry goes: the design may be closing.
  if (PanelFence* fence = GetHostFence()) std::erase(fence->gates, handle);
  attachment = GateAttachment{};
}

// ---- Model ------------------------------------------------------------------------------

void PanelFenceGate::SetModel(const std::string& path) {
  // The path is stored even if loading fails; the measures of the previous model then stay, with a
  // leaf count of 0.
  modelPath = MakeRelativeDataPath(path.empty() ? std::string(kDefaultModel) : path);
  MarkDirty(kDirtyFull);
  Model* loaded = GetModelInstance(modelPath);
  model_.Set(loaded);
  // FindLeaves only counts upward, so the count has to start from zero for each model.
  leafCount = 0;
  if (!loaded || !loaded->Root()) return;
  std::vector<Mesh*> meshes;
  loaded->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
  customMaterials.Rebuild(meshes, modelPath, {});
  loaded->RefreshTransforms();
  // A box from 0 to 48 in x and from -2 to 4 in z is shifted by -24 and -1, which puts the gate's
  // middle on the origin. Its y is left alone, so the foot stays where the model has it.
  const Box3 box = loaded->GetBounds();
  centring = Matrix::Identity;
  if (!box.IsEmpty())
    centring.TranslateXYZ(-(box.minX + box.maxX) * 0.5f, 0.0f, -(box.minZ + box.maxZ) * 0.5f);
  loaded->Root()->SetLocalTransform(centring);
  // At least 1, because PlaceOnFence divides by the model width.
  modelWidth = box.IsEmpty() ? 1.0f : std::max(box.maxX - box.minX, 1.0f);
  modelHeight = box.IsEmpty() ? 1.0f : std::max(box.maxY - box.minY, 1.0f);
  // A size of 0 asks for the model's own. A size already set survives a change of model, so
  // callers that want the new model's size clear it first.
  if (width == 0.0f) width = modelWidth;
  if (height == 0.0f) height = modelHeight;
  // Runs after the centring is set, as the hinge positions are reckoned from the middle of the
  // gate.
  FindLeaves();
  // The root holds the bare centring at this point; this puts the last known placement back.
  Place(xform_);
}

// Expects a loaded model with a root, and a leaf count of 0. The rest pose is kept in the model's
// space, and the parent's inverse later brings a swung pose back to the leaf's local space.
void PanelFenceGate::FindLeaves() {
  Model& model = *model_;
  model.RefreshTransforms();
  const Box3 box = model.GetBounds();
  std::vector<FoundPart> found;
  model.Root()->FindByPrefix("gate", found, Matrix::Identity, true);
  Box3 leaves;
  for (const FoundPart& f : found) {
    const std::string& name = f.part->name;
    const bool whole = platform::EqualsNoCase(name, "gate");
    const bool left = whole || platform::EqualsNoCase(name, "gate_l");
    if (!left && !platform::EqualsNoCase(name, "gate_r")) continue;
    Matrix& rest = left ? leftRest : rightRest;
    rest = MatrixProduct(f.part->local, f.parentWorld);
    (left ? leftParentInverse_ : rightParentInverse_) = MatrixInverse(f.parentWorld);
    f.part->ExtendBounds(leaves);
    // A part named "gate" is a single leaf stored in the left slot, and it ends the search
    // whatever was counted before.
    if (whole) {
      leafCount = 1;
      break;
    }
    leafCount = std::min(leafCount + 1, 2);
  }
  // The gap between the model's left edge and its leaves, such as the width of a fixed post: edges
  // at -24 and -20 give 4.
  leafOffset = !leaves.IsEmpty() && !box.IsEmpty() ? leaves.minX - box.minX : 0.0f;
}

void PanelFenceGate::OnModelFileChanged(const std::string& path) {
  if (!platform::EqualsNoCase(MakeRelativeDataPath(path), modelPath)) return;
  // Cleared so that SetModel takes the size of the changed file.
  width = 0.0f;
  height = 0.0f;
  SetModel(path);
}

void PanelFenceGate::SetCustomMaterials(const MaterialEditList& edits) {
  // Assigned before the reload, whose Rebuild runs over the new instance's meshes.
  customMaterials.Assign(edits);
  SetModel(modelPath);
}

MaterialEditList* PanelFenceGate::GetCustomMaterialEdits() {
  // The caller receives a list allocated here and never null; it is empty when the library model
  // or the placed one is missing.
  auto* edits = new MaterialEditList;
  edits->owner = this;
  Model* library = GetCachedModel(modelPath);
  if (!library || !library->Root() || !model_ || !model_->Root()) return edits;
  std::vector<Mesh*> libraryMeshes;
  std::vector<Mesh*> placed;
  library->Root()->CollectMeshes(libraryMeshes, true, PartFilter::kVisibleOrLod);
  model_->Root()->CollectMeshes(placed, true, PartFilter::kVisibleOrLod);
  BuildMaterialEditList(libraryMeshes, placed, *edits);
  return edits;
}

void PanelFenceGate::ApplyTemplateValues() {
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  const std::string path = GetPropValueText(props, kModelRow);
  openAngle = std::clamp(GetPropValueFloat(props, kOpenAngleRow, 0.0f), -160.0f, 160.0f);
  switchHingeSide = GetPropValueFloat(props, kSwitchHingeRow, 0.0f) > 0.0f;
  width = 0.0f;
  height = 0.0f;
  // The reload is skipped when the same model is already in place; the sizes then come from its
  // stored measures.
  if (!model_ ||
      MakeRelativeDataPath(path.empty() ? std::string(kDefaultModel) : path) != modelPath) {
    SetModel(path);
  } else {
    width = modelWidth;
    height = modelHeight;
  }
}

// ---- Attachment and placing -------------------------------------------------------------

void PanelFenceGate::Attach(const GateAttachment& where) {
  PanelFence* fence = where.GetPanelFence();
  if (!fence) return;
  // Worked out on a copy before Detach, so that a refused placement leaves the gate hanging where
  // it was.
  GateAttachment placed = where;
  Matrix placement;
  if (!fence->GetGatePlacement(placed, width, height, modelWidth, modelHeight, useFenceHeight,
                               placement))
    return;
  // Read before Detach drops the old host. On the same fence the gate is placed at once, on
  // another it waits for its Update.
  const PanelFence* before = GetHostFence();
  Detach();
  attachment = placed;
  Place(placement);
  fence->AddGate(*this);
  if (fence == before)
    PlaceOnFence();
  else
    MarkDirty(kDirtyFull);
}

void PanelFenceGate::AttachToNearestFence(const Point3& point, SnapEngine* snap, float maxDistance,
                                          const std::vector<PanelFence*>* candidates) {
  AttachToNearestOf(point, snap, maxDistance, candidates);
}

bool PanelFenceGate::Placement(Matrix& placement) {
  PanelFence* fence = GetHostFence();
  // The member itself is passed, so a dist corrected by the fence is kept.
  return fence && fence->GetGatePlacement(attachment, width, height, modelWidth, modelHeight,
                                          useFenceHeight, placement);
}

void PanelFenceGate::Place(const Matrix& placement) {
  // `xform_` keeps the placement without the centring, which goes into the root's transform alone.
  xform_ = placement;
  if (model_ && model_->Root())
    model_->Root()->SetLocalTransform(MatrixProduct(centring, placement));
}

void PanelFenceGate::PlaceOnFence() {
  Matrix p;
  if (!model_ || !model_->Root() || !Placement(p)) return;
  xform_ = p;
  // A hinge on the other side: the gate is mirrored in its opening, the leaves mirrored back.
  const bool mirrored = switchHingeSide && leafCount != 2;
  // For a model 48 wide with a leaf offset of 4 in a gate 72 wide, s is 1.5 and f is 6. The left
  // hinge is then at 6 - 36 = -30 and the right one at 30, which takes the right side to have the
  // same offset as the left.
  const float s = width / modelWidth;
  const float f = s * leafOffset;
  const float r = modelWidth / std::max(width, 1.0f);
  const float a = openAngle * kPanelGateDegrees;
  Model& model = *model_;
  Matrix root = centring;
  if (leafCount == 2) {
    if (ModelPart* left = PanelGateFindLeaf(model, "gate_l"))
      PanelGateSetIfChanged(
          *left,
          MatrixProduct(MatrixProduct(leftRest, PanelGateSwing(s, f - width * 0.5f, a, r)),
                        leftParentInverse_),
          model);
    // The angle is negated so that both leaves open to the same side.
    if (ModelPart* right = PanelGateFindLeaf(model, "gate_r"))
      PanelGateSetIfChanged(
          *right,
          MatrixProduct(MatrixProduct(rightRest, PanelGateSwing(s, width * 0.5f - f, -a, r)),
                        rightParentInverse_),
          model);
  } else if (leafCount == 1) {
    if (ModelPart* leaf = PanelGateFindLeaf(model, "gate")) {
      Matrix m = leftRest;
      // This mirror and the one on the root cancel for the leaf's shape, while the hinge between
      // them changes sides: -30 in the swing ends up at 30.
      if (mirrored) m.Multiply(PanelGateMirrorX());
      m.Multiply(PanelGateSwing(s, f - width * 0.5f, a, r));
      m.Multiply(leftParentInverse_);
      PanelGateSetIfChanged(*leaf, m, model);
    }
  } else {
    // The whole model turns about its left edge.
    if (mirrored) root.Multiply(PanelGateMirrorX());
    // The swing goes into the root here, as there is no separate leaf to turn. With the hinge
    // switched, the mirrors before and after it move the axis from the left edge to the right.
    root.Multiply(PanelGateSwing(s, -width * 0.5f, a, r));
  }
  if (mirrored) root.Multiply(PanelGateMirrorX());
  // The placement comes last, since swing and mirrors are meant in the gate's own centred space.
  root.Multiply(p);
  PanelGateSetIfChanged(*model.Root(), root, model);
}

FenceLine* PanelFenceGate::HostFenceLine() const { return GetHostFence(); }

const HungGateLook& PanelFenceGate::Look() const { return kPanelGateLook; }

// ---- Object -----------------------------------------------------------------------------

void PanelFenceGate::Update() {
  ReattachIfAsked();
  PanelFence* fence = GetHostFence();
  // Without a fence the gate keeps its last transform.
  if (!fence) return;
  PlaceOnFence();
  RebuildFenceUnlessPlacedByIt(*fence);
}

void PanelFenceGate::AddToMaterialList(MaterialList& list) {
  if (!GetHostFence()) return;
  list.AddMaterialListText(*this, kPanelGateListGroupText, kPanelGateListItemText, modelPath, 1.0f,
                           0, 0.0f);
}

void PanelFenceGate::SetXform(const Matrix& xform) {
  // The given matrix is used as it is for a gate without a fence or when no spot on the outline is
  // found. Otherwise only its translation counts, and the fence supplies the rest.
  Matrix m = xform;
  if (PanelFence* fence = GetHostFence();
      fence &&
      SlideAttachment(fence->outline, {xform.m[3][0], xform.m[3][1], xform.m[3][2]}, attachment)) {
    fence->GetGatePlacement(attachment, width, height, modelWidth, modelHeight, useFenceHeight, m);
    // The opening has to follow the gate, so the fence is rebuilt too, except while a change is
    // still going on.
    if (!IsInChange()) fence->MarkDirty(kDirtyFull);
  }
  Place(m);
  MarkDirty(kDirtyFull);
}

void PanelFenceGate::TransformShape(const Matrix& matrix) {
  // Flips on each call, whatever the matrix holds. It shows when PlaceOnFence next runs, since
  // Place applies neither mirror nor swing.
  switchHingeSide = !switchHingeSide;
  SetXform(MatrixProduct(GetXform(), matrix));
}

// ---- Persistence ------------------------------------------------------------------------

void PanelFenceGate::Save(PersistStream& stream) {
  Object::Save(stream);
  SaveGateKeys(stream,
               model_ && model_->Root() ? model_->Root()->local : MatrixProduct(centring, xform_));
  // Written only when a material differs, so a missing key means there are no changes to load.
  if (customMaterials.CountChanged() > 0) {
    stream.WriteInt("CustMats", 1);
    customMaterials.Save(stream);
  }
}

void PanelFenceGate::Load(PersistStream& stream) {
  Object::Load(stream);
  std::string path;
  Matrix xform;
  LoadGateKeys(stream, path, xform);
  // The model comes first, because the saved materials are matched to its meshes.
  SetModel(path);
  int32_t custom = 0;
  if (stream.ReadInt("CustMats", custom) && custom > 0 && model_ && model_->Root()) {
    std::vector<Mesh*> meshes;
    model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
    customMaterials.Load(stream, meshes, modelPath, false);
    // A second pass, so that the instance is built with the materials just read.
    SetModel(modelPath);
  }
  xform_ = xform;
  // The saved matrix is the root's whole transform and already holds the centring, which Place
  // would apply again. It is set after SetModel, which overwrites the root.
  if (model_ && model_->Root()) model_->Root()->SetLocalTransform(xform);
  MarkDirty(kDirtyFull);
}

// ---- Properties -------------------------------------------------------------------------

void PanelFenceGate::BuildPropTemplate() { BuildGateTemplate(kPanelGateLook); }

void PanelFenceGate::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id != kModelRow) {
    SetSizeRow(id, value);
    return;
  }
  // The undo of a model change brings back the materials and the size the gate had.
  TakeSizeFromUndo(extra, 1);
  // Materials and size are restored before SetModel, which rebuilds with the materials and fills
  // in only sizes of 0.
  if (extra) customMaterials.ReadFromUndoBuffer(extra->buffers);
  SetModel(value);
}

void PanelFenceGate::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id != kModelRow) {
    GetSizeRow(id, value);
    return;
  }
  value = modelPath;
  if (!extra) return;
  // With `extra` the call also stores what SetProp needs to undo a model change.
  customMaterials.WriteToUndoBuffer(extra->buffers);
  KeepSizeForUndo(*extra, 1);
}

PropDlg* PanelFenceGate::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PanelFenceGatePropDlg(selection);
}

ControlCreator& GetCreatorPanelFenceGate() {
  static KindCreator<PanelFenceGate> creator("PanelFenceGate");
  return creator;
}

// ---- The fence's side ---------------------------------------------------------------------

bool PanelFence::GetGatePlacement(GateAttachment& where, float gateWidth, float gateHeight,
                                  float modelWidth, float modelHeight, bool useFenceHeight,
                                  Matrix& placement) {
  // Set first, so on failure the caller gets identity and an unchanged dist.
  placement = Matrix::Identity;
  GateSegment segment;
  if (!FindGateSegment(outline, where.id, segment)) return false;
  const float len = segment.length;
  // For a gate 40 wide e is 22: on a segment of 100 a dist of 0.1 moves from 10 to 22, and 0.95
  // comes back to 78. On a segment shorter than 2e the second test wins: with a length of 30 the
  // centre goes to 22 and then to 8.
  const float e = gateWidth * 0.5f + kPanelGateGateEndClearance;
  float c = len * where.dist;
  if (e > c) {
    c = std::min(len, e);
    where.dist = c / len;
  }
  if (c > len - e) {
    c = std::max(0.0f, len - e);
    where.dist = c / len;
  }
  const bool absolute = IsAbsoluteHeight();
  // With absolute heights the result is the same at every point. Otherwise it is the ground there,
  // but never below the base height.
  const auto footAt = [&](float along, bool filtered) {
    Point3 p{along, 0.0f, 0.0f};
    segment.frame.TransformPoints(&p, 1);
    if (absolute) return std::max(0.0f, elevation);
    const float ground =
        filtered ? GetGroundHeightAt(p, nullptr, &PanelGateGroundFilter) : ProbeGroundHeight(p);
    return std::max(ground, baseHeight);
  };
  const float h = useFenceHeight ? height : gateHeight;
  Matrix m;
  // Depth is not scaled. The lower bounds on the divisors guard against a model without size.
  m.ScaleXYZ(gateWidth / std::max(modelWidth, 1e-3f), h / std::max(modelHeight, 1e-3f), 1.0f);
  float base = baseHeight;
  if (!stepped) {
    // The shear pivots on the gate's left edge, hence the moves by half the width around it. With
    // feet at 10 and 14 under a gate 40 wide the slope is 0.1: the left edge gains 0, the centre 2
    // and the right edge 4, all on a base of 10.
    const float a = std::max(c - gateWidth * 0.5f, 0.0f);
    const float h1 = footAt(a, false);
    const float h2 = footAt(a + gateWidth, false);
    m.Multiply(PanelGateMoved(gateWidth * 0.5f));
    if (gateWidth >= 1e-5f) {
      Matrix shear;
      shear.m[0][1] = (h2 - h1) / gateWidth;
      m.Multiply(shear);
    }
    m.Multiply(PanelGateMoved(-gateWidth * 0.5f));
    base = h1;
  } else if (!absolute) {
    // A stepped gate stands level on the highest of three points: ground of 5, 9 and 7 gives 9 if
    // the base height is lower.
    for (const float x : {c - gateWidth * 0.5f, c + gateWidth * 0.5f, c})
      base = std::max(base, footAt(x, true));
  }
  // The move along the segment needs its local x axis, so it precedes the frame; the lift follows,
  // in world space.
  m.Multiply(PanelGateMoved(c));
  m.Multiply(segment.frame);
  Matrix lift;
  lift.TranslateXYZ(0.0f, base, 0.0f);
  m.Multiply(lift);
  placement = m;
  return true;
}

}  // namespace caldrix
