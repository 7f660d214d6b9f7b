#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "mesh/mesh.h"
#include "objects/object.h"
#include "objects/resref.h"
#include "platform/gpu.h"
#include "scene/sceneterrain.h"
#include "terrain/terraingrid.h"
#include "terrain/terraintiles.h"

namespace caldrix {

class Bsp2D;
class ControlCreator;
class Frustum;
class PlanShapeRenderGeom;
class RenderPass;
class SkirtRenderGeom;
class Settings;
class Texture;
class TileRegionShader;
class TileRenderGeom;
struct TileDrawGeom;
struct TileRegionLayer;

// The material a new terrain, and a loaded one without its own, is covered with: the lawn of
// the program's ground library.
inline constexpr const char* kDefaultTerrainTexture = "data\\terrain\\grass_lawn.dds";

// The ground of the design: one per design, first in the update order. The heights are never
// saved: every open, new design or change of the lot or the resolution rebuilds the grid flat
// (Rebuild), which makes the terrain dirty, and the next update pass asks every object that
// changes the ground to write its shape into it again (UpdateRegion). UI thread only; the
// grid's queries may run on workers while nothing rebuilds or updates it.
class Terrain : public Object, public SceneTerrain {
 public:
  static constexpr int32_t TypeId = kTerrainTypeId;
  static constexpr uint32_t kPriority = 0x1000000;
  static constexpr uint32_t kViewMask = 0x23F;
  // The dirty bit the update sets on every modifier it pulls in.
  static constexpr uint32_t kDirtyGround = 0x10000;
  // Update priorities above this end the scan for modifiers.
  static constexpr uint32_t kLastModifierPriority = 0x7FFFFFF;
  // The scene notification that follows every rebuild of the grid for the lot (new lot size,
  // resolution or photo frame): what an object kept in grid cells no longer fits the ground.
  static constexpr uint32_t kNotifyLotChanged = 9;

  explicit Terrain(const ObjectRef& handle);
  ~Terrain() override;

  // ---- The grid -----------------------------------------------------------------------
  // Rebuilds the grid flat for a lot of width × depth inches at the design's resolution
  // setting, and the printable part of the lot from its page settings; the terrain becomes
  // dirty. Callers rebuild the scene's spatial grid afterwards. False when the grid cannot be
  // allocated: the old one stays.
  bool Rebuild(float width, float depth, const Settings& settings);
  // The material texture (counted; null allowed); the terrain becomes dirty.
  void SetTexture(Texture* texture);
  Texture* GetTexture() const { return materialTexture_.get(); }
  // World (x, 0, z) to the ground material's texture coordinates (first two columns).
  const Matrix& GroundTextureMapping() const { return fineMapping_; }
  // The terrain rebuilt last: the design's ground, which its modifiers read and write while
  // the terrain updates them (null before any rebuild and after that terrain is gone).
  static Terrain* Current();
  const TerrainGrid& Grid() const { return grid_; }
  TerrainGrid& Grid() { return grid_; }
  int32_t Revision() const { return revision_; }
  // Left, top, right, bottom in world units; empty until the first rebuild.
  const Box2& PrintableRect() const { return printableRect_; }
  // True while the resolution setting asks for flat ground: modifiers are then left out.
  bool IsFlatGround() const { return resIndex_ == 1; }

  // The rectangle of `objects`' update order (ground x, z) is rebuilt from the modifiers that
  // reach it, growing until no further modifier reaches it; the rectangle stays grown.
  void UpdateRegion(const std::vector<Object*>& order, Box2& rect);
  void PickInRect(PickRecord& pick, const Box2& rect);
  // The ground under `pick`'s ray within the plan extent of `box`, as a ground object's own
  // test of it (filter mask `flags`): the caller's callbacks neither see nor take the
  // ground's hit. The returned record's `hit` says whether the ray met the ground there.
  PickRecord PickOwnGround(const PickRecord& pick, int32_t flags, const Box3& box);

