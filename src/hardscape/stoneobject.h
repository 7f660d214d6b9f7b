#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "materials/custommateriallist.h"
#include "mesh/mesh.h"
#include "objects/object.h"
#include "objects/resref.h"
#include "outline/shape.h"
#include "render/textures/texture.h"

namespace caldrix {

class Model;
class PersistStream;

// What stone edgings and stepping-stone paths share: one library stone model repeated along a
// drawn curve into a composite model the object owns, the wanted stone size against the
// model's own, the elevation, the user's replacement materials of the stone, and the drawing,
// picking, moving and material-list operations on the composite model. Lengths are inches.
// UI thread only.
class StoneObject : public Object {
 public:
  // Absolute height and the other advanced options these objects offer.
  static constexpr uint32_t kAddedFlags = 0x804006;
  static constexpr int32_t kFileVersion = 100;
  static constexpr float kMaxElevation = 3600.0f;
  // The pick filter of the ground under the stones.
  static constexpr uint32_t kGroundPickMask = 0x30000;
  // Rows both kinds number alike: the model and the three sizes.
  static constexpr int32_t kModelRow = 13;
  static constexpr int32_t kWidthRow = 15;
  static constexpr int32_t kLengthRow = 16;
  static constexpr int32_t kHeightRow = 17;
  // The limits of the width and length (and of an edging's height).
  static constexpr float kMinSize = 1.0f;
  static constexpr float kMaxSize = 60.0f;

  StoneObject(const ObjectRef& handle, std::string_view modelPrefix);
  ~StoneObject() override;

  // ---- Model ------------------------------------------------------------------------------
  // Takes a new instance of the library stone at `path` and sets it up for the layout.
  virtual void SetModel(std::string_view path) = 0;
  // The stone model's data path as saved ("" without one).
  std::string GetModelPath() const;
  // A different model (compared without case) comes in at its own size; the same does nothing.
  void ReplaceModel(std::string_view path);

  // ---- Object ---------------------------------------------------------------------------
  void Draw() override;
  void DrawSorted() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  std::string GetSourcePath() override;
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &outline; }
  Box3 GetBox3() override;
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  Point3 GetPivot() override;
  bool HasElevation() override { return true; }
  // The move tool offers vertical moves only at an absolute height.
  bool SupportsVerticalMove() { return IsAbsoluteHeight(); }
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void SetCustomMaterials(const MaterialEditList& edits) override;
  MaterialEditList* GetCustomMaterialEdits() override;
  // Two lines of the materials list: the stone count and the laid length, each named by the
  // stone model's path.
  void AddStoneListItems(MaterialList& list);

  // The stones' height at (x, z): the elevation at an absolute height, else the ground under
  // the point (0 over nothing) plus the elevation.
  float StoneHeight(float x, float z);
  // The ground under (x, z) without the elevation; 0 over nothing or without a design.
  static float GroundHeight(float x, float z);
  // The outline's polyline at the elevation (absolute) or dropped onto the surface below.
  void LayOutline();

  Model& model() { return *model_; }
  Model* stoneModel() const { return stone_.get(); }

  Shape outline{0};
  Point3 size{0, 0, 0};
  Point3 naturalSize{1, 1, 1};
  bool scaleEvenly = true;
  float elevation = 0.0f;
  int32_t stoneCount = 0;
  float length = 0.0f;
  CustomMaterialList customMaterials;
  // Copies of the stone model's meshes as the layout places them.
  MeshList stoneMeshes;

 protected:
  // Step 1 of a model set-up: the instance of `path` replaces the stone model and the custom
  // materials are rebuilt against it. False (logged) without a model cache.
  bool TakeStoneInstance(std::string_view path);
  // The shared keys after "StoneFileVersion": "Model" then "Size".
  void SaveModelAndSize(PersistStream& stream);
  // Reads "StoneFileVersion", "Model" (default `defaultPath`) and "Size".
  void LoadModelAndSize(PersistStream& stream, std::string_view defaultPath, std::string& path);
  // Reads "CustMats" and the list; true when one was read (the model then needs a set-up).
  bool LoadCustomMaterials(PersistStream& stream);
  void SaveCustomMaterials(PersistStream& stream);
  // Empties the composite model for a new layout.
  void ClearComposite();
  // Merges the placed stones and shows the placeholder cube when nothing was placed.
  void FinishComposite();

  // The model and size rows of SetProp and GetProp. Undo slots: the model row keeps the
  // custom materials in slot 0 and the sizes in slot 1 (a kind adds its own from slot 2); the
  // size and even-scaling rows keep the sizes in slot 0.
  // The model row before SetModel: no size (the new model's own then), or with `extra` the
  // materials and sizes the object had with that model.
  void SetModelRowUndo(const PropExtra* extra);
  void GetModelRow(std::string& value, PropExtra& side);
  // A width, height or length row: `number`, or with `extra` the sizes it keeps; with even
  // scaling the other sizes follow, the height within minHeight..maxHeight.
  void SetSizeRow(int32_t id, float number, const PropExtra* extra, float minHeight,
                  float maxHeight);
  void GetSizeRow(int32_t id, std::string& value, PropExtra& side);
  void SetScaleEvenlyRow(bool on, const PropExtra* extra, float minHeight, float maxHeight);
  void GetScaleEvenlyRow(std::string& value, PropExtra& side);
  // With even scaling the width drives the other two sizes; the width and length end within
  // kMinSize..kMaxSize, the height within minHeight..maxHeight.
  void ApplyScaleEvenly(float minHeight, float maxHeight);
  // The value of row `id` among a tool's `values`; "" without one.
  static std::string TemplateText(const std::vector<Prop>& values, int32_t id);

  ResRef<Model> stone_;

 private:
  std::unique_ptr<Model> model_;
};

}  // namespace caldrix
