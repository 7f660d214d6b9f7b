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
#include "mesh/mesh.h"
#include "mesh/plangeometry.h"
#include "models/accenthost.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "outline/shape.h"
#include "persist/objectref.h"
#include "scene/scenepool.h"
#include "watersurfaces/splashpoint.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/watersplash.h"

namespace caldrix {

class Bsp2D;
class ControlCreator;
class Model;
class PlanShapeRenderGeom;
class PoolMeasure;
class WideLine;

// A pool found overlapping this one at its last build: who it was, how far its own updates
// had got (its update frame), and whether it is built before this one (lies higher).
struct PoolOverlap {
  ObjectRef ref;
  int32_t stamp = 0;
  bool higher = false;
};

// An in-ground swimming pool drawn as a closed outline: a shell of walls, tile band, finish,
// floor and coping swept along the outline, a depth profile that shapes the floor, and a water
// surface. Each outline point carries in data slot 1 the edge kind of the edge that starts
// there (0 plain wall, 1 coping, 2..4 negative edges, 5 glass, 6 glass negative edge); the
// depth profile's points carry their depth below the top in data slot 0. Lengths are inches,
// heights absolute. The scene builds pools in a pass of their own after every other update
// (the pool-class update priority), higher pools first, so that a spa cuts the pool it stands
// in. UI thread only.
class Pool : public SurfaceAccentHost<Object>, public ScenePool {
 public:
  static constexpr int32_t TypeId = kPoolTypeId;
  static constexpr int32_t kVersion = 304;
  static constexpr uint32_t kUpdatePriority = 0x0A000000u;
  static constexpr uint32_t kRenderPriority = 0x09000000u;
  // Data slots: the depth of a depth-profile point, the edge kind of an outline edge.
  static constexpr int32_t kDepthSlot = 0;
  static constexpr int32_t kEdgeKindSlot = 1;
  static constexpr int32_t kEdgeKindCount = 7;
  // Edit modes set by the pool's page.
  static constexpr int32_t kEditOutline = 0;
  static constexpr int32_t kEditPoints = 1;
  static constexpr int32_t kEditCoping = 2;
  static constexpr int32_t kEditNegativeEdges = 3;
  static constexpr int32_t kEditDepths = 4;
  // Limits of the rows, also applied to loaded values.
  static constexpr float kMaxHeight = 600.0f;
  static constexpr float kMinWallWidth = 1.0f;
  static constexpr float kMaxWallWidth = 24.0f;
  static constexpr float kMaxCopingSize = 8.0f;
  static constexpr float kMaxTileSize = 12.0f;
  static constexpr float kMaxDepth = 600.0f;
  static constexpr int32_t kMaxWaterEffect = 5;
  static constexpr int32_t kMaxTiers = 10;
  // Tags in the type field of the built meshes' materials, by which later re-texturing finds
  // them.
  static constexpr int32_t kCopingTag = 1;
  static constexpr int32_t kRoughCopingTag = 47;
  static constexpr int32_t kTileTag = 3;
  static constexpr int32_t kFinishTag = 4;
  static constexpr int32_t kWaterTag = 5;
  static constexpr int32_t kFloorTag = 6;
  static constexpr int32_t kWallTag = 16;
  static constexpr int32_t kNegEdgeTag = 29;
  static constexpr int32_t kGlassTag = 50;
  static constexpr int32_t kTerrainTag = 52;
  // Property rows.
  static constexpr int32_t kTitleRow = 11;
  static constexpr int32_t kOptionsGroupRow = 12;
  static constexpr int32_t kHeightRow = 13;
  static constexpr int32_t kWallWidthRow = 14;
  static constexpr int32_t kWaterColorRow = 15;
  static constexpr int32_t kWaterEffectRow = 16;
  static constexpr int32_t kAddSteamRow = 17;
  static constexpr int32_t kEditPointsRow = 18;
  static constexpr int32_t kShapeOptionsRow = 19;
  static constexpr int32_t kPointTypeRow = 20;
  static constexpr int32_t kOverlapTileRow = 21;
  static constexpr int32_t kOverlapFinishRow = 22;
  static constexpr int32_t kFinishGroupRow = 23;
  static constexpr int32_t kFinishBase = 24;
  static constexpr int32_t kWallGroupRow = 48;
  static constexpr int32_t kWallMaterialBase = 49;
  static constexpr int32_t kCopingGroupRow = 59;
  static constexpr int32_t kCopingBase = 60;
  static constexpr int32_t kCopingDividerRow = 84;
  static constexpr int32_t kCopingTypeRow = 85;
  static constexpr int32_t kCopingHeightRow = 86;
  static constexpr int32_t kCopingOverhangRow = 87;
  static constexpr int32_t kEditCopingRow = 88;
  static constexpr int32_t kEditNegEdgesRow = 89;
  static constexpr int32_t kNegEdgeUseWallRow = 90;
  static constexpr int32_t kNegEdgeEntireRow = 91;
  static constexpr int32_t kNegEdgeBase = 92;
  static constexpr int32_t kNegEdgeWaterRow = 103;
  static constexpr int32_t kGlassHeightRow = 104;
  static constexpr int32_t kGlassThicknessRow = 105;
  static constexpr int32_t kNumTiersRow = 106;
  static constexpr int32_t kNegEdgeGroupRow = 107;
  static constexpr int32_t kTileGroupRow = 108;
  static constexpr int32_t kAddTileRow = 109;
  static constexpr int32_t kTileBase = 110;
  static constexpr int32_t kTileDividerRow = 120;
  static constexpr int32_t kSingleTileRow = 121;
  static constexpr int32_t kTileSizeRow = 122;
  static constexpr int32_t kDepthGroupRow = 123;
  static constexpr int32_t kEditDepthsRow = 124;
  static constexpr int32_t kDepthRow = 125;
  static constexpr int32_t kDepthPointTypeRow = 126;
  static constexpr int32_t kInfoGroupRow = 127;
  static constexpr int32_t kWaterAreaRow = 128;
  static constexpr int32_t kPerimeterRow = 129;
  static constexpr int32_t kVolumeRow = 130;
  static constexpr int32_t kFinishAreaRow = 131;
  static constexpr int32_t kCopingAreaRow = 132;
  static constexpr int32_t kTileAreaRow = 133;
  static constexpr int32_t kCalculateRow = 134;