  // ---- Tiles and drawing ------------------------------------------------------------------
  // Rebuilds every tile the cells reach (with a tile of margin): row after row, the tiles of
  // a row built as arrays on worker tasks, then handed to the GPU here. `flat`: the whole
  // ground is flat, every tile level 4 on the shared streams.
  void BuildTiles(const CellRect& cells, bool flat);
  // Each tile's draw level for a pass seeing `frustum` (hidden outside it) and its variant:
  // the stitch flags from the neighbours drawn at other levels.
  void UpdateTileLevels(const Frustum& frustum);
  // Plan passes: the frame around the lot and its drop shadow; other passes: the visible
  // tiles on the tile programs and the skirt, unless the ground is not shown in 3D.
  void Draw() override;
  // Whether the 3D views draw the ground, and the layers of ground areas on it: a photo
  // design's photograph shows its own.
  void SetShownIn3D(bool shown) { shownIn3D_ = shown; }
  bool ShownIn3D() const { return shownIn3D_; }
  const std::vector<TerrainTile>& Tiles() const { return tiles_; }
  // The geometry and placement tile `index` is drawn with in the current pass; false while it
  // is hidden or has nothing to draw, and in 3D passes while the ground is not shown in 3D.
  bool TileGeomInPass(int32_t index, TileDrawGeom& geom, float placement[3]) const;
  // Queues `layer` on `shader` over each tile of columns x0..x1 and rows z0..z1 (inclusive,
  // limited to the grid) that the current pass shows.
  void QueueLayerOnTiles(TileRegionShader& shader, const TileRegionLayer& layer, int32_t x0,
                         int32_t z0, int32_t x1, int32_t z1) const;
  // Sets tile `index`'s draw level (0..4, kTileHidden) outside a render pass, as an export of
  // the tiles as drawn needs; nothing for an index outside the tiles.
  void SetTileDrawLevel(int32_t index, int32_t level);
  // The index list of variant level × 16 + stitch flags (empty before the first rebuild).
  const std::vector<uint32_t>& VariantList(int32_t variant) const;

  // ---- Draping (terraindrape.cpp) -----------------------------------------------------
  // Lays the meshes (built in the ground plane, world units) onto the ground: each is cut into
  // blocks of step × step cells and every vertex lifted. `addToGround` false puts every vertex
  // on the ground; true adds the ground height to its own y (nearly horizontal faces then take
  // the ground's normal, steeper ones keep theirs). On success the list holds the draped meshes
  // (a mesh wholly off the grid leaves none) and the step is returned; 0 (list unchanged) for
  // an empty list or meshes without extent on the grid. Only reads the terrain.
  int32_t DrapeMeshes(MeshList& meshes, bool addToGround) const;
  // The block size for the meshes: 1..8 cells by the roughness of the ground under their
  // union (widened by four cells, clamped), never more than that rectangle; a graded cell under
  // them forces 1. 0 without extent on the grid. `rect` (may be null) receives the rectangle.
  int32_t ChooseDrapeStep(const MeshList& meshes, CellRect* rect) const;
  // Appends the draped copy of `source` with its material (nothing when no triangle is left).
  void DrapeMesh(MeshList& out, const Mesh& source, const CellRect& rect, int32_t step,
                 bool addToGround) const;
  // Replaces the polygons (world units) by their parts cut into the blocks of `rect` and lifted;
  // parts beyond the grid's last cells are dropped. At step 1 the parts over a graded cell are
  // also split along its surface polygons, so none spans a step of the ground.
  void DrapePolygons(std::vector<std::vector<MeshVertex>>& polygons, const CellRect& rect,
                     int32_t step, bool addToGround) const;

  // ---- Surface export (terrainsurface.cpp) ----------------------------------------------
  // Appends the ground inside `box` (x, z; widened by four cells) that lies inside every
  // outline (trees that keep their inside), cell by cell in world units: a plain cell's quad,
  // or a graded cell's surface and wall polygons. Nothing for an empty list of outlines.
  void CollectSurfacePolygons(const Box3& box, const std::vector<const Bsp2D*>& outlines,
                              std::vector<std::vector<Point3>>& out) const;
  // Appends one welded mesh of `material` covering the ground inside all the outlines, lifted
  // by `yOffset`, normals up, u and v from the points by `uvMatrix` (row vectors); nothing when
  // the outlines have no extent, nothing is inside them, or the highest point is below `minTop`.
  void BuildGroundPatchMesh(MeshList& out, const std::vector<const Bsp2D*>& outlines,
                            MaterialRef material, const Matrix& uvMatrix, float yOffset,
                            float minTop) const;
  // Appends the polygons of tile (tx, tz) as drawn at its draw level: at level 0 a tile with
  // pieces gives every cell's quad or surface pieces (walls to `walls`); otherwise the
  // triangles of its variant, the stitching taken from the neighbours' draw levels (beyond the
  // grid: the tile's own), or a single quad for a flat tile at level 4 without stitching.
  void CollectTilePolygons(const TerrainTile& tile, int32_t tx, int32_t tz,
                           std::vector<std::vector<Point3>>& surfaces,
                           std::vector<std::vector<Point3>>& walls) const;

