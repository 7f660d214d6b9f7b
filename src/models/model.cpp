/*
 * Manages a model's part tree and what is derived from it: world matrices, bounding box, screen
 * rectangle and level-of-detail set. Replacing the tree ends in MarkDirty, and later queries catch
 * up in order: RefreshTransforms updates the matrices and marks the box stale, GetBounds
 * recomputes the box and voids the screen rectangle, and GetPlanBounds projects again. An instance
 * made by CopyFrom holds a counted reference to its source until it is detached, emptied, given
 * another source or destroyed.
 */
#include "models/model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/log.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/projection.h"
#include "foundation/math/rays.h"
#include "foundation/math/screenrect.h"
#include "materials/material.h"
#include "materials/objectmaterial.h"
#include "models/modellodset.h"
#include "persist/datapaths.h"
#include "persist/datastream.h"
#include "persist/superfilemgr.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"

namespace caldrix {

Model::Model(std::string_view name) : Resource(name) {}

Model::~Model() {
  // The set refers to parts of the tree, and the parts share the source's mesh geometry, so each
  // goes before what it depends on.
  lodSet_.reset();
  root_.reset();
  SetSource(nullptr);
}

void Model::SetSource(Model* source) {
  // The new reference is taken before the old one is released, so setting the same source again
  // cannot drop its last reference in between.
  if (source) source->AddRef();
  if (source_) source_->Release();
  source_ = source;
}

namespace {

bool ReadModelFile(Model& model, const std::string& path) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) return false;
  std::unique_ptr<DataStream> stream = files->Open(path, TextMode::kUtf16);
  if (!stream || !stream->IsOpen()) return false;
  return model.ReadStream(*stream, nullptr);
}

}  // namespace

void Model::Load() {
  flags |= kModelFileRead;
  LogMessage("Loading %s", name().c_str());
  const std::string path = SplitResourcePath(name());
  if (ReadModelFile(*this, path)) return;
  LogMessage("Model %s not found, loading %s", path.c_str(), kDefaultModelPath);
  // The flag was set on the assumption that the model's own file would load; cleared here, it
  // tells IsModelFileLoaded that the default model stood in.
  flags &= ~kModelFileRead;
  if (ReadModelFile(*this, kDefaultModelPath)) return;
  // Without even the default model, objects show nothing rather than stopping the program.
  LogError("Error opening %s", kDefaultModelPath);
  Clear();
}

void Model::Clear() {
  SetSource(nullptr);
  root_ = std::make_unique<ModelPart>("", this);
  lodSet_.reset();
  MarkDirty();
}

void Model::SetRootPart(std::unique_ptr<ModelPart> root) {
  // The set holds pointers to children of the old root, so it cannot outlive a change of tree. It
  // is not rebuilt here; BuildLodSet does that.
  lodSet_.reset();
  root_ = std::move(root);
  if (root_) root_->SetOwnerRecursive(this);
  MarkDirty();
}

void Model::ResetRoot() { SetRootPart(std::make_unique<ModelPart>("", this)); }

std::unique_ptr<ModelPart> Model::TakeRootPart() {
  lodSet_.reset();
  std::unique_ptr<ModelPart> root = std::move(root_);
  root_ = std::make_unique<ModelPart>("", this);
  MarkDirty();
  return root;
}

void Model::CopyFrom(Model& source) {
  // The source's matrices are brought up to date before its tree and flags are copied, so the
  // copied flags do not claim stale matrices.
  source.RefreshTransforms();
  lodSet_.reset();
  root_.reset();
  if (source.root_) {
    auto root = std::make_unique<ModelPart>(source.root_->name, this);
    root->CloneFrom(*source.root_);
    root_ = std::move(root);
  } else {
    root_ = std::make_unique<ModelPart>("", this);
  }
  // A copy of an instance refers to the instance's own source, so references never form a chain
  // and GetSourcePath needs to look only one step up.
  SetSource(source.source_ ? source.source_ : &source);
  bounds_ = source.bounds_;
  flags = source.flags;
  RefreshTransforms();
  root_->ResolveBones();
  BuildLodSet();
  MarkDirty();
}

void Model::MakeUnique(bool dynamic) {
  // A skinned model returns unchanged and stays attached to its source, so callers cannot count on
  // having been detached.
  if (flags & kModelSkinned) return;
  RefreshTransforms();
  lodSet_.reset();
  if (root_) {
    root_->ClearLodMarks();
    // Baking puts the meshes into model space, which needs current world matrices, also if
    // clearing the marks has made them stale.
    RefreshTransforms();
    root_->BakeTransforms(dynamic);
  }
  // Released only after baking, because until then the meshes may still use the source's geometry.
  SetSource(nullptr);
  MarkDirty();
}

