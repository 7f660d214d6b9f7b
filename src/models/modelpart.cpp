/*
 * Builds, copies, simplifies and walks the tree of placed mesh groups that makes up a model.
 * Changes of structure, placement or visibility are reported to the owning model through
 * MarkOwnerDirty. Drawing, picking and bounds read the stored world matrices and bone palettes and
 * do not refresh them. UpdateWorldTransforms therefore has to run from the root first, and
 * UpdateBoneMatrices after it, once ResolveBones has linked bone names to parts. Most walks
 * recurse into the children, and those that respect visibility drop a hidden part with its whole
 * subtree.
 */
#include "models/modelpart.h"

#include <algorithm>
#include <utility>

#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "materials/materialusage.h"
#include "models/model.h"
#include "platform/text.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"

namespace caldrix {

bool NameHasPrefix(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() &&
         platform::EqualsNoCase(name.substr(0, prefix.size()), prefix);
}

// Three names give four palette matrices. The part pointers stay null until ResolveBones looks the
// names up.
BoneList::BoneList(std::vector<std::string> names) : palette(names.size() + 1) {
  bones.reserve(names.size());
  for (std::string& name : names) bones.push_back({std::move(name), nullptr});
}

ModelPart::ModelPart(std::string_view partName, Model* owner) : name(partName), owner_(owner) {
  if (NameHasPrefix(name, "fx_")) flags &= ~kPartVisible;
}

ModelPart::~ModelPart() = default;

// A part without an owner can be edited freely; there is nobody to notify.
void ModelPart::MarkOwnerDirty() {
  if (owner_) owner_->MarkDirty();
}

void ModelPart::SetOwnerRecursive(Model* owner) {
  owner_ = owner;
  for (auto& child : children_) child->SetOwnerRecursive(owner);
}

// Setting the state a part already has leaves the owner unmarked, which matters because
// level-of-detail drawing calls this on every pass.
void ModelPart::SetVisible(bool visible) {
  const uint32_t next = visible ? (flags | kPartVisible) : (flags & ~kPartVisible);
  if (next == flags) return;
  flags = next;
  MarkOwnerDirty();
}

// The child must not be null. The returned reference stays valid when more children are added,
// because the vector holds pointers, and ends when the child is removed.
ModelPart& ModelPart::AddChild(std::unique_ptr<ModelPart> child) {
  child->SetOwnerRecursive(owner_);
  children_.push_back(std::move(child));
  MarkOwnerDirty();
  return *children_.back();
}

void ModelPart::AppendMeshes(MeshList meshes) {
  for (auto& mesh : meshes) meshes_.push_back(std::move(mesh));
  MarkOwnerDirty();
}

void ModelPart::AddMesh(std::unique_ptr<Mesh> mesh) {
  if (!mesh) return;
  meshes_.push_back(std::move(mesh));
  MarkOwnerDirty();
}

ModelPartSink& ModelPart::AddChild(const Matrix& childLocal) {
  auto child = std::make_unique<ModelPart>("", owner_);
  child->local = childLocal;
  return AddChild(std::move(child));
}

void ModelPart::Clear() {
  meshes_.clear();
  children_.clear();
  MarkOwnerDirty();
}

bool ModelPart::RemoveChild(const ModelPart* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return false;
  children_.erase(it);
  MarkOwnerDirty();
  return true;
}

// The comparison is with the stored matrix, so a run of tiny moves still takes effect once their
// sum passes the tolerance.
void ModelPart::SetLocalTransform(const Matrix& m) {
  if (Matrix::Equals(m, local, 1e-5f)) return;
  local = m;
  MarkOwnerDirty();
}

namespace {

MaterialRef CopyMaterial(const MaterialRef& material) {
  if (!material) return material;
  return std::make_shared<Material>(*material);
}

}  // namespace

// Replaces the children and meshes held so far but leaves this part's own name alone. Flags are
// copied after construction, so a child named "fx_" that was made visible in the source is visible
// in the clone too.
void ModelPart::CloneFrom(const ModelPart& source) {
  local = source.local;
  world = source.world;
  flags = source.flags;
  sortValue = source.sortValue;
  boneOffset = source.boneOffset ? std::make_unique<Matrix>(*source.boneOffset) : nullptr;
  children_.clear();
  for (const auto& sourceChild : source.children_) {
    auto child = std::make_unique<ModelPart>(sourceChild->name, owner_);
    child->CloneFrom(*sourceChild);
    children_.push_back(std::move(child));
  }
  meshes_.clear();
  for (const auto& mesh : source.meshes_) {
    // Each clone gets its own material, so changing a fade or another setting on one instance does
    // not show on the others.
    meshes_.push_back(Mesh::ShareGeometry(*mesh, CopyMaterial(mesh->GetMaterial())));
  }
  bones.reset();
  if (source.bones) {
    std::vector<std::string> names;
    for (const BoneList::Bone& bone : source.bones->bones) names.push_back(bone.name);
    // Only names are carried over, since the source's bone pointers lead into the source's tree.
    // ResolveBones must run on the clone before its palette can follow its own parts.
    bones = std::make_unique<BoneList>(std::move(names));
  }
}

// Children are added to those already present, so start from an empty part for an exact copy.
// Bones, bone offsets and sortValue are not carried over.
void ModelPart::DeepCopyFrom(const ModelPart& source) {
  local = source.local;
  world = source.world;
  flags = source.flags;
  for (const auto& sourceChild : source.children_) {
    auto child = std::make_unique<ModelPart>(sourceChild->name, owner_);
    child->DeepCopyFrom(*sourceChild);
    children_.push_back(std::move(child));
  }
  Mesh::CloneAllTransformed(meshes_, source.meshes_, Matrix::Identity, false);
  MarkOwnerDirty();
}

// Each part uses its stored world matrix, so UpdateWorldTransforms must have run. With a parent
// moved by 5 and a child by 10 along x, a child vertex at 0 ends at 15. A mesh whose clone comes
// back null is dropped.
void ModelPart::BakeTransforms(bool dynamic) {
  for (auto& child : children_) child->BakeTransforms(dynamic);
  MeshList baked;
  for (const auto& mesh : meshes_) {
    if (auto copy = mesh->CloneTransformed(world, dynamic)) baked.push_back(std::move(copy));
  }
  meshes_ = std::move(baked);
  local = Matrix::Identity;
  world = Matrix::Identity;
  MarkOwnerDirty();
}

// Works on descendants only; this part's own marks stay.
void ModelPart::ClearLodMarks() {
  for (size_t i = 0; i < children_.size();) {
    ModelPart& child = *children_[i];
    child.ClearLodMarks();
    if (child.flags & (kPartLod1 | kPartLod2)) {
      // The next child slides into slot i, so the index is not advanced.
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      MarkOwnerDirty();
      continue;
    }
    if (child.flags & kPartLod0) {
      child.flags &= ~kPartLod0;
      child.SetVisible(true);
      child.name.clear();
    }
    ++i;
  }
}

// A hidden child counts as one however many parts lie beneath it.
int ModelPart::RemoveHiddenParts() {
  int removed = 0;
  for (size_t i = 0; i < children_.size();) {
    if (!children_[i]->IsVisible()) {
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      ++removed;
      MarkOwnerDirty();
      continue;
    }
    removed += children_[i]->RemoveHiddenParts();
    ++i;
  }
  return removed;
}

// Protected names are matched as prefixes without regard to case, so "trim" also protects
// "Trim_02". Merging such a part away would lose the name by which it is looked up.
bool ModelPart::IsMergeable() const {
  if (boneOffset || bones || HasLodBit()) return false;
  static const std::vector<std::string> kProtected = [] {
    std::vector<std::string> list;
    SplitString(
        "fx_,nocol_,glass,trim,opening,covering,preview,nozzle,placement,gate,gate_l,gate_r,"
        "post_a,post_b",
        list, ',');
    return list;
  }();
  for (const std::string& prefix : kProtected) {
    if (NameHasPrefix(name, prefix)) return false;
  }
  return true;
}

namespace {

// Concatenates meshes of one material into one (their tangents and optional arrays kept).
std::unique_ptr<Mesh> ConcatenateMeshes(const std::vector<const Mesh*>& group) {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices, tangents, vertexData;
  std::vector<Float4> pointData;
  bool anyPoint = false, anyData = false;
  // Looked up before copying: if one mesh has an optional array, the merged mesh needs an entry
  // for every vertex.
  for (const Mesh* mesh : group) {
    anyPoint |= !mesh->Geometry().pointData.empty();
    anyData |= !mesh->Geometry().vertexData.empty();
  }
  for (const Mesh* mesh : group) {
    const MeshGeometry& g = mesh->Geometry();
    // Indices shift by the vertices already gathered: after a mesh of 4 vertices, index 0 of the
    // next becomes 4.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), g.vertices.begin(), g.vertices.end());
    for (uint32_t index : g.indices) indices.push_back(index + base);
    std::vector<uint32_t> t = g.tangents;
    t.resize(g.vertices.size(), 0);
    tangents.insert(tangents.end(), t.begin(), t.end());
    if (anyPoint) {
      // The vertices of this mesh are already appended, so resizing to their count adds exactly
      // its share of zero entries and keeps the array in step.
      if (g.pointData.empty())
        pointData.resize(vertices.size(), Float4{0, 0, 0, 0});
      else
        pointData.insert(pointData.end(), g.pointData.begin(), g.pointData.end());
    }
    if (anyData) {
      if (g.vertexData.empty())
        vertexData.resize(vertices.size(), 0);
      else
        vertexData.insert(vertexData.end(), g.vertexData.begin(), g.vertexData.end());
    }
  }
  MeshArrays arrays;
  arrays.vertices = vertices.data();
  arrays.vertexCount = static_cast<int>(vertices.size());
  arrays.indices = indices.data();
  arrays.indexCount = static_cast<int>(indices.size());
  arrays.tangents = tangents.data();
  arrays.pointData = anyPoint ? pointData.data() : nullptr;
  arrays.vertexData = anyData ? vertexData.data() : nullptr;
  return Mesh::CreateFromArrays(arrays, group.front()->GetMaterial(), false);
}

// Two meshes without a material match each other, but not one that has a material.
bool SameMaterial(const Mesh& a, const Mesh& b) {
  const Material* ma = a.GetMaterial().get();
  const Material* mb = b.GetMaterial().get();
  if (!ma || !mb) return ma == mb;
  return ma->customIndex == mb->customIndex && ma->Equals(*mb, Material::kExact);
}

}  // namespace

// Works from the leaves up, so a chain of mergeable parts collapses into its top one: the
// grandchild joins the child, which is then childless and joins this part. A part that is not
// mergeable returns at once and its subtree stays as it is. True means mergeable, even if nothing
// was merged.
bool ModelPart::MergeChildMeshes() {
  if (!IsMergeable()) return false;
  for (size_t i = 0; i < children_.size();) {
    ModelPart& child = *children_[i];
    if (child.MergeChildMeshes() && child.children_.empty()) {
      // Meshes of an unmoved child are handed over as they are; others are cloned through the
      // child's local matrix into this part's space.
      if (Matrix::Equals(child.local, Matrix::Identity, 1e-5f)) {
        for (auto& mesh : child.meshes_) meshes_.push_back(std::move(mesh));
      } else {
        Mesh::CloneAllTransformed(meshes_, child.meshes_, child.local, true);
      }
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      MarkOwnerDirty();
      continue;
    }
    ++i;
  }
  for (size_t i = 0; i < meshes_.size(); ++i) {
    std::vector<const Mesh*> group{meshes_[i].get()};
    std::vector<size_t> taken;
    for (size_t j = i + 1; j < meshes_.size(); ++j) {
      if (SameMaterial(*meshes_[i], *meshes_[j])) {
        group.push_back(meshes_[j].get());
        taken.push_back(j);
      }
    }
    if (taken.empty()) continue;
    std::unique_ptr<Mesh> merged = ConcatenateMeshes(group);
    // A failed merge leaves the separate meshes in place.
    if (!merged) continue;
    // Erased from the highest index down, so the lower ones stay right: with 2 and 5 taken,
    // erasing 2 first would move 5 to 4. Every taken index is above i, so slot i does not move.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
      meshes_.erase(meshes_.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    meshes_[i] = std::move(merged);
    MarkOwnerDirty();
  }
  return true;
}

// A mergeable part has all its meshes rebuilt and passes the call on to its children. Any other
// part rebuilds only meshes that are dynamic or lack GPU buffers, and its children are not
// visited. A mesh that cannot be rebuilt is kept.
void ModelPart::OptimizeMeshes() {
  const bool mergeable = IsMergeable();
  if (mergeable) {
    for (auto& child : children_) child->OptimizeMeshes();
  }
  for (auto& mesh : meshes_) {
    if (mergeable || mesh->Geometry().dynamic || !mesh->Geometry().gpu) {
      if (auto rebuilt = mesh->CloneTransformed(Matrix::Identity, false)) mesh = std::move(rebuilt);
    }
  }
}

// The local matrix comes first in the product, then the parent's. Children need the finished world
// of this part, so it is set before the recursion. Hidden parts are updated too.
void ModelPart::UpdateWorldTransforms(const Matrix& parentWorld) {
  world = local;
  world.Multiply(parentWorld);
  for (auto& child : children_) child->UpdateWorldTransforms(world);
}

// A bone may lie anywhere in the tree, so all world matrices must be current before this starts. A
// bone without a part or an offset keeps its previous palette entry.
void ModelPart::UpdateBoneMatrices() {
  if (bones) {
    for (size_t i = 0; i < bones->bones.size(); ++i) {
      const ModelPart* bone = bones->bones[i].part;
      if (!bone || !bone->boneOffset) continue;
      Matrix m = *bone->boneOffset;
      m.Multiply(bone->world);
      bones->palette[i + 1] = m;
    }
  }
  for (auto& child : children_) child->UpdateBoneMatrices();
}

// Searches the whole model from its root, and a name that is not found gives null. The pointers do
// not own their parts, so run this again after parts have been removed or replaced.
void ModelPart::ResolveBones() {
  if (bones && owner_ && owner_->Root()) {
    for (BoneList::Bone& bone : bones->bones) bone.part = owner_->Root()->FindByName(bone.name);
  }
  for (auto& child : children_) child->ResolveBones();
}

// The count covers the subtree, so a bone with meshes further down stays visible. A hidden bone
// still poses its skin, because the transform updates ignore visibility.
void ModelPart::HideEmptyBoneParts() {
  if (boneOffset && CountMeshes() == 0) SetVisible(false);
  for (auto& child : children_) child->HideEmptyBoneParts();
}

// Counts this part as well; like the other counts, it includes hidden parts.
int ModelPart::CountParts() const {
  int count = 1;
  for (const auto& child : children_) count += child->CountParts();
  return count;
}

int ModelPart::CountMeshes() const {
  int count = static_cast<int>(meshes_.size());
  for (const auto& child : children_) count += child->CountMeshes();
  return count;
}

int ModelPart::CountTriangles() const {
  int count = 0;
  for (const auto& mesh : meshes_) count += mesh->IndexCount() / 3;
  for (const auto& child : children_) count += child->CountTriangles();
  return count;
}

int ModelPart::CountVertices() const {
  int count = 0;
  for (const auto& mesh : meshes_) count += mesh->VertexCount();
  for (const auto& child : children_) count += child->CountVertices();
  return count;
}

// The first match in pre-order wins, starting with this part. An empty name finds the first
// unnamed part.
ModelPart* ModelPart::FindByName(std::string_view wanted) {
  if (platform::EqualsNoCase(name, wanted)) return this;
  for (auto& child : children_) {
    if (ModelPart* found = child->FindByName(wanted)) return found;
  }
  return nullptr;
}

// Null when `part` is this part itself or lies outside the subtree.
ModelPart* ModelPart::FindParent(const ModelPart* part) {
  for (auto& child : children_) {
    if (child.get() == part) return this;
    if (ModelPart* found = child->FindParent(part)) return found;
  }
  return nullptr;
}

// `matrix` is reported for the starting part only; deeper parts get their parent's stored world,
// which must be current.
void ModelPart::FindByPrefix(std::string_view prefix, std::vector<FoundPart>& out,
                             const Matrix& matrix, bool includeHidden) {
  if (!includeHidden && !IsVisible()) return;
  if (NameHasPrefix(name, prefix)) out.push_back({this, matrix});
  for (auto& child : children_) child->FindByPrefix(prefix, out, world, includeHidden);
}

void ModelPart::CollectParts(std::vector<ModelPart*>& out) {
  for (auto& child : children_) {
    out.push_back(child.get());
    child->CollectParts(out);
  }
}

namespace {

bool Passes(const ModelPart& part, PartFilter filter) {
  if (part.IsVisible() || filter == PartFilter::kAll) return true;
  // Lets through levels hidden between passes, while an ordinary hidden part is still refused.
  return filter == PartFilter::kVisibleOrLod && part.HasLodBit();
}

}  // namespace

void ModelPart::CollectMeshes(std::vector<Mesh*>& out, bool recursive, PartFilter filter) {
  if (!Passes(*this, filter)) return;
  for (auto& mesh : meshes_) out.push_back(mesh.get());
  if (!recursive) return;
  for (auto& child : children_) child->CollectMeshes(out, true, filter);
}

void ModelPart::CollectMeshInstances(std::vector<MeshInstance>& out, PartFilter filter) {
  if (!Passes(*this, filter)) return;
  for (auto& child : children_) child->CollectMeshInstances(out, filter);
  for (auto& mesh : meshes_) out.push_back({this, mesh.get(), world});
}

// Placement is built from local matrices on the way down, so stale world matrices do no harm here.
// Meshes without a material add nothing.
void ModelPart::CollectMaterialUsage(std::vector<MaterialUsageType>& usage,
                                     const Matrix& parentWorld) {
  if (!IsVisible()) return;
  Matrix placed = local;
  placed.Multiply(parentWorld);
  std::vector<float> positions;
  for (const auto& mesh : meshes_) {
    if (!mesh->GetMaterial()) continue;
    const MeshGeometry& geometry = mesh->Geometry();
    positions.clear();
    for (const MeshVertex& v : geometry.vertices)
      positions.insert(positions.end(), {v.position.x, v.position.y, v.position.z});
    Material::AddToUsageList(*mesh->GetMaterial(), positions.data(), geometry.indices.data(),
                             mesh->IndexCount(), usage, &placed);
  }
  for (auto& child : children_) child->CollectMaterialUsage(usage, placed);
}

const Matrix* ModelPart::BonePalette() const {
  return bones && !bones->palette.empty() ? bones->palette.data() : nullptr;
}

int ModelPart::PaletteSizeFor(const Mesh& mesh) const {
  return mesh.Geometry().IsSkinned() && BonePalette() ? static_cast<int>(bones->palette.size())
                                                      : 0;
}

void ModelPart::Draw(Object* object) {
  if (!IsVisible()) return;
  for (auto& child : children_) child->Draw(object);
  for (auto& mesh : meshes_)
    DrawMesh(*mesh, object, nullptr, this, world, sortValue, BonePalette(),
             PaletteSizeFor(*mesh));
}

// Unlike Draw, this also requires kPartDrawable and ignores the part's own sortValue in favour of
// the material's.
void ModelPart::DrawSorted(Object* object) {
  if (!IsVisible() || !(flags & kPartDrawable)) return;
  for (auto& child : children_) child->DrawSorted(object);
  for (auto& mesh : meshes_)
    DrawMesh(*mesh, object, nullptr, this, world, kSortByMaterial, BonePalette(),
             PaletteSizeFor(*mesh));
}

void ModelPart::ExtendBounds(Box3& box) const {
  if (!IsVisible()) return;
  for (const auto& child : children_) child->ExtendBounds(box);
  for (const auto& mesh : meshes_) mesh->ExtendBounds(world, box, BonePalette());
}

void ModelPart::ExtendScreenRect(Box2& rect, const ScreenView& view) const {
  if (!IsVisible()) return;
  for (const auto& child : children_) child->ExtendScreenRect(rect, view);
  for (const auto& mesh : meshes_) mesh->ExtendScreenBounds(world, rect, view, BonePalette());
}

void ModelPart::Pick(PickRecord& record, Object* object) {
  if (!IsVisible() || (flags & kPartNotPickable)) return;
  // Skinned parts answer only in pick mode 1; in other modes their children are passed over as
  // well.
  if (bones && record.mode != 1) return;
  const bool toolMode = record.mode == 2 || record.mode == 6 || record.mode == 7;
  if ((flags & kPartNoToolPick) && toolMode) return;
  // With kFirstHit set, the first hit ends the search. A return leaves one level only, so each
  // parent tests again after every child. Without the flag all candidates are tried.
  auto done = [&record] { return record.hit && (record.flags & PickRecord::kFirstHit); };
  for (auto& child : children_) {
    child->Pick(record, object);
    if (done()) return;
  }
  for (auto& mesh : meshes_) {
    mesh->Pick(world, record, this, object, BonePalette());
    if (done()) return;
  }
}

}  // namespace caldrix