  // ---- Object -------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "Terrain"; }
  // The base keys, then "Texture" (the material's path); nothing of the grid. Loading lays the
  // grid out flat for the lot of the program's settings (DrawingSize at the print scale).
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  // The terrain is brought up to date by UpdateRegion, never by the update pass.
  void Update() override {}
  uint32_t GetUpdatePriority() override { return kPriority; }
  uint32_t GetRenderPriority() override { return kPriority; }
  // The terrain can never become selected; a selected flag is only cleared.
  void SetSelected(bool selected) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 0; }
  bool IsTerrain() override { return true; }
  Box3 GetBox3() override { return grid_.Bounds(); }
  Matrix GetXform() override { return Matrix::Identity; }

  // ---- SceneTerrain -------------------------------------------------------------------
  int32_t TileCountX() const override { return grid_.TilesX(); }
  int32_t TileCountZ() const override { return grid_.TilesZ(); }
  float TileSizeX() const override { return grid_.TileSizeX(); }
  float TileSizeZ() const override { return grid_.TileSizeZ(); }
  bool TileHeightRange(int32_t x, int32_t z, float& minY, float& maxY) const override;
  uint32_t ChangeCounter() const override { return static_cast<uint32_t>(revision_); }
  void PickGroundPlane(PickRecord& pick) override;
  void PickTile(PickRecord& pick, int32_t x, int32_t z) override;
  void UpdateRegion(SceneObjectList& objects, Box2& rect) override;

 private:
  bool shownIn3D_ = true;
  // Grows `rect` by every modifier that reaches it until it stops growing; the modifiers
  // taken are made dirty and recompute their cells.
  void GrowToModifiers(const std::vector<Object*>& order, Box2& rect);
  // Resets the work rectangle and lets the dirty modifiers grade it, in update order, each
  // run of one kind prepared before its first member is applied.
  void ApplyModifiers(const std::vector<Object*>& order, const CellRect& work);

  // The GPU geometry of the 80 variants, made on first use with a device (level 0 with the
  // shared position and flat height streams).
  bool MakeVariantGeoms();
  // Hands the textures, mappings and tile count to the tile programs (current terrain only).
  void PublishDrawInputs();
  void DrawPlan(RenderPass& pass);
  // The skirt along the lot's edge, when `work` reaches within two cells of it.
  void BuildSkirt(const CellRect& work);
  // Makes the views of the material and detail textures and hands them to the tile and sky
  // programs when they are new.
  void ReadyDrawTextures();
  void DrawTiles(RenderPass& pass);
  void DrawLotOutline();
  // The quad of cell (col, row) from its four grid vertices, in world units.
  void AppendCellQuad(int32_t col, int32_t row, std::vector<std::vector<Point3>>& out) const;

  TerrainGrid grid_;
  ResRef<Texture> materialTexture_;
  ResRef<Texture> nearDetailTexture_;
  ResRef<Texture> farDetailTexture_;
  Matrix coarseMapping_ = Matrix::Identity;
  Matrix fineMapping_ = Matrix::Identity;
  std::vector<std::vector<uint32_t>> variantLists_;
  std::vector<std::shared_ptr<const TileRenderGeom>> variantGeoms_;
  std::vector<TerrainTile> tiles_;
  std::vector<uint8_t> drawLevels_;
  std::shared_ptr<const PlanShapeRenderGeom> outsideMask_;
  std::shared_ptr<const PlanShapeRenderGeom> dropShadow_;
  float dropShadowWidth_ = 0.0f;
  std::shared_ptr<const SkirtRenderGeom> skirt_;
  Box2 printableRect_;
  int32_t resIndex_ = 0;
  int32_t revision_ = 0;
};

// The largest distance of a vertex of `rect` from the plane through its four corner vertices
// (world units); 9999999 when any cell of it is graded; 0 for an empty rectangle.
float MeasureTerrainRoughness(const TerrainGrid& grid, const CellRect& rect);

// A terrain modifier's cells: those of the current terrain under the plan of `bounds` (with
// the grid's margin). `cells` is left as it is without a terrain, on flat ground or for an
// empty box, so a modifier there grades nothing.
void SetModifierCells(const Box3& bounds, CellRect& cells);

// The factory of Terrain, for the terrain library's registration.
ControlCreator& GetCreatorTerrain();

}  // namespace caldrix