void Model::RefreshTransforms() {
  if (!(flags & kModelTransformsDirty)) return;
  if (root_) {
    root_->UpdateWorldTransforms(Matrix::Identity);
    // Bone matrices follow the world matrices of the parts, so they are updated second.
    if (flags & kModelSkinned) root_->UpdateBoneMatrices();
  }
  flags &= ~kModelTransformsDirty;
  // Moved parts change the box and the area on screen, so both caches are voided here; stamp 0
  // never counts as a valid rectangle.
  flags |= kModelBoundsDirty;
  screenRectStamp_ = 0;
}

const Box3& Model::GetBounds() {
  RefreshTransforms();
  if (flags & kModelBoundsDirty) {
    bounds_ = Box3{};
    if (root_) root_->ExtendBounds(bounds_);
    flags &= ~kModelBoundsDirty;
    screenRectStamp_ = 0;
  }
  return bounds_;
}

const Box2& Model::GetPlanBounds(const ScreenView& view, uint32_t passStamp, float dpiScale) {
  RefreshTransforms();
  // Must come before the stamp test: recomputing the box sets the stamp to 0, which forces a new
  // rectangle below.
  const Box3& box = GetBounds();
  const bool sameView = view.viewRect == screenRectView_.viewRect &&
                        view.viewProjection == screenRectView_.viewProjection;
  if (passStamp != screenRectStamp_ || passStamp == 0 || !sameView) {
    screenRect_ = Box2{};
    screenRectStamp_ = passStamp;
    screenRectView_ = view;
    if (!box.IsEmpty() && root_) root_->ExtendScreenRect(screenRect_, view);
    if (!screenRect_.IsEmpty()) {
      // The scale has a floor of 1: 1.5 grows each side by 6, while 0.5 still grows it by 4. An
      // empty rectangle is not grown, so it stays empty.
      const float grow = 4.0f * std::max(dpiScale, 1.0f);
      screenRect_.minX -= grow;
      screenRect_.minY -= grow;
      screenRect_.maxX += grow;
      screenRect_.maxY += grow;
    }
  }
  return screenRect_;
}

const Box2& Model::GetPlanBounds(const RenderPass& pass) {
  const ScreenView screen = ScreenViewOf(pass);
  return GetPlanBounds(screen, pass.passNumber, 1.0f);
}

void Model::QueueSelectionGlow(Object* object) {
  if (!root_) return;
  RefreshTransforms();
  std::vector<MeshInstance> instances;
  root_->CollectMeshInstances(instances, PartFilter::kVisible);
  for (const MeshInstance& instance : instances)
    QueueSelGlow(*instance.mesh, object, nullptr, instance.part, instance.world,
                 instance.part->PaletteFor(*instance.mesh),
                 instance.part->PaletteSizeFor(*instance.mesh));
}

void Model::Draw(Object* object) {
  if (!root_) return;
  if (lodSet_) {
    lodSet_->Draw(object, CurrentLodPass());
    return;
  }
  RefreshTransforms();
  root_->Draw(object);
}

void Model::DrawSorted(Object* object) {
  if (!root_) return;
  // The levels chosen for this pass apply only while the tree is queued; Restore must follow, or
  // the choice would leak into later bounds and picks.
  if (lodSet_) lodSet_->PrepareDraw(CurrentLodPass());
  RefreshTransforms();
  root_->DrawSorted(object);
  if (lodSet_) lodSet_->Restore();
}

void Model::Pick(PickRecord& record, Object* object, bool planArea) {
  RefreshTransforms();
  // A record that wants only the first hit takes no more once it has one.
  if (!root_ || (record.hit && (record.flags & PickRecord::kFirstHit))) return;
  if (!root_->IsVisible() || (root_->flags & kPartNotPickable) || root_->CountMeshes() == 0) {
    return;
  }
  const bool toolMode = record.mode == 2 || record.mode == 6 || record.mode == 7;
  if ((root_->flags & kPartNoToolPick) && toolMode) return;
  const Box3& box = GetBounds();
  if (box.IsEmpty()) return;
  if (planArea && PickPlanArea(record, box, object)) return;
  // The box test, with a tolerance of 0.01, spares the mesh test for rays that miss; in the tool
  // modes the meshes are always asked.
  if (!toolMode &&
      !IntersectRayBox(box, record.start, record.direction, record.length, nullptr, 0.01f)) {
    return;
  }
  root_->Pick(record, object);
}

