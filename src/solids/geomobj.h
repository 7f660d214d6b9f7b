#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "materials/objectmaterial.h"
#include "objects/object.h"

namespace caldrix {

class ControlCreator;
class MeshBuilder;
class Model;
class ModelPart;

// The base of the parametric solids: objects whose geometry is generated from a few numbers
// into a model of their own, which stands on whatever surface lies below the object's
// position, wears one material and is moved, turned and mirrored as a whole. The base owns
// the placement, the material slot, the shared property rows and keys and the transform
// operations; each kind adds its parameters, its mesh build (Update) and its page. UI thread
// only.
class GeomObj : public Object {
 public:
  static constexpr int32_t TypeId = kGeomObjTypeId;

  // Property rows shared by every solid.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kMaterialGroupRow = 12;
  static constexpr int32_t kMaterialRow = 13;
  static constexpr int32_t kOptionsGroupRow = 23;
  static constexpr int32_t kElevationRow = 24;
  static constexpr int32_t kRotateXRow = 25;
  static constexpr int32_t kRotateYRow = 26;
  static constexpr int32_t kRotateZRow = 27;
  // The title row of every kind's own list and template.
  static constexpr int32_t kKindTitleRow = 28;

  // Texts and unit kinds the kinds' rows share.
  static constexpr uint32_t kHeightText = 6303;
  static constexpr uint32_t kInfoText = 1928;
  static constexpr uint32_t kAreaText = 6248;
  static constexpr uint32_t kVolumeText = 6697;
  static constexpr uint32_t kSmoothText = 6719;
  static constexpr int kLengthUnit = 1;
  static constexpr int kAreaUnit = 9;
  static constexpr int kVolumeUnit = 10;

  // Generated meshes repeat their texture once per 36 inches before the material's own size.
  static constexpr float kTextureScale = 1.0f / 36.0f;
  // The pick filter of the surface below and the height the vertical pick starts from.
  static constexpr int32_t kSurfacePickMask = 0x90000;
  static constexpr float kSurfacePickHeight = 7200.0f;
  // The texture a new solid wears.
  static constexpr std::string_view kDefaultTexture = "data\\region\\concrete_smooth.dds";

  // `typeId` is the concrete kind's (also the material slot's owner) and `labelText` the
  // string-table id of its label ("Box", "Cylinder" ...). The model is empty until the first
  // build.
  GeomObj(const ObjectRef& handle, int32_t typeId, int32_t labelText);
  ~GeomObj() override;

  // ---- Placement ------------------------------------------------------------------------
  // The creation tools' first placement: Pos = `point`, the material texture from `values`
  // (row 13), Elevation from row 24 (0 without one), no rotation; marks the object dirty.
  void Place(const Point3& point, const std::vector<Prop>& values);
  // Drops the model onto the surface below Pos (height 0 over nothing, or with the absolute
  // height option), turns it by Mirror and Angles about its vertical middle and raises it by
  // Elevation. Every build ends with it; rows 24-27 and the transforms call it at once.
  virtual void UpdateTransform();
  // Whether the solid encloses a volume, so that a mesh boolean may use it as an operand.
  virtual bool IsClosedSolid(int32_t operation, bool first) = 0;
  // The string-table id of the kind's label.
  int32_t GetTypeLabel() const { return labelText_; }

  // ---- Object -------------------------------------------------------------------------
  int32_t GetTypeId() const override { return typeId_; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  int32_t GetSurfaceDepth() override { return 3; }
  void Draw() override;
  void DrawSorted() override;
  // In the top-down snow-depth pass its meshes keep the snow off whatever lies under it.
  void QueueSnowBlocker() override { Draw(); }
  void DrawSelectionGlow() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetObjectCount() override { return 1; }
  Box3 GetBox3() override;
  Matrix GetXform() override;
  // The move origin: (Pos.x, Elevation, Pos.z); vertical moves change Elevation from it.
  Point3 GetPivot() override { return {Pos.x, Elevation, Pos.z}; }
  Point3 GetRotatePivot() override { return {Pos.x, Pos.y + Elevation, Pos.z}; }
  Point3 GetScalePivot() override { return GetRotatePivot(); }
  float GetAngle() override;
  bool HasElevation() override { return true; }
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                   float baseAngle, float deltaAngle) override;
  // A whole 4x4 transform (a mirror, a placed paste): Pos, Angles and Mirror are read back
  // from it; its scale is not kept.
  void TransformShape(const Matrix& matrix) override;
  void Pick(PickRecord& pick) override;

  // ---- Fields ---------------------------------------------------------------------------
  // x, z: the position on the ground; y: the surface height below at the last placement.
  Point3 Pos;
  // The origin's height above that surface (inches).
  float Elevation = 0.0f;
  // The Elevation that puts the lowest point on the surface (not saved).
  float restElevation = 0.0f;
  // Rotations about X, Y and Z in degrees.
  Point3 Angles;
  // Mirrored along the object's own Z axis.
  bool Mirror = false;
  ObjectMaterial material;

  Model& model() { return *model_; }

 protected:
  // The group row above the material's rows (a kind with its own numbering moves both).
  int32_t materialGroupRow_ = kMaterialGroupRow;
  // Replaces the model's part tree by an unnamed root with one child named `childName`, which
  // the build fills.
  ModelPart& ResetModel(std::string_view childName);
  // Welds the builder's triangles, drops degenerate ones and appends them to `part` as one
  // mesh of the material slot's look (nothing when no triangle is left).
  void EmitMesh(MeshBuilder& builder, ModelPart& part);
  // Pos.x and Pos.z become those of `startPoint` scaled by `factors` about `center`.
  void ScalePositionAbout(const Point3& center, const Point3& startPoint, const Point3& factors);
  // "Editovat %s" with the kind's label, as the first row of an empty list.
  void PutKindTitle(std::vector<Prop>& props) const;
  // The information group's heading (closed unless `open`; `typeName` keeps its state) and the
  // area and volume rows under it, to one decimal in the user's units.
  static Prop InfoGroupRow(int32_t id, const char* typeName, bool open = false);
  static Prop AreaRow(int32_t id, float area);
  static Prop VolumeRow(int32_t id, float volume);

 private:
  // The height of the nearest surface below (x, z) that the object may stand on; 0 when
  // there is none.
  float FindBase() const;

  std::unique_ptr<Model> model_;
  int32_t typeId_;
  int32_t labelText_;
};

// The height of the nearest surface below (x, z) that `self` may stand on (itself left out); 0
// over nothing or with its absolute-height option.
float FindSurfaceBelow(const Object& self, float x, float z);

// Three numbers joined by "," as the solids write points and sizes.
std::string FormatPointKey(const Point3& p);
// The key's three numbers ("%f,%f,%f"); (0, 0, 0) when the key is absent, 0 for each number
// the text lacks.
Point3 ReadPointKey(PersistStream& stream, std::string_view key);
// The three numbers of such a key's text; 0 for each number the text lacks.
Point3 ParsePointText(std::string_view text);

// The number in the row `id` of a template's values; 0 without such a row.
float TemplateNumber(const std::vector<Prop>& props, int32_t id);

// Builds the solids' shared template once and registers it under GeomObj's id.
void BuildGeomObjPropTemplate();
// A kind's template: the title "Přidat %s" with `labelText`, then the solids' template after
// its title. Returns the (still unregistered) list.
std::vector<Prop>& StartSolidTemplate(int32_t typeId, int32_t labelText);

// GeomObj's factory: an abstract kind, it creates nothing.
ControlCreator& GetCreatorGeomObj();

}  // namespace caldrix
