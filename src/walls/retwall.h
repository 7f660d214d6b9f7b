#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/polylinevertexinfo.h"
#include "materials/objectmaterial.h"
#include "materials/viewmaterial.h"
#include "mesh/mesh.h"
#include "objects/cellrect.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"

namespace caldrix {

class ControlCreator;
class TerrainGrid;
class Model;
class WideLine;

// A stored accent band of a retaining wall: kept, saved and offered material edits, no
// geometry of its own.
struct AccentRow {
  bool enabled = false;
  float height = 0.0f;
  float offset = 0.0f;
  ObjectMaterial material;
};

// A masonry wall drawn as a line, open or closed: a top height per outline point (data slot
// 0, above the base), one thickness, a coping, and the option to cut the terrain away on one
// side so that the wall holds the ground back. The drawn line is one face of the wall; the
// wall stands on the side the wall segment builder puts it, or the other with switchSides.
// Lengths are inches. UI thread only.
class RetWall : public Object {
 public:
  static constexpr int32_t TypeId = kRetWallTypeId;
  static constexpr int32_t kVersion = 304;
  static constexpr int32_t kAccentRowCount = 8;
  static constexpr uint32_t kUpdateClass = 0x04000000u;
  static constexpr uint32_t kDefaultUpdatePriority = 0x047FFFFFu;
  // Data slots of the outline points.
  static constexpr int32_t kHeightSlot = 0;
  static constexpr int32_t kCornerSlot = 3;
  static constexpr float kMinPointHeight = 1.0f;
  static constexpr float kMaxPointHeight = 1200.0f;
  // Limits of the rows, also applied to loaded values.
  static constexpr float kMaxElevation = 3600.0f;
  static constexpr float kMinWidth = 1.0f;
  static constexpr float kMaxWidth = 120.0f;
  static constexpr float kMinCopingHeight = 0.5f;
  static constexpr float kMaxCopingSize = 8.0f;
  static constexpr float kMinCutDist = 48.0f;
  static constexpr float kMaxCutDist = 36000.0f;
  // Rows of the property list.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kWallGroupRow = 12;
  static constexpr int32_t kWallMaterialRow = 13;
  static constexpr int32_t kOptionsGroupRow = 23;
  static constexpr int32_t kClosedRow = 24;
  static constexpr int32_t kElevationRow = 25;
  static constexpr int32_t kWidthRow = 26;
  static constexpr int32_t kSwitchSidesRow = 27;
  static constexpr int32_t kSteppedRow = 28;
  static constexpr int32_t kAutoHeightRow = 29;
  static constexpr int32_t kEditPointsRow = 30;
  static constexpr int32_t kShapeOptionsRow = 31;
  static constexpr int32_t kPointTypeRow = 32;
  static constexpr int32_t kCornerTypeRow = 33;
  static constexpr int32_t kPointHeightRow = 34;
  static constexpr int32_t kCapGroupRow = 35;
  static constexpr int32_t kViewMaterialRow = 36;
  static constexpr int32_t kCopingMaterialRow = 38;
  static constexpr int32_t kPlanMaterialRow = 48;
  static constexpr int32_t kDividerRow = 60;
  static constexpr int32_t kCopingTypeRow = 61;
  static constexpr int32_t kCopingHeightRow = 62;
  static constexpr int32_t kCopingOverhangRow = 63;
  static constexpr int32_t kCutGroupRow = 79;
  static constexpr int32_t kCutTerrainRow = 80;
  static constexpr int32_t kReverseCutRow = 81;
  static constexpr int32_t kCutDistRow = 82;
  static constexpr int32_t kCutTaperRow = 83;
  static constexpr int32_t kEditCutEndsRow = 84;
  static constexpr int32_t kInfoGroupRow = 85;
  static constexpr int32_t kLengthRow = 86;

  explicit RetWall(const ObjectRef& handle);
  ~RetWall() override;

  // ---- Creation (retwall.cpp) -------------------------------------------------------------
  // A wall through `points` with the creation settings `values` (the type's template when
  // empty): every point takes the template's height and a mitred corner.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      bool closed, const std::vector<Prop>& values);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // Re-applies the materials to the built meshes by their role, without a rebuild.
  void ApplyMaterials();
  // Keeps the values within the rows' limits (loaded designs may hold anything).
  void ClampValues();

