#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/screenrect.h"
#include "mesh/modelsource.h"
#include "models/modelpart.h"
#include "objects/resource.h"

namespace caldrix {

class ObjectMaterial;

class DataStream;
class ModelLodSet;
class Object;
class PersistStream;
class PickRecord;
class RenderPass;
struct ScreenView;

// Model flags.
inline constexpr uint32_t kModelFileRead = 0x1;  // cleared when the default model stood in
inline constexpr uint32_t kModelSkinned = 0x2;
inline constexpr uint32_t kModelTransformsDirty = 0x4;
inline constexpr uint32_t kModelBoundsDirty = 0x8;

// The model that stands in for any model that cannot be read.
inline constexpr char kDefaultModelPath[] = "data\\default\\default.cxm";
// The model file's magic and the versions read and written.
inline constexpr uint32_t kModelMagic = 0x11111111;
inline constexpr int kModelOldestVersion = 102;
inline constexpr int kModelVersion = 108;

// The shared 3D model resource: a part tree named by its data path, with cached bounds and an
// optional level-of-detail set. The model cache loads each file once as a source model and
// hands every placed object an instance (CopyFrom) that shares the source's mesh geometry but
// owns its part flags, matrices and materials, and keeps the source alive by a reference.
// UI thread only.
class Model final : public Resource, public ModelSource {
 public:
  explicit Model(std::string_view name);
  ~Model() override;

  // Reads the model's own file through the data-file manager; on failure logs "Model %s not
  // found, loading %s", clears kModelFileRead and reads the default model. When that fails
  // too the model keeps an empty root (one error line) rather than stopping the program.
  void Load();
  // Reads a whole model file into this model (its tree replaced). False, with the model left
  // with an empty root, on any fault of the file: one log line says what.
  bool ReadStream(DataStream& stream, PersistStream* persist);
  // Writes version 108 into a new file that replaces `dataPath` only once written whole.
  bool SaveToFile(std::string_view dataPath, PersistStream* persist) const;
  bool WriteStream(DataStream& stream, PersistStream* persist) const;

  // Empties the model: no source, an empty root, no level-of-detail set.
  void Clear();
  // Replaces the tree (null: none); the root's owner becomes this model.
  void SetRootPart(std::unique_ptr<ModelPart> root);
  // Replaces the tree with an empty root, as a kind does before it builds its model again;
  // unlike `Clear` the source stays.
  void ResetRoot();
  // Hands the part tree over to the caller (its parts keep naming this model as owner until
  // they join another tree) and leaves the model with an empty root.
  std::unique_ptr<ModelPart> TakeRootPart();
  // Makes this model an instance of `source`.
  void CopyFrom(Model& source);
  // Detaches an unskinned model from its source: levels of detail cleared, meshes baked into
  // model space with geometry of their own.
  void MakeUnique(bool dynamic);
  void RefreshTransforms();
  // Bounds of the visible meshes in model space (empty box when none).
  const Box3& GetBounds();
  // Screen rectangle of the visible meshes in `view`, grown by 4 × `dpiScale`; cached for the
  // pass numbered `passStamp` (non-zero) while the pass keeps its viewport and camera (a view
  // keeps its pass number when it turns from plan to perspective).
  const Box2& GetPlanBounds(const ScreenView& view, uint32_t passStamp, float dpiScale);
  // The same in the pass's viewport and camera, at scale 1: what an object that shows its
  // model answers for its plan bounds.
  const Box2& GetPlanBounds(const RenderPass& pass);
  // Queues the visible meshes in the current pass (through the level-of-detail set when the
  // model has one).
  void Draw(Object* object);
  // Queues the visible drawable meshes, each sorted by its material's rule (the levels of
  // detail chosen for the pass, as in Draw).
  void DrawSorted(Object* object);
  // Queues the selection glow of every visible mesh for `object`.
  void QueueSelectionGlow(Object* object);
  // Offers hits on the visible meshes for `object`. With `planArea`, a view pick (mode 1, or 2 as
  // the click selection picks) whose ray crosses the plane through the box's centre inside the
  // model's screen rectangle in the current pass hits the box's centre: a thin, open or small
  // model is picked anywhere over its area on screen, not only on its strokes. Otherwise the
  // meshes decide.
  void Pick(PickRecord& record, Object* object, bool planArea = false);
  ModelPart* FindParent(const ModelPart* part);
  // The data path of the model or of its source ("|" and "*" suffixes cut).
  std::string GetSourcePath() const;
  // Builds the level-of-detail set when the root's children carry the three level bits once
  // each; deletes it otherwise.
  void BuildLodSet();
  // Fills linked placeholders (old files) from the first same-named part.
  void ResolveLinkedParts();

  // ---- ModelSource ----
  Box3 GetBounds() const override;
  void CollectMeshes(std::vector<const Mesh*>& out) const override;
  void FindPartsByPrefix(std::string_view prefix, std::vector<ModelPiece>& out) const override;

  ModelPart* Root() const { return root_.get(); }
  Model* Source() const { return source_; }
  ModelLodSet* LodSet() const { return lodSet_.get(); }
  void MarkDirty() { flags |= kModelTransformsDirty | kModelBoundsDirty; }

  uint32_t flags = kModelTransformsDirty | kModelBoundsDirty;

 private:
  void SetSource(Model* source);
  void Optimize();
  bool PickPlanArea(PickRecord& record, const Box3& box, Object* object);
  // The pick mode of a click in a view, and the one the program's click selection runs in.
  static constexpr int32_t kViewPickMode = 1;
  static constexpr int32_t kSelectPickMode = 2;

  Model* source_ = nullptr;  // counted
  std::unique_ptr<ModelPart> root_;
  Box3 bounds_;
  Box2 screenRect_{9999999.0f, 9999999.0f, -9999999.0f, -9999999.0f};
  uint32_t screenRectStamp_ = 0;
  ScreenView screenRectView_;
  std::unique_ptr<ModelLodSet> lodSet_;
};

// Whether the model (or the source model it was copied from) was read from its own file and
// has a part tree: a model the default model stood in for does not count.
bool IsModelFileLoaded(const Model& model);

// The triangles of every model's part tree (a model without one counts none), capped at the
// largest 32-bit count.
int CountModelTriangles(const std::vector<Model*>& models);

// Dresses the meshes of `model` (its root part's, or with `recursive` every part's) again from
// an object's material slots: a mesh whose material type `slotOf` gives a slot for gets a copy
// of its material set from that slot, keeping its type; the others keep theirs. For a material
// change that needs no rebuild.
void RedressMeshes(Model& model, bool recursive,
                   const std::function<const ObjectMaterial*(int32_t type)>& slotOf);

}  // namespace caldrix
