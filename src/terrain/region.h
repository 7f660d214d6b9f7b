#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point2.h"
#include "materials/viewmaterial.h"
#include "mesh/plangeometry.h"
#include "objects/object.h"
#include "outline/shape.h"
#include "platform/gpu.h"

namespace caldrix {

class ControlCreator;
class PlanShapeRenderGeom;
class Terrain;
class SceneObjectList;
class TerrainGrid;
class WideLine;

// A ground area: a closed outline (holes allowed) painted with a material, which may raise or
// lower the terrain inside it (a tapered profile, or a flat plateau at a taper of 100), with
// an optional border strip along chosen edges and an optional 3D-grass setting. UI thread
// only.
class Region : public Object {
 public:
  static constexpr int32_t TypeId = kRegionTypeId;
  static constexpr int32_t kVersion = 305;
  static constexpr uint32_t kUpdateClass = 0x04000000;
  static constexpr uint32_t kRenderClass = 0x02000000;
  static constexpr uint32_t kDefaultUpdatePriority = 0x047FFFFF;
  static constexpr uint32_t kDefaultRenderPriority = 0x027FFFFF;
  // Property ids of the region's own rows.
  static constexpr int32_t kAreaMaterialProp = 13;
  static constexpr int32_t kTopologyHeightProp = 38;
  static constexpr int32_t kTopologyTaperProp = 39;
  static constexpr int32_t kEdgeStyleProp = 40;
  static constexpr int32_t kEditPointsProp = 41;
  static constexpr int32_t kPointTypeProp = 43;
  static constexpr int32_t kCornerStyleProp = 44;
  static constexpr int32_t kAddBorderProp = 46;
  static constexpr int32_t kBorderMaterialProp = 47;
  static constexpr int32_t kBorderInsetProp = 72;
  static constexpr int32_t kBorderWidthProp = 73;
  static constexpr int32_t kEditBorderProp = 74;
  static constexpr int32_t kAddGrassProp = 76;
  static constexpr int32_t kGrassWidthProp = 77;
  static constexpr int32_t kGrassHeightProp = 78;
  // Edit modes (editMode): none, point editing of the outline (only while the design is in
  // point-edit mode) and border editing with the border tool; kinds may add their own.
  static constexpr int32_t kEditNone = 0;
  static constexpr int32_t kEditPoints = 1;
  static constexpr int32_t kEditBorder = 2;
  // Data slots of the outline's points: the border flag of the edge starting at the point and
  // the point's border corner style.
  static constexpr int kBorderSlot = 0;
  static constexpr int kCornerSlot = 1;
  // A taper of this much (percent) makes the raised or lowered ground a flat plateau.
  static constexpr float kPlateauTaper = 100.0f;

  explicit Region(const ObjectRef& handle);
  ~Region() override;

  // ---- Properties -----------------------------------------------------------------------
  // The kind's settings list: the creation tool's defaults, registered as the design's
  // default properties of regions. Built once.
  static void BuildPropTemplate();
  // The object's rows, closed by the area and perimeter.
  void GetProps(std::vector<Prop>& props) override;
  // The region's rows without the closing information group (kinds append their own rows
  // before it).
  void GetRegionRows(std::vector<Prop>& props);
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;

  // ---- Creation -------------------------------------------------------------------------
  // The new region of a creation tool: a closed outline through `points`, the tool's settings
  // `values`, the priorities that put it above every region of `objects` (when given), every
  // edge with a border.
  void InitFromOutline(const std::vector<Point3>& points, const std::vector<int32_t>& pointTypes,
                       const std::vector<Prop>& values, const SceneObjectList* objects);
  void AssignPriorities(const SceneObjectList& objects);

  // ---- Outline --------------------------------------------------------------------------
  const Polyline& GetOutline() const { return shape.outline; }
  // The outline's points in the ground plane (x, z).
  std::vector<Point2> OutlinePointsXZ() const;
  // The outline box grown by two terrain cells across and one inch up and down.
  void UpdateBounds();
  // Whether the outline can shape the ground: at least 3 points, not crossing itself.
  bool HasValidOutline() const;
  // The plan fill of the area (flat triangles with the area's texture mapping).
  void BuildPlanFill();
  // The mask resolution of the edge style: 128 smooth, 1024 sharp, 256 otherwise.
  int32_t MaskResolution() const;

  // ---- Ground modifier ------------------------------------------------------------------
  // The lot or the resolution changed: the cached grids in the old cells are dropped.
  void OnNotify(uint32_t code) override;
  bool AffectsTerrain() override;
  void ComputeCellRect() override;
  void PrepareGrading(const CellRect& work) override;
  void ApplyGrading(const CellRect& work) override;
  void ClearTopology();
  // The taper factors over topologyCells: 0 at the outline rising to 1 at the deepest cell,
  // steeper with a smaller taper, smoothed.
  void BuildTaperGrid(const TerrainGrid& grid);