// Returning false means undecided, not missed: Pick then goes on to the box and mesh tests.
bool Model::PickPlanArea(PickRecord& record, const Box3& box, Object* object) {
  const RenderPass* pass = CurrentPass();
  if ((record.mode != kViewPickMode && record.mode != kSelectPickMode) || !pass) return false;
  const Point3 centre{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2,
                      (box.minZ + box.maxZ) / 2};
  // Where the ray crosses the plane through the centre across its direction.
  const float along = Dot(centre - record.start, record.direction);
  // Comparing with the ray's length takes the direction to be of unit length: from the origin
  // along z, a centre at (3, 0, 10) gives 10. The negated form also refuses NaN.
  if (!(along >= 0.0f && along <= record.length)) return false;
  const Point3 crossing = record.start + record.direction * along;
  const ViewRect rect = ViewRectOf(*pass);
  Point2 screen;
  if (ProjectToScreen(crossing, screen, rect, pass->viewProjection) & kClipNear) return false;
  const Box2& bounds = GetPlanBounds(*pass);
  if (!(screen.x >= bounds.minX && screen.x <= bounds.maxX && screen.y >= bounds.minY &&
        screen.y <= bounds.maxY)) {
    return false;
  }
  // The distance recorded is to the box's centre, not to the crossing point, so it matches the
  // position of the hit.
  const Point3 d = centre - record.start;
  return record.AddHit(object, centre, {0.0f, 1.0f, 0.0f}, std::sqrt(Dot(d, d)), -1, 0);
}

ModelPart* Model::FindParent(const ModelPart* part) {
  RefreshTransforms();
  return root_ ? root_->FindParent(part) : nullptr;
}

std::string Model::GetSourcePath() const {
  return SplitResourcePath(source_ ? source_->name() : name());
}

void Model::BuildLodSet() {
  lodSet_.reset();
  if (!root_) return;
  ModelPart* levels[3] = {nullptr, nullptr, nullptr};
  int bits = 0;
  for (const auto& child : root_->Children()) {
    const uint32_t lodFlags[3] = {kPartLod0, kPartLod1, kPartLod2};
    for (int level = 0; level < 3; ++level) {
      if (child->flags & lodFlags[level]) {
        levels[level] = child.get();
        ++bits;
      }
    }
  }
  // Two children with level 0 and one with level 1 also count three bits, but level 2 is then
  // missing and no set is built. A child carrying two of the bits fills both levels.
  if (bits != 3 || !levels[0] || !levels[1] || !levels[2]) return;
  lodSet_ = std::make_unique<ModelLodSet>(*this, levels);
  lodSet_->Restore();
}

// The bounds and world matrices are caches: bringing them up to date leaves the model as it
// was, so builders that hold the model as const may ask for them.
Box3 Model::GetBounds() const { return const_cast<Model*>(this)->GetBounds(); }

void Model::CollectMeshes(std::vector<const Mesh*>& out) const {
  if (!root_) return;
  std::vector<Mesh*> meshes;
  // Pre-order: a part's own meshes before its children's.
  std::vector<ModelPart*> parts{root_.get()};
  root_->CollectParts(parts);
  for (ModelPart* part : parts) {
    for (const auto& mesh : part->Meshes()) out.push_back(mesh.get());
  }
}

// The pieces borrow the mesh pointers, so they are valid only while this model keeps its tree.
// Each placement combines the part's own matrix with its parent's world matrix.
void Model::FindPartsByPrefix(std::string_view prefix, std::vector<ModelPiece>& out) const {
  Model* self = const_cast<Model*>(this);
  self->RefreshTransforms();
  if (!root_) return;
  std::vector<FoundPart> found;
  root_->FindByPrefix(prefix, found, Matrix::Identity, true);
  for (const FoundPart& entry : found) {
    ModelPiece piece;
    piece.placement = entry.part->local;
    piece.placement.Multiply(entry.parentWorld);
    for (const auto& mesh : entry.part->Meshes()) piece.meshes.push_back(mesh.get());
    out.push_back(std::move(piece));
  }
}

bool IsModelFileLoaded(const Model& model) {
  // An instance is judged by its source's flags but by its own tree.
  const Model* source = model.Source() ? model.Source() : &model;
  return (source->flags & kModelFileRead) != 0 && model.Root() != nullptr;
}

int CountModelTriangles(const std::vector<Model*>& models) {
  // Summed in 64 bits so that many large models reach the cap instead of overflowing. The list
  // must hold no null pointers.
  int64_t triangles = 0;
  for (const Model* model : models)
    if (model->Root()) triangles += model->Root()->CountTriangles();
  return static_cast<int>(std::min<int64_t>(triangles, INT32_MAX));
}

void RedressMeshes(Model& model, bool recursive,
                   const std::function<const ObjectMaterial*(int32_t type)>& slotOf) {
  ModelPart* root = model.Root();
  if (!root) return;
  std::vector<Mesh*> meshes;
  root->CollectMeshes(meshes, recursive, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    const MaterialRef& current = mesh->GetMaterial();
    if (!current) continue;
    const ObjectMaterial* slot = slotOf(current->type);
    if (!slot) continue;
    // The material may be shared with other meshes, so a copy is changed, not the original.
    // `current` refers to the mesh's own slot and must not be used as the old material after
    // SetMaterial.
    auto material = std::make_shared<Material>(*current);
    material->SetFromObjectMaterial(*slot, current->type);
    mesh->SetMaterial(std::move(material));
  }
  model.MarkDirty();
}

}  // namespace caldrix