  explicit Pool(const ObjectRef& handle);
  ~Pool() override;

  // ---- Creation (pool.cpp) ----------------------------------------------------------------
  // A pool over the closed outline through `points` with the creation settings `values` (the
  // type's template when empty): coping on every edge, the depth profile a straight line
  // across the bounds at the template's depth.
  void InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                      const std::vector<Prop>& values);
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // The depth profile becomes one straight line of two points across `box` at `depth`.
  void ResetDepthShape(float depth);
  // Keeps the values within the rows' limits (loaded designs may hold anything).
  void ClampValues();

  // ---- Properties (poolprops.cpp) ---------------------------------------------------------
  static void BuildPropTemplate();
  void GetProps(std::vector<Prop>& props) override;
  void AppendNegEdgeRows(std::vector<Prop>& props);
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  // Copies a creation settings list into the pool; rows that are missing give 0 (white for
  // the water colour).
  void ApplyPropValues(const std::vector<Prop>& values);
  // Copies the materials into the built meshes by their tags, without a rebuild.
  void ApplyMaterials();

  // ---- Update and build (poolbuild.cpp) ---------------------------------------------------
  void Update() override;
  // The level the pool stands on: the surface of a decking that holds its whole outline, else
  // the highest terrain height under its outline; `lowest` gets the lowest terrain height.
  float FindBaseLevel(float& lowest, ObjectRef& host);
  // Whether seamless coping lies flush with the host decking: the pool is not raised and its
  // walls wear the decking's top material.
  bool CopingFlush();
  // The pool pass: with every pool of the design in build order.
  void Build(const std::vector<Object*>& sorted);
  void BuildShell(const std::vector<const Bsp2D*>& context);
  void BuildWater(const std::vector<const Bsp2D*>& context);
  // The walls of `higher` standing inside `lower` take the lower pool's tile band and finish.
  static void ApplyOverlapMaterials(Pool& higher, Pool& lower);

  // ---- Measurement (poolmeasure.cpp) -----------------------------------------------------
  // Measures the pool anew with the seats and stairs of the design (the wait cursor shows
  // meanwhile); the page reads `measure`.
  void Calculate();
  // Forgets the measurement and its highlight.
  void DropMeasure();
  void AddToMaterialList(MaterialList& list) override;
  void SetSelected(bool selected) override;

  // ---- Drawing (pooldraw.cpp) -------------------------------------------------------------
  void Draw() override;
  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  void QueueGrassBlocker() override;
  // Snow lies neither in the shell nor on the water.
  void QueueSnowBlocker() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  bool RefreshTexture(std::string_view textureName);

