#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/point3.h"
#include "objects/object.h"
#include "objects/resref.h"
#include "objects/typeids.h"

namespace caldrix {

class ControlCreator;
class Mesh;
class Model;
class Texture;

// A corner point of a custom model's editable mesh, in model space.
struct CustomModelPoint {
  Point3 position;
  uint8_t selected = 0;
};

// One triangle of a custom model's editable mesh with its own material values.
struct CustomModelTri {
  static constexpr uint32_t kBothSides = 0x01;
  static constexpr uint32_t kOwnMapping = 0x02;
  static constexpr uint32_t kRoughCut = 0x08;
  static constexpr uint32_t kRoughFace = 0x10;
  static constexpr uint32_t kSelected = 0x20;
  static constexpr uint32_t kTextureLook = 0x40;

  int32_t v[3] = {0, 0, 0};
  float uv[3][2] = {};
  Point3 normal[3];
  uint32_t flags = 0;
  float mapAngle = 0.0f;
  float mapWidth = 36.0f;
  float mapHeight = 36.0f;
  float mapOffsetX = 0.0f;  // percent of a tile
  float mapOffsetY = 0.0f;
  float mapFlipH = 0.0f;  // 1 mirrors the texture
  float mapFlipV = 0.0f;
  ResRef<Texture> texture;
  float metallic = 0.0f;  // percent
  float roughness = 0.0f;
  float emission = 0.0f;
  float transparency = 0.0f;
  float shaderParm = 0.0f;
  int32_t renderGroup = 8;
  // The triangle's plane in the world, kept by the update for the flat-face pick.
  Plane plane;
  // For each corner, the next corner of its point's chain (triangle | corner << 30); -1 ends.
  int32_t next[3] = {-1, -1, -1};
  // Scratch value of the selection walks.
  int32_t mark = -1;
};

// A design object that owns a free-form triangle model: the result of a solid boolean. The
// model's meshes are stored relative to the object's origin (the bottom centre of the
// geometry); the object places them by a ground position, an elevation above the surface
// below, three rotations and a scale per axis about `RotOrigin`. The model travels inside the
// design as the bytes of a model file. UI thread only.
class CustomModel : public Object {
 public:
  static constexpr int32_t TypeId = kCustomModelTypeId;
  static constexpr int32_t kLabelText = 7083;

  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kObjectGroupRow = 12;
  static constexpr int32_t kElevationRow = 13;
  static constexpr int32_t kScaleXRow = 14;
  static constexpr int32_t kScaleYRow = 15;
  static constexpr int32_t kScaleZRow = 16;
  static constexpr int32_t kRotateXRow = 17;
  static constexpr int32_t kRotateYRow = 18;
  static constexpr int32_t kRotateZRow = 19;
  static constexpr int32_t kMirrorRow = 20;
  static constexpr int32_t kScaleEvenlyRow = 21;
  static constexpr int32_t kMaterialGroupRow = 22;
  static constexpr int32_t kTextureRow = 23;
  static constexpr int32_t kShaderRow = 24;
  static constexpr int32_t kMetallicRow = 26;
  static constexpr int32_t kRoughnessRow = 27;
  static constexpr int32_t kTransparencyRow = 28;
  static constexpr int32_t kTextureLookRow = 25;
  static constexpr int32_t kEmissionRow = 29;
  static constexpr int32_t kDividerRow = 30;
  static constexpr int32_t kOwnMappingRow = 31;
  static constexpr int32_t kMapWidthRow = 32;
  static constexpr int32_t kMapHeightRow = 33;
  static constexpr int32_t kMapAngleRow = 34;
  static constexpr int32_t kMapOffsetXRow = 35;
  static constexpr int32_t kMapOffsetYRow = 36;
  static constexpr int32_t kMapFlipHRow = 37;
  static constexpr int32_t kMapFlipVRow = 38;
  static constexpr int32_t kMoreGroupRow = 39;
  static constexpr int32_t kEditPointsRow = 40;
  static constexpr int32_t kEditTrianglesRow = 41;
  static constexpr int32_t kSelectConnectedRow = 42;
  static constexpr int32_t kSelectSameMaterialRow = 43;
  static constexpr int32_t kBothSidesRow = 44;
  static constexpr int32_t kFlipRow = 45;
  static constexpr int32_t kSmoothnessRow = 46;
  static constexpr int32_t kPointHeightRow = 47;
  static constexpr int32_t kInfoGroupRow = 48;
  static constexpr int32_t kWidthInfoRow = 49;
  static constexpr int32_t kHeightInfoRow = 50;
  static constexpr int32_t kDepthInfoRow = 51;
  static constexpr int32_t kTrianglesInfoRow = 52;
  static constexpr int32_t kSelectedTrisInfoRow = 53;
  static constexpr int32_t kSelectedPointsInfoRow = 54;