  // ---- Object ---------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Region"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void Update() override;
  uint32_t GetUpdatePriority() override { return updatePriority; }
  uint32_t GetRenderPriority() override { return renderPriority; }
  void SetUpdatePriority(uint32_t priority) override { updatePriority = priority; }
  void SetRenderPriority(uint32_t priority) override { renderPriority = priority; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 1; }
  Box3 GetBox3() override { return bounds; }
  Matrix GetXform() override { return Matrix::Identity; }
  Shape* GetShape() override { return &shape; }
  void TakeShape(const Shape& source, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;

  // ---- Drawing and picking (regiondraw.cpp) -----------------------------------------------
  // Plan passes: the area's fill; 3D passes: the area painted over the ground's tiles through
  // one coverage mask per tile the outline touches.
  void Draw() override;
  // Ground picks (filter 0x10000) reach the area.
  bool AcceptsPick(PickRecord& pick) override;
  // A ground hit inside the closed outline selects the area.
  void Pick(PickRecord& pick) override;

  // The coverage of one terrain tile: its mask (none: the tile is wholly inside) and the rows
  // mapping world (x, y, z, 1) to the mask's u and v.
  struct TileMask {
    int32_t tileX = 0;
    int32_t tileZ = 0;
    float maskRows[8] = {};
    std::shared_ptr<const platform::gpu::View> mask;
  };
  // The masks of the tiles the outline touches, rebuilt for `terrain`'s tiles; the GPU
  // textures only with a render device.
  void BuildTileMasks(const Terrain& terrain);
  const std::vector<TileMask>& TileMasks() const { return tileMasks_; }

  // ---- Border (regionborder.cpp) ------------------------------------------------------------
  // One terrain tile's border pieces and the block size they were draped with.
  struct PieceList {
    MeshList meshes;
    int32_t stamp = 0;
  };
  // Builds the border strip along the edges whose border flag is set, clipped by the outline,
  // cut per terrain tile and draped on the ground. Without `force` an existing border is only
  // laid on the ground again when the terrain would drape it with the same block sizes.
  void BuildBorder(bool force);
  // Lays every piece on the ground as it is now; false (nothing changed) when the terrain
  // would choose another block size for any tile's pieces, so the border must be rebuilt.
  bool RedrapeBorder();
  void FreeBorder();
  // Lists the border's surface under its texture and the rest of the area under the area's.
  void AddToMaterialList(MaterialList& list) override;
  // The tiles {x0, z0, x1, z1} (ends exclusive) the border pieces are split over, row order.
  const CellRect& BorderTiles() const { return borderTiles_; }
  // The terrain and its revision the border was last built or laid on.
  const Terrain* BorderTerrain() const { return borderTerrain_; }
  int32_t BorderRevision() const { return borderRevision_; }

  Shape shape{0};
  ViewMaterial areaMaterial;
  ViewMaterial borderMaterial;
  uint32_t updatePriority = kDefaultUpdatePriority;
  uint32_t renderPriority = kDefaultRenderPriority;
  int32_t editMode = 0;
  int32_t edgeStyle = 1;
  Box3 bounds;
  Box3 lastBounds;
  // The terrain cells the topology covers, its taper factors (one per vertex of the cells)
  // and its plateau mask.
  CellRect topologyCells;
  std::vector<float> taperGrid;
  std::vector<uint8_t> plateauMask;
  float topologyHeight = 0.0f;
  float topologyTaper = 0.0f;
  bool outlineInvalid = false;
  Matrix textureMapping = Matrix::Identity;
  bool addBorder = true;
  float borderWidth = 10.0f;
  float borderInset = 0.0f;
  bool addGrass = false;
  int32_t grassWidth = 1;
  int32_t grassHeight = 2;
  PlanShapeGeometry planFill;
  // The border strip's outline per curve, its pieces per tile of BorderTiles() and its plan
  // fill (flat, with the strip's own texture coordinates).
  std::vector<std::vector<Point3>> borderOutlines;
  std::vector<PieceList> borderPieces;
  PlanShapeGeometry borderPlanGeom;
  // The border strip's outlines as a plan line, drawn in the border's plan line style while
  // the border has a look of its own in the plan.
  std::unique_ptr<WideLine> borderWideLine;

 protected:
  // The area's opacity, 0..1, in the plan or over the ground in the 3D views: from the plan
  // transparency or from the 3D look's.
  virtual float AreaOpacity(bool plan) const;
  // Rebuilds the plan fill from the outline and drops the ground masks (an update's work),
  // for kinds that follow live changes.
  void RebuildFill();
  // The area's plan fill and its look over the ground's tiles; kinds that lay their own
  // surface (paths along a direction curve) draw that instead.
  virtual void DrawPlan();
  // The border band's plan fill, over the area's fill, when the region has a border.
  void DrawPlanBorder();
  // The outline's and the border's plan lines, each while its look has a plan look of its own.
  void DrawPlanOutlines();
  virtual void DrawArea(Terrain& terrain);
  void DrawBorder(Terrain& terrain);

 private:
  // Applies a creation tool's settings (or a converted outline's) to the region's values.
  void ApplyValues(const std::vector<Prop>& values);
  void SetAllPointData(float value);

  // The outline over the area while it is selected, highlighted or changed: with its edit
  // points, gray while the border is edited, red when it crosses itself.
  void DrawEditOverlay();
  // Cuts the strip meshes into the tiles under the region and drapes each tile's share.
  void SplitBorderIntoTiles(MeshList& meshes, const Terrain& terrain);

  // The outline was refused as a ground modifier since it last changed (logged once).
  bool refusalLogged_ = false;
  std::shared_ptr<const PlanShapeRenderGeom> planFillGeom_;
  // The outline and its holes as a plan line, drawn in the area's plan line style while the
  // area has a look of its own in the plan; made at the first plan draw after a change.
  std::unique_ptr<WideLine> areaWideLine_;
  std::vector<TileMask> tileMasks_;
  // The tile size the masks were made for; 0: to be rebuilt.
  float maskTileSizeX_ = 0.0f;
  float maskTileSizeZ_ = 0.0f;
  CellRect borderTiles_;
  std::shared_ptr<const PlanShapeRenderGeom> borderPlanRender_;
  // The terrain and its revision the border was last draped on.
  const Terrain* borderTerrain_ = nullptr;
  int32_t borderRevision_ = -1;
};

// The factory of Region, for the terrain library's registration.
ControlCreator& GetCreatorRegion();

}  // namespace caldrix
