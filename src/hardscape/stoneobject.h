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

// What a stone kind tells the shared rows and operations about itself: its type, name and
// stone library, the model chooser's options command, the rows that both kinds have but number
// apart, and the limits of its height row.
struct StoneKind {
  int32_t typeId = 0;
  const char* typeName = "";
  int32_t nameText = 0;
  const char* libraryFolder = "";
  int32_t materialsCommand = 0;
  int32_t titleRow = 0;
  int32_t modelGroupRow = 0;
  int32_t optionsGroupRow = 0;
  int32_t elevationRow = 0;
  int32_t scaleEvenlyRow = 0;
  int32_t editPointsRow = 0;
  int32_t shapeOptionsRow = 0;
  int32_t pointTypeRow = 0;
  int32_t infoGroupRow = 0;
  int32_t countRow = 0;
  int32_t lengthInfoRow = 0;
  float minHeight = 1.0f;
  float maxHeight = 60.0f;
};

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

  StoneObject(const ObjectRef& handle, std::string_view modelPrefix, const StoneKind& kind);
  ~StoneObject() override;

  // Lays the stones along the curve into the composite model.
  virtual void Build() = 0;
  // Keeps the loaded or typed values within the rows' limits.
  virtual void ClampValues() = 0;

  // ---- Model ------------------------------------------------------------------------------
  // Takes a new instance of the library stone at `path` and sets it up for the layout.
  virtual void SetModel(std::string_view path) = 0;
  // The stone model's data path as saved ("" without one).
  std::string GetModelPath() const;
  // A different model (compared without case) comes in at its own size; the same does nothing.
  void ReplaceModel(std::string_view path);

  // ---- Creation ---------------------------------------------------------------------------
  // The stones of the creation tool: a curve through `points` (closed or open), the kind's
  // settings from the tool's `values`.
  void InitFromToolPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                          bool closed, const std::vector<Prop>& values);
  // The first curve of `source` as the outline, without holes, and the kind's settings from a
  // pasted template `values` unless it is empty.
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return kind_.typeId; }
  const char* GetTypeName() const override { return kind_.typeName; }
  // The rows both kinds have, then the kind's own (SetKindProp, GetKindProp). A changed value
  // is kept within the limits and the stones are laid again.
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  // Lays the outline, and the stones unless a change is under way.
  void Update() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void AddToMaterialList(MaterialList& list) override { AddStoneListItems(list); }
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
  // A row of the kind's own from `value` (`number` its number, 0 when it is none); false for
  // a row that is not the kind's, or a value it refuses: nothing changed then.
  virtual bool SetKindProp(int32_t id, const std::string& value, float number) = 0;
  virtual void GetKindProp(int32_t id, std::string& value) = 0;
  // What a kind's model row keeps for its undo beyond the shared slots, and takes back.
  virtual void KeepModelRowExtras(PropExtra& /*side*/) {}
  virtual void TakeModelRowExtras(const PropExtra& /*extra*/) {}
  // The kind's settings (its own rows and the model) among a tool's or a pasted template
  // `values`.
  virtual void TakeTemplateValues(const std::vector<Prop>& values) = 0;

  // Step 1 of a model set-up: the instance of `path` replaces the stone model (its transforms
  // refreshed) and the custom materials are rebuilt against it. False (logged) without a model
  // cache: the stone is then a unit placeholder (the size too where it had none) and the
  // object is marked for a rebuild.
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

  // ---- Rows both kinds show (stonerows.cpp) -----------------------------------------------
  // The model chooser row of `kind` showing `path`.
  static Prop StoneModelRow(const StoneKind& kind, const std::string& path);
  // A new kind template: its title, the object rows, the model group and its default model.
  static void AddTemplateHead(std::vector<Prop>& props, const StoneKind& kind,
                              const char* defaultPath);
  // The end of a kind template: the options group and the outline rows.
  static void AddTemplateTail(std::vector<Prop>& props, const StoneKind& kind);
  // The page's title (on an empty list), the model group and row and the options group.
  void PutStoneHead(std::vector<Prop>& props);
  void PutStoneSizeRows(std::vector<Prop>& props);
  void PutStoneElevationRow(std::vector<Prop>& props);
  void PutStoneScaleEvenlyRow(std::vector<Prop>& props);
  // The outline rows and the information group (stone count, laid length).
  void PutStoneTail(std::vector<Prop>& props);
  // The rows above but the model's into `value`; false for a kind's own row.
  bool GetStoneProp(int32_t id, std::string& value, PropExtra& side);
  // Sets a size, even-scaling, elevation or point-type row from `value`, then keeps the values
  // within their limits and rebuilds; false for a kind's own row (or the model's).
  bool SetStoneProp(int32_t id, const std::string& value, PropExtra* extra);
  // The model of a tool's or a pasted template `values` at its own size; `defaultPath`
  // without one.
  void TakeTemplateModel(const std::vector<Prop>& values, const char* defaultPath);

  ResRef<Model> stone_;

 private:
  std::unique_ptr<Model> model_;
  StoneKind kind_;
};

}  // namespace caldrix