  // What the point tools edit (editMode).
  static constexpr int32_t kEditNone = 0;
  static constexpr int32_t kEditPoints = 1;
  static constexpr int32_t kEditTriangles = 2;
  // A triangle's sub-object id is its index with this bit; a point's is its index.
  static constexpr int32_t kTriangleBit = 0x40000000;

  // The elevation and the scale (percent) are kept within these.
  static constexpr float kMaxElevation = 3600.0f;
  static constexpr float kMinScale = 0.1f;
  static constexpr float kMaxScale = 500.0f;

  explicit CustomModel(const ObjectRef& handle);
  ~CustomModel() override;

  // Places the model's origin at `pos` (x, z on the ground) `elevation` above the surface
  // there, unturned and unmirrored, turning and scaling about its vertical middle.
  void Place(const Point3& pos, float elevation);
  // Replaces the model's meshes by `meshes` (world coordinates), re-based so that their
  // bottom centre becomes the origin; returns that point (the meshes' world bottom centre).
  // An empty list leaves an empty model and returns (0, 0, 0).
  Point3 TakeWorldMeshes(std::vector<std::unique_ptr<Mesh>> meshes);
  // Recomputes the object matrix from the surface below Pos, Scale, Angles and Elevation.
  void UpdateTransform();
  // World to model space.
  const Matrix& InverseTransform() const { return invTransform_; }
  // The number of triangles in the model's meshes.
  int32_t CountTriangles() const;

  // ---- Editable mesh ----------------------------------------------------------------------
  // Makes the points and triangles from the model's meshes (effect parts left out, equal
  // positions shared) unless they exist. From then on every update rebuilds the meshes from
  // them: one mesh per run of equal material values.
  void BuildEditMesh();
  bool HasEditMesh() const { return editMesh_; }
  std::vector<CustomModelTri>& tris() { return tris_; }
  std::vector<CustomModelPoint>& points() { return points_; }
  const std::vector<CustomModelTri>& tris() const { return tris_; }
  const std::vector<CustomModelPoint>& points() const { return points_; }
  // The triangles a panel edit applies to: the selected ones while the design is in
  // point-edit mode, otherwise every triangle; none before the editable mesh exists.
  std::vector<int32_t> GetTargetTriangles() const;
  std::vector<int32_t> SelectedTriangles() const;
  std::vector<int32_t> SelectedPoints() const;
  // Drops the points no triangle uses and, with `marks` (one per point), the marked ones;
  // the others keep their order, lose their selection and the corners are renumbered.
  void CompactPoints(const std::vector<uint8_t>* marks);
  // The whole editable mesh into the first buffer of `record`, and back: the undo data of
  // insertions and deletions. A record without data restores nothing.
  void SaveSnapshot(PropExtra& record) const;
  void RestoreSnapshot(const PropExtra& record);
  // Selects every triangle reached from a selected one through shared points over triangles
  // of the same texture.
  void SelectConnected();
  // Keeps selected exactly the triangles whose material values equal those of a selected one.
  void SelectSameMaterial();
  // The texture name that covers the largest area; empty without triangles.
  std::string GetMainTextureName() const;
  // The area of a triangle in the world.
  double GetTriangleArea(const CustomModelTri& tri) const;
  // A point's world position.
  Point3 WorldPoint(int32_t index) const;
  // Rebuilds the model's meshes from the triangles.
  void BuildMeshes();
  // Gives the listed triangles texture coordinates from their own mapping values: a box
  // projection aligned to the group's average normal, each triangle taking the side that
  // faces it most.
  void ApplyMapping(const std::vector<int32_t>& list);
  // Mirrors the points through the centre of their bounds along the chosen model axes.
  void MirrorMesh(bool x, bool y, bool z);

