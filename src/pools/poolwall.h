#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class Model;

// A masonry wall raised along an open or closed outline: the raised edge of a pool or spa, a
// wall beside the water, a planter rim. Each outline point carries the wall's height there
// (data slot 1, above the base), each edge a coping switch (slot 0 of the point it starts
// from) and each corner its kind (slot 4: mitre, bond left, bond right). The wall stands on
// the lowest ground under its outline plus its elevation and is rebuilt from the outline by
// the wall segment builder at every update. Lengths are inches. UI thread only.
class PoolWall : public Object {
 public:
  static constexpr int32_t TypeId = kPoolWallTypeId;
  static constexpr int32_t kVersion = 101;
  static constexpr uint32_t kRenderPriority = 0x0A000000u;
  // Data slots of the outline points.
  static constexpr int32_t kCopingSlot = 0;
  static constexpr int32_t kHeightSlot = 1;
  static constexpr int32_t kCornerSlot = 4;
  static constexpr float kMinPointHeight = 1.0f;
  static constexpr float kMaxPointHeight = 480.0f;
  static constexpr float kMaxElevation = 3600.0f;
  // Edit modes the page sets.
  static constexpr int32_t kEditNone = 0;
  static constexpr int32_t kEditPoints = 1;
  static constexpr int32_t kEditCoping = 2;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kWallGroupRow = 12;
  static constexpr int32_t kWallMaterialBase = 13;
  static constexpr int32_t kOptionsGroupRow = 23;
  static constexpr int32_t kClosedRow = 24;
  static constexpr int32_t kElevationRow = 25;
  static constexpr int32_t kWidthRow = 26;
  static constexpr int32_t kSwitchSidesRow = 27;
  static constexpr int32_t kEditPointsRow = 28;
  static constexpr int32_t kShapeOptionsRow = 29;
  static constexpr int32_t kPointTypeRow = 30;
  static constexpr int32_t kCornerTypeRow = 31;
  static constexpr int32_t kPointHeightRow = 32;
  static constexpr int32_t kCopingGroupRow = 33;
  static constexpr int32_t kCopingBase = 34;
  static constexpr int32_t kCopingDividerRow = 58;
  static constexpr int32_t kCopingTypeRow = 59;
  static constexpr int32_t kCopingHeightRow = 60;
  static constexpr int32_t kCopingOverhangRow = 61;
  static constexpr int32_t kEditCopingRow = 62;
  static constexpr int32_t kTileGroupRow = 63;
  static constexpr int32_t kAddTileRow = 64;
  static constexpr int32_t kTileBase = 65;
  static constexpr int32_t kTileDividerRow = 75;
  static constexpr int32_t kSingleTileRow = 76;
  static constexpr int32_t kTileSizeRow = 77;
  static constexpr int32_t kInfoGroupRow = 78;
  static constexpr int32_t kLengthRow = 79;

  explicit PoolWall(const ObjectRef& handle);
  ~PoolWall() override;

  // ---- Creation (poolwall.cpp) ------------------------------------------------------------
  // A wall through `points` with the creation settings `values` (the type's template when
  // empty): coping on every edge, the template's height at every point, mitred corners.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      bool closed, const std::vector<Prop>& values);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Properties (poolwallprops.cpp) -----------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Copies a creation settings list into the wall (missing rows give 0 or false).
  void ApplyPropValues(const std::vector<Prop>& values);
  // Gives the built meshes the materials of their kinds again, without a rebuild.
  void ApplyMaterials();

  // ---- Update and build (poolwallbuild.cpp) -----------------------------------------------
  void Update() override;
  // The meshes from the outline's polyline.
  void Build();
  // Per polyline vertex: the corner kind (0 where the vertex is no corner) and the coping
  // flag of the edge starting there, both from the vertex's source point.
  void BuildVertexFlags(std::vector<uint8_t>& corners, std::vector<uint8_t>& coping) const;

  // ---- Drawing and the materials list (poolwalldraw.cpp) ----------------------------------
  void Draw() override;
  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  // A wall raised off the ground leaves the grass under it growing.
  void QueueGrassBlocker() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  bool RefreshTexture(std::string_view textureName);
  void AddToMaterialList(MaterialList& list) override;
  // The face area that shows above the ground and the wall's base.
  float ExposedFaceArea() const;

  // ---- Object (poolwall.cpp) --------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PoolWall"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 1; }
  int32_t GetObjectCount() override { return 1; }
  uint32_t GetRenderPriority() override { return kRenderPriority; }
  Shape* GetShape() override { return &outline; }
  bool HasPointHeights() override { return true; }
  Box3 GetBox3() override;
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  bool HasElevation() override { return true; }
  Point3 GetPivot() override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void TransformShape(const Matrix& matrix) override;
  bool IsClosed() const { return !outline.curves.empty() && outline.curves[0]->closed; }

  // --- Settings (saved) ---
  ObjectMaterial wallMaterial;
  Shape outline{0};
  int32_t editMode = kEditNone;
  float width = 0.0f;
  float elevation = 0.0f;
  bool switchSides = false;
  ViewMaterial coping;
  int32_t copingType = 2;
  float copingHeight = 2.0f;
  float copingOverhang = 0.0f;
  ObjectMaterial tileMaterial;
  bool addTile = true;
  float tileSize = 6.0f;
  bool singleTile = true;

  // --- Derived by the last update ---
  float terrainBase = 0.0f;
  float topY = 0.0f;

  Model& model() { return *model_; }

 private:
  void SetUpOutline();
  void DrawPlanView();
  // The material a mesh of this kind wears now; null for kinds the wall does not colour.
  const ObjectMaterial* MaterialForKind(int32_t kind) const;

  std::unique_ptr<Model> model_;
};

// The factory of PoolWall, for the family's registration.
ControlCreator& GetCreatorPoolWall();

}  // namespace caldrix