  // ---- Object (pool.cpp) ------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Pool"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  // Every frame: the water surfaces move their waves and ripples.
  void PostUpdate() override;
  bool UsesFrameHooks() override { return true; }
  void Pick(PickRecord& pick) override;
  // Accents lie on the inside finish (kind 6).
  bool GetAccentSurface(AccentSurfaceInfo& info) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  WaterList* GetWaterList() override { return &waters; }
  bool HasWaterReflection() override { return waters.AnyActive(); }
  void DrawReflectionMasks() override { waters.DrawReflectionMasks(); }
  int32_t GetSurfaceDepth() override { return 2; }
  int32_t GetObjectCount() override { return 1; }
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }
  uint32_t GetRenderPriority() override { return kRenderPriority; }
  Shape* GetShape() override { return editMode == kEditDepths ? &depthShape : &outline; }
  // Sub-object ids name their shape: the depth profile's carry shape index 1.
  Shape* GetShapeOf(int32_t id) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  Box3 GetBox3() override { return box; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  bool HasElevation() override { return editMode == kEditOutline; }
  Point3 GetPivot() override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  void TransformShape(const Matrix& matrix) override;
  void StepSubObjectData(int32_t id, int32_t dataSlot) override;
  // Steps the data value `slot` of outline point `id`: 0/1 while coping edges are edited, else
  // 1..6 round.
  void StepShapePointValue(int32_t slot, int32_t id);
  float GetTopHeight() const { return box.maxY; }

  // ---- ScenePool --------------------------------------------------------------------------
  // The distance along the pick's ray at which it reaches the pool's top (a little above the
  // water plane); 9999999 when it misses.
  float RayPickTop(const PickRecord& pick) override;
  float OutlineLength() override { return perimeter; }
  void LinkPools(const std::vector<Object*>& sorted) override { Build(sorted); }
  void RefreshLinkedWater() override;

  // --- Settings (saved) ---
  ViewMaterial finish;
  ViewMaterial coping;
  ObjectMaterial wallMaterial;
  ObjectMaterial negEdgeMaterial;
  ObjectMaterial tileMaterial;
  Shape outline{0};
  Shape depthShape{1};
  float height = 0.0f;
  float wallWidth = 9.0f;
  int32_t copingType = 2;
  float copingHeight = 2.0f;
  float copingOverhang = 0.0f;
  int32_t negEdgeWater = 2;
  bool addTile = true;
  float tileSize = 6.0f;
  uint32_t waterColor = 0xFFFFFFFFu;
  bool negEdgeUseWall = true;
  bool negEdgeEntireSurf = true;
  bool singleTile = true;
  int32_t waterEffect = 2;
  bool addSteam = false;
  float glassHeight = 36.0f;
  float glassThickness = 3.0f;
  int32_t numTiers = 1;
  bool useOverlapTile = true;
  bool useOverlapFinish = true;
  int32_t editMode = kEditOutline;

  // --- Derived by the last update and build ---
  Box3 box;
  float topY = 0.0f;
  float floorBottomY = 0.0f;
  float outerBottomY = 0.0f;
  float perimeter = 0.0f;
  float waterY = 0.0f;
  ObjectRef hostRef;
  std::vector<std::vector<Point3>> outlinePaths;
  std::vector<std::vector<Point3>> offsetPaths;
  std::vector<std::vector<Point3>> finishLinePaths;
  std::vector<std::vector<Point3>> copingLinePaths;
  bool finishLineClosed = false;
  bool copingLineClosed = false;
  std::unique_ptr<Bsp2D> innerRegion;
  std::unique_ptr<Bsp2D> copingRegion;
  std::unique_ptr<Bsp2D> outerRegion;
  MeshList terrainMeshes;
  MeshList waterMeshes;
  std::vector<Mesh*> glassMeshes;  // not owned: meshes of the model
  std::vector<PoolOverlap> overlaps;
  // The floor as one plan shape, while the finish has a plan look of its own.
  PlanShapeGeometry floorPlanGeom;
  std::unique_ptr<WideLine> finishLine;
  std::unique_ptr<WideLine> copingLine;
  WaterList waters;
  // Where the water running over the negative edges lands on water, and the splashes (spray
  // and ripples) made there at each rebuild.
  SplashPointList splashPoints;
  WaterSplashList splashes;
  // The last measurement while it holds (see Calculate).
  std::unique_ptr<PoolMeasure> measure;

  Model& model() { return *model_; }

 private:
  void SplashOntoNewWater();
  void DrawPlanView();
  void DrawModel();
  void DrawEditMarks();
  void BuildPlanLines(const std::vector<const Bsp2D*>& context);
  void BuildRegions();
  void BuildFloorPlan(const MeshList& meshes);
  bool DrawFloorPlan();
  bool RayMeetsBox(const PickRecord& pick);
  // The material a mesh of this tag wears now; null for tags the pool does not colour.
  const ObjectMaterial* MaterialForTag(int32_t tag) const;

  std::unique_ptr<Model> model_;
  std::shared_ptr<const PlanShapeRenderGeom> floorPlanRender_;
  // The surface as accents see it, made on the first request after each rebuild.
};

// The factory of Pool, for the family's registration.
ControlCreator& GetCreatorPool();

}  // namespace caldrix
