#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "mesh/mesh.h"
#include "mesh/modelsource.h"

namespace caldrix {

class DataStream;
class Model;
class Object;
class PersistStream;
class PickRecord;
struct MaterialUsageType;
struct ScreenView;

// Part flags.
inline constexpr uint32_t kPartVisible = 0x1;
inline constexpr uint32_t kPartNotPickable = 0x2;
inline constexpr uint32_t kPartNoToolPick = 0x8;  // skipped by pick modes 2, 6 and 7
inline constexpr uint32_t kPartDrawable = 0x10;
inline constexpr uint32_t kPartCounted = 0x20;
inline constexpr uint32_t kPartLod0 = 0x40;
inline constexpr uint32_t kPartLod1 = 0x80;
inline constexpr uint32_t kPartLod2 = 0x100;
inline constexpr uint32_t kPartLodBits = kPartLod0 | kPartLod1 | kPartLod2;
inline constexpr uint32_t kPartLinked = 0x200;  // placeholder for a same-named part (old files)

// The sort value that lets each mesh take the one its material gives.
inline constexpr float kSortByMaterial = 9999998.0f;

// The most palette entries (bones + 1) a skinned part may have; the shaders hold no more.
inline constexpr int kMaxBonePalette = 120;

// The bones of a skinned part: entry i names a part of the same model; palette[i + 1] poses
// it (palette[0] is the identity, for vertices bound to no bone).
struct BoneList {
  struct Bone {
    std::string name;
    class ModelPart* part = nullptr;
  };
  std::vector<Bone> bones;
  std::vector<Matrix> palette;

  explicit BoneList(std::vector<std::string> names);
};

// Which parts a collection takes: every part, visible parts only, or visible parts and hidden
// level-of-detail parts.
enum class PartFilter { kAll = 0, kVisible = 1, kVisibleOrLod = 2 };

struct MeshInstance {
  class ModelPart* part = nullptr;
  const Mesh* mesh = nullptr;
  Matrix world;
};

struct FoundPart {
  class ModelPart* part = nullptr;
  Matrix parentWorld;  // the part's placement is its local times this
};

// A node of a model's part tree: a named, placed group of meshes with child parts. Parts are
// owned by their parent, the root by its model; every part of a tree names the same owner.
// Names are data (marker parts are found by prefix), so they survive loading and copying.
// UI thread only.
class ModelPart final : public ModelPartSink {
 public:
  // "fx_" names (effect markers) start hidden.
  ModelPart(std::string_view name, Model* owner);
  ~ModelPart() override;
  ModelPart(const ModelPart&) = delete;
  ModelPart& operator=(const ModelPart&) = delete;

  // ---- Structure ----
  // Takes the child; it and its subtree get this part's owner; the owner is marked dirty.
  ModelPart& AddChild(std::unique_ptr<ModelPart> child);
  void AppendMeshes(MeshList meshes);
  // Nothing happens when every element is within 1e-5 of the current local matrix.
  void SetLocalTransform(const Matrix& local);
  // Instance clone: same names, matrices and flags; meshes share the source's geometry with
  // material copies of their own; bones unresolved with an identity palette.
  void CloneFrom(const ModelPart& source);
  // A deep copy whose meshes own their geometry.
  void DeepCopyFrom(const ModelPart& source);
  // Puts every mesh into model space and resets the matrices to the identity.
  void BakeTransforms(bool dynamic);
  // Level 0 children become plain visible unnamed parts; levels 1 and 2 are deleted.
  void ClearLodMarks();
  // Deletes hidden children (with their subtrees) at every level; returns how many.
  int RemoveHiddenParts();
  // Removes `child` from the children (deleting it); false when it is not a child.
  bool RemoveChild(const ModelPart* child);
  // Optimisation of old files: absorbs mergeable leaf children and merges meshes of equal
  // material. False for a part that is not mergeable.
  bool MergeChildMeshes();
  // Rebuilds meshes that were read without GPU buffers.
  void OptimizeMeshes();
  // False for bone parts, skinned parts, level-of-detail parts and protected names.
  bool IsMergeable() const;

  // ---- ModelPartSink ----
  void AddMesh(std::unique_ptr<Mesh> mesh) override;
  ModelPartSink& AddChild(const Matrix& local) override;
  void Clear() override;

  // ---- Transforms and bones ----
  void UpdateWorldTransforms(const Matrix& parentWorld);
  void UpdateBoneMatrices();
  void ResolveBones();
  void HideEmptyBoneParts();

  // ---- Queries ----
  int CountParts() const;
  int CountMeshes() const;
  int CountTriangles() const;
  int CountVertices() const;
  ModelPart* FindByName(std::string_view name);
  ModelPart* FindParent(const ModelPart* part);
  void FindByPrefix(std::string_view prefix, std::vector<FoundPart>& out, const Matrix& matrix,
                    bool includeHidden);
  // Every descendant in pre-order, this part excluded.
  void CollectParts(std::vector<ModelPart*>& out);
  void CollectMeshes(std::vector<Mesh*>& out, bool recursive, PartFilter filter);
  // Children's entries before the part's own.
  void CollectMeshInstances(std::vector<MeshInstance>& out, PartFilter filter);
  // Adds the surfaces of the visible parts' meshes to a materials list, each placed by its
  // part's local matrix times `parentWorld`.
  void CollectMaterialUsage(std::vector<MaterialUsageType>& usage, const Matrix& parentWorld);

  // ---- Recursive passes (hidden parts refused with their subtrees) ----
  void Draw(Object* object);
  void DrawSorted(Object* object);
  void ExtendBounds(Box3& box) const;
  void ExtendScreenRect(Box2& rect, const ScreenView& view) const;
  void Pick(PickRecord& record, Object* object);

  // ---- File ----
  bool Read(const Matrix& parentWorld, DataStream& stream, int version, PersistStream* persist,
            bool optimise, int depth);
  bool Write(DataStream& stream, PersistStream* persist) const;

  // The number of palette entries a draw of `mesh` poses it with: the part's palette for a
  // skinned mesh of a part with bones, else 0 (drawn rigid).
  int PaletteSizeFor(const Mesh& mesh) const;
  const Matrix* PaletteFor(const Mesh& mesh) const {
    return PaletteSizeFor(mesh) > 0 ? BonePalette() : nullptr;
  }

  bool IsVisible() const { return (flags & kPartVisible) != 0; }
  void SetVisible(bool visible);
  bool HasLodBit() const { return (flags & kPartLodBits) != 0; }
  const std::vector<std::unique_ptr<ModelPart>>& Children() const { return children_; }
  const MeshList& Meshes() const { return meshes_; }
  MeshList& MutableMeshes() { return meshes_; }
  Model* Owner() const { return owner_; }
  void SetOwnerRecursive(Model* owner);

  std::string name;
  Matrix local;
  Matrix world;
  std::unique_ptr<Matrix> boneOffset;
  uint32_t flags = kPartVisible | kPartDrawable;
  std::unique_ptr<BoneList> bones;
  float sortValue = kSortByMaterial;

 private:
  void MarkOwnerDirty();
  const Matrix* BonePalette() const;

  std::vector<std::unique_ptr<ModelPart>> children_;
  MeshList meshes_;
  Model* owner_ = nullptr;
};

// Whether `name` begins with `prefix` without regard to case.
bool NameHasPrefix(std::string_view name, std::string_view prefix);

}  // namespace caldrix