  Model& model() { return *model_; }

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CustomModel"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  // Its model's whole part tree goes through the model writer (meshes, their materials and
  // texts in the code page), which is not written for threads.
  bool SavesBesideOthers() const override { return false; }
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void Update() override;
  int32_t GetSurfaceDepth() override { return 3; }
  uint32_t GetRenderPriority() override { return 0x10000000u; }
  void Draw() override;
  void DrawSorted() override;
  void QueueSnowBlocker() override;
  void QueueGrassBlocker() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  void DrawSelectionGlow() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetObjectCount() override { return 1; }
  Box3 GetBox3() override;
  Matrix GetXform() override;
  // An animated object carries the model's root transform.
  void GetModelMatrix(Matrix& out) override;
  void SetModelMatrix(const Matrix& start, const Matrix& move) override;
  Point3 GetCenter() override { return {Pos.x, Pos.y + Elevation, Pos.z}; }
  // The move origin: vertical moves change Elevation from it.
  Point3 GetPivot() override { return {Pos.x, Elevation, Pos.z}; }
  Point3 GetRotatePivot() override { return GetCenter(); }
  Point3 GetScalePivot() override { return GetCenter(); }
  Point3 GetScale() override { return Scale; }
  float GetAngle() override;
  bool HasElevation() override { return true; }
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                   float baseAngle, float deltaAngle) override;
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                  const Point3& startScale, const Point3& delta) override;
  void Pick(PickRecord& pick) override;
  void TransformShape(const Matrix& matrix) override;

  // ---- Points and triangles (sub-objects) ---------------------------------------------
  int32_t MapToolTextId(int32_t toolId, int32_t textId) override;
  ShapeSubObjectInfo* NewSubObjectInfo(int32_t id) override;
  int32_t SelectSubObject(int32_t id, bool select) override;
  bool RestoreSubObject(ShapeSubObjectInfo& info) override;
  Point3 GetSubObjectPosition(int32_t id, int32_t argument) override;
  bool IsSubObjectSelected(int32_t id) override;
  void ClearSubSelection() override;
  int32_t GetPointCount() override;
  void ListSubObjects(std::vector<int32_t>& ids) override;
  int32_t GetMinPointCount() override { return editMode == kEditTriangles ? 1 : 3; }
  bool CanDeletePoints(const std::vector<SubObjectEntry>& entries) override;
  int32_t InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) override;
  void UndoInsertShapePoint(const PropExtra& undo) override;
  void DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                         std::vector<PropExtra>& undo) override;
  void UndoDeleteShapePoints(const std::vector<PropExtra>& undo) override;
  bool AllowsPointDrag() override { return editMode == kEditPoints; }
  bool HasPointHeights() override { return editMode == kEditPoints; }
  void ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                      ShapeSubObjectInfo& result, bool rotateHandles) override;
  // Points or triangles under the ray (a click in triangle mode takes the whole flat face;
  // with Ctrl only the clicked triangle).
  void PickSubObjectHandles(PickRecord& pick, const ScreenView& view) override;
  // The edge nearest the ray for a new point (point mode only).
  void PickSubObjectPoints(PickRecord& pick, const ScreenView& view) override;
  Box2 GetSubObjectScreenRect(RenderPass& pass, int32_t id) override;
  // The triangle under the ray: a collecting pick gets its whole flat face unless
  // `onlyClicked` (Ctrl held); `keepState` (Shift held) keeps the face to triangles selected
  // as the clicked one is.
  void PickTriangles(PickRecord& pick, bool onlyClicked, bool keepState);
  void DrawSubObjectMarkers(const std::vector<SubObjectEntry>& entries) override;
  bool ShowsEditMarkers() override;

  // Edit mode: 0 none, 1 points, 2 triangles (not saved).
  int32_t editMode = kEditNone;

  // ---- Fields ---------------------------------------------------------------------------
  // x, z: the model origin on the ground; y: the surface height below at the last update.
  Point3 Pos;
  // Pivot of rotation and scaling, in model space.
  Point3 RotOrigin;
  // Height of the origin above the surface below.
  float Elevation = 0.0f;
  // The Elevation that puts the lowest point on the surface (not saved).
  float restElevation = 0.0f;
  // Rotations about X, Y and Z in degrees.
  Point3 Angles;
  // Scale per axis in percent.
  Point3 Scale{100.0f, 100.0f, 100.0f};
  // The three scale values change together.
  bool ScaleEvenly = true;
  // Mirror bits (1 X, 2 Y, 4 Z) as the model's file keeps them.
  uint32_t Mirror = 0;

 private:
  // The model of a design whose stored geometry is missing or unreadable.
  void UseDefaultModel();

  // Material, mapping and shading rows of the triangles.
  void GetTriangleProps(std::vector<Prop>& props);
  bool SetTriangleProp(int32_t id, const std::string& value, PropExtra* extra);
  bool GetTriangleProp(int32_t id, std::string& value, PropExtra* extra);

  void PickPoints(PickRecord& pick, const ScreenView& view);
  // Every triangle of the picked triangle's flat face (coplanar neighbours through shared
  // edges, of its texture; with `keepState` only those selected as it is).
  void CollectFlatFace(PickRecord& pick, int32_t picked, const Point3& hit, float distance,
                       bool keepState);
  // Rebuilds the world planes and the chains of the triangles at each point.
  void UpdatePlanesAndChains();
  // Edit overlays: selected triangles or point markers, in the 3D views.
  void DrawEditOverlay();
  // The common world height of the selected points: "(NOSEL)" outside point editing or
  // without selected points, empty where they differ.
  std::string PointHeightText() const;
  // The height row: every selected point to one world height, with its undo data.
  void GetPointHeight(std::string& value, PropExtra* extra) const;
  void SetPointHeight(const std::string& value, PropExtra* extra);

  std::unique_ptr<Model> model_;
  Matrix invTransform_;
  // Head of each point's chain of triangle corners; -1 none.
  std::vector<int32_t> pointTriHeads_;
  // The mesh changed since the planes and chains were made: picks wait for the update.
  bool chainsStale_ = true;
  bool editMesh_ = false;
  std::vector<CustomModelTri> tris_;
  std::vector<CustomModelPoint> points_;
};

ControlCreator& GetCreatorCustomModel();

}  // namespace caldrix