  // ---- Properties (retwallprops.cpp) ------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Drawing and the materials list (retwalldraw.cpp) ------------------------------------
  void Draw() override;
  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  // Only a wall standing on the ground keeps the grass from growing through it.
  void QueueGrassBlocker() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  Point3 GetPivot() override;
  // A library texture of this name (letter case aside) changed on disk: the looks that show
  // it take it again at its real-world size. False, and nothing changes, when none does.
  bool RefreshTexture(std::string_view textureName);
  void AddToMaterialList(MaterialList& list) override;
  // The face area that shows above the ground and the wall's foot.
  float ExposedFaceArea() const;

  // ---- Object (retwall.cpp) ---------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "RetWall"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void Update() override;
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &outline; }
  bool HasPointHeights() override { return true; }
  Box3 GetBox3() override { return bounds; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  bool HasElevation() override { return true; }
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void TransformShape(const Matrix& matrix) override;
  uint32_t GetUpdatePriority() override { return updatePriority; }
  void SetUpdatePriority(uint32_t priority) override { updatePriority = priority; }
  virtual float GetTopHeight() { return topHeight; }

  // ---- Geometry (retwallbuild.cpp) --------------------------------------------------------
  // Heights of the outline, the ground base and, when `full`, the wall's path, centre line
  // and corner kinds.
  void BuildPath(bool full);
  // The meshes from the path (one level run, or the runs of a stepped wall).
  void Build();
  void UpdateBounds();
  // The first curve of the outline is closed.
  bool IsClosed() const;

  // ---- Terrain cut (retwallcut.cpp) -------------------------------------------------------
  bool AffectsTerrain() override { return cutTerrain; }
  void ComputeCellRect() override;
  void PrepareGrading(const CellRect& work) override;
  void ApplyGrading(const CellRect& work) override;
  // The area the cut lowers, in cutPolygon; false (and no area) when none can be found.
  bool BuildCutOutline();
  // The direction of the cut line at the start (0) or end (1) of an open wall, and the end
  // point of the outline polyline there in `point` (may be null).
  Point3 GetCutRayDir(int end, Point3* point) const;
  // Turns the cut line at `end` to run along `direction` (plan).
  void SetCutAngle(int end, const Point3& direction, bool mark);
  // The steps of the terrain operations on a given grid: the cut's cells (none on flat
  // ground), its weights and mask, and the lowering itself.
  void ComputeCutCells(const TerrainGrid& grid, bool flatGround);
  void PrepareCut(const TerrainGrid& grid);
  void ApplyCut(TerrainGrid& grid);
  // The cut weights of the cells before smoothing (the grading uses them smoothed).
  std::vector<float> ComputeCutWeights(const CellRect& cells, float cellX, float cellZ) const;

  // --- Settings (saved) ---
  ObjectMaterial wallMaterial;
  Shape outline{0};
  float width = 12.0f;
  float elevation = 0.0f;
  uint32_t updatePriority = kDefaultUpdatePriority;
  ViewMaterial viewMaterial;
  bool cutTerrain = false;
  bool reverseCutDir = false;
  bool autoWallHeight = false;
  bool switchSides = false;
  bool stepped = false;
  int32_t curAccentRow = 0;
  std::array<AccentRow, kAccentRowCount> accentRows;
  int32_t copingType = 2;
  float copingHeight = 2.0f;
  float copingOverhang = 0.0f;
  float cutDist = 240.0f;
  float cutTaper = 50.0f;
  std::array<float, 2> cutAngles{0.0f, 0.0f};

  // --- Derived by the last build ---
  float groundBase = 0.0f;
  std::vector<Point3> midLine;
  std::vector<Point3> wallLine;
  std::vector<uint8_t> cornerKinds;
  std::vector<PolylineVertexInfo> vertexInfos;
  Box3 bounds;
  float topHeight = 0.0f;
  std::vector<std::vector<Point3>> footprint;
  // The footprint's outline in plan, while the plan look asks for a line.
  std::unique_ptr<WideLine> planOutline;
  std::vector<Point2> cutPolygon;
  std::vector<float> cutWeights;
  std::vector<uint8_t> cutMask;
  CellRect cutCells;

  Model& model() { return *model_; }

 private:
  void BuildRun(const std::vector<Point3>& path, const std::vector<uint8_t>& corners, bool closed,
                float base, MeshList& walls, MeshList& copings);
  void BuildSteppedRuns(float base, MeshList& walls, MeshList& copings);
  void FollowTerrain(float& base);
  void FinishModel(MeshList& walls, MeshList& copings);
  void BuildPlanOutline();
  void DrawPlanView();
  const ObjectMaterial& CopingMaterial() const;

  std::unique_ptr<Model> model_;
};

// The factory of RetWall, for the family's registration.
ControlCreator& GetCreatorRetWall();

}  // namespace caldrix
