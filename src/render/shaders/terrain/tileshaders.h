#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu.h"
#include "render/device/geom.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

class RenderPass;

// Table entries of the ground's tile family.
inline constexpr int kShaderTileBase = 119;
inline constexpr int kShaderTileRegion = 120;
inline constexpr int kShaderTileBorder = 121;
inline constexpr int kShaderTileFirstChild = 119;
inline constexpr int kShaderTileLastChild = 122;
// The lit-volume family: the global illumination's voxelisation of the ground.
inline constexpr int kShaderTileGIBase = 123;
inline constexpr int kShaderTileGIRegion = 124;

// What one tile is drawn with: the shared grid positions (stream 0, `positions->vertexBuffer`),
// the tile's heights and packed normals (stream 1, `heights->secondVertexBuffer`) and the
// index list of its level and stitching (`indices->indexBuffer`). Several tiles share the
// same geometries; each holder keeps its geometry alive.
struct TileDrawGeom {
  std::shared_ptr<const TileRenderGeom> positions;
  std::shared_ptr<const TileRenderGeom> heights;
  std::shared_ptr<const TileRenderGeom> indices;
  int vertexCount = 0;
  int indexCount = 0;
};

// What the ground's tile programs read of the terrain each frame; the terrain keeps it up to
// date while it exists and clears it when it goes.
struct TerrainDrawInputs {
  int tileCount = 0;  // tiles across × tiles down
  TextureRef material;
  TextureRef nearDetail;
  TextureRef farDetail;
  // The first two columns of the coarse and the fine texture mapping (u row, then v row).
  float coarseMapping[8] = {1, 0, 0, 0, 0, 1, 0, 0};
  float fineMapping[8] = {1, 0, 0, 0, 0, 1, 0, 0};
};
TerrainDrawInputs& GetTerrainDrawInputs();

// An item of a tile cell's chain.
class TileItem : public ShaderItem {
 public:
  TileItem* nextInCell = nullptr;
  bool firstInCell = false;
};

// One tile's base: its geometry and its placement (origin x, height offset, origin z, 0).
class TileBaseItem : public TileItem {
 public:
  void Reset() override;
  TileDrawGeom geom;
  float placement[4] = {};
};

// A child of a tile parent: the parent binds its state whenever the kind of item changes and
// has it draw each of its items.
class TileChildShader : public ChildShader {
 public:
  TileChildShader(int index, std::string sourceFile);
  void Draw() override {}
  int GetKind() const override { return index_; }
  virtual void BindState() = 0;
  virtual void DrawItem(TileItem& item) = 0;

 private:
  int index_;
};

// The ground's parent (entry 2): one chain of items per tile, drawn cell after cell so that a
// tile's base comes first and what lies on it is layered over it in queue order.
class TileParentShader : public ParentShader {
 public:
  TileParentShader(int index, std::string construction, std::string name, int firstChild,
                   int lastChild);

  void BeginFrame() override;
  void EndFrame() override;
  void Draw() override;

  // Appends `item` to the cell's chain; with `replace` (not on cell 0) the item starts the
  // chain anew and hides what the cell held before.
  void AppendToCell(int cell, TileItem* item, bool replace);
  // Binds the streams and index buffer that differ from the last bound; a missing stream 1
  // binds stream 0 alone.
  void BindGeometry(const platform::gpu::VertexLayout& layout, const platform::gpu::Buffer* first,
                    uint32_t firstStride, const platform::gpu::Buffer* second,
                    uint32_t secondStride, const platform::gpu::Buffer& indices);

  int CellCount() const { return static_cast<int>(heads_.size()); }
  const TileItem* CellHead(int cell) const;

  // Of the last draw: items drawn and triangles drawn (for statistics and tests).
  uint64_t itemsDrawn = 0;
  uint64_t trianglesDrawn = 0;

 private:
  void ClearCells();

  std::vector<TileItem*> heads_;
  std::vector<TileItem*> tails_;
  uint32_t boundFirst_ = 0;
  uint32_t boundSecond_ = 0;
  uint32_t boundIndices_ = 0;
};

// The ground parent of the table, or none before the table is built.
TileParentShader* GetTileParentShader();

// The tile bases (entry 119): the terrain queues one per visible tile.
class TileBaseShader : public TileChildShader {
 public:
  TileBaseShader();
  TileBaseShader(int index, std::string sourceFile);
  ShaderItem* NewItem() override { return new TileBaseItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void BeginFrame() override;
  void BindState() override;
  void DrawItem(TileItem& item) override;

  // Queues the tile `cell` with `geom` and its placement (origin x, height offset, origin z).
  void QueueTileItem(int cell, const TileDrawGeom& geom, const float placement[3]);

 private:
  void RefreshInputs();
  // The terrain block of this frame: coarse, then fine mapping rows.
  float terrainBlock_[16] = {};
  TextureRef textures_[3];
};

TileBaseShader* GetTileBaseShader();

// The tile bases of the lit-volume pass (entry 123, a child of entry 134): each covered voxel
// of the global illumination's volume takes the ground's colour and normal; no target is
// drawn into.
class TileGIBaseShader : public TileBaseShader {
 public:
  TileGIBaseShader();
};

// Whether `pass` is the global illumination's voxelisation (a 3D kind, mask 4).
bool IsLitVolumePass(const RenderPass* pass);
// The shaders the ground's tiles and areas queue on in the current pass: the lit-volume
// family (123, 124) in the voxelisation pass, else the ground's (119, 120).
TileBaseShader* TileBaseShaderOfPass();

// One ground area's surface over one tile: the tile's geometry again, its 112-byte block and
// four layer textures (colour, bump, mask, surface values).
class TileRegionItem : public TileItem {
 public:
  void Reset() override;
  TileDrawGeom geom;
  float block[28] = {};
  TextureRef layers[4];
  bool clampColour = false;
};

// The u and v columns of `placement` (world to texture) as the tile programs' two rows of four:
// u is (x, y, z, 1) times rows 0..3, v the same times rows 4..7.
void StoreUvRows(const Matrix& placement, float rows[8]);

// What a ground area lays over a tile: its texture placement, its mask placement and opacity.
struct TileRegionLayer {
  // World (x, y, z, 1) to the area texture's u and v, and to the mask's.
  float textureRows[8] = {1, 0, 0, 0, 0, 0, 1, 0};
  float maskRows[8] = {1, 0, 0, 0, 0, 0, 1, 0};
  float opacity = 1.0f;
  // Linear factors the texture's colour is multiplied by.
  float tint[3] = {1.0f, 1.0f, 1.0f};
  TextureRef colour;
  // A picture laid once (the photograph) rather than a repeating pattern: sampled clamped, so
  // the texels along one edge never blend with the opposite edge's.
  bool clampColour = false;
  TextureRef mask;  // null: the whole tile
};

// Ground areas painted over the tiles (entry 120; 122 the overlays, 124 the lit-volume
// variant): drawn at the depth the tile's base left, blended by the area's mask.
class TileRegionShader : public TileChildShader {
 public:
  explicit TileRegionShader(int index);
  ShaderItem* NewItem() override { return new TileRegionItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void BindState() override;
  void DrawItem(TileItem& item) override;

  // Queues `layer` over tile `cell` drawn with `geom` placed at (origin x, height offset,
  // origin z); `replace` (not on cell 0) hides what the cell held before.
  void QueueTileItem(int cell, const TileDrawGeom& geom, const float placement[3],
                     const TileRegionLayer& layer, bool replace);

 private:
  // Entry 124 writes the volume only: no depth, no colour, the same states for every item.
  bool litVolume_ = false;
  // Opening a cell: tested and written depth, no blending.
  platform::gpu::DepthState openingDepth_;
  platform::gpu::BlendState openingBlend_;
};

TileRegionShader* GetTileRegionShader();
TileRegionShader* TileRegionShaderOfPass();

// One band of a ground area's border over one tile: a draped mesh (36-byte mesh vertices,
// drawn from the mesh's own GPU buffers; the mesh must outlive the frame), its 64-byte block
// and three textures (colour, bump, surface values).
class TileBorderItem : public TileItem {
 public:
  void Reset() override;
  const MeshRenderGeom* geom = nullptr;
  float block[16] = {};
  TextureRef layers[3];
};

// How a border band is textured: the rows mapping the mesh's (u, v, 1, 0) to the texture, the
// surface factors (metallic, smoothness, emission) and the textures.
struct TileBorderLayer {
  float uvRows[8] = {1, 0, 0, 0, 0, 1, 0, 0};
  float surface[3] = {0.0f, 0.4f, 0.0f};
  TextureRef colour;
  TextureRef bump;
  TextureRef surfaceValues;
};

// Border bands laid on the tiles (entry 121): depth tested against the ground without
// writing depth, drawn after the tile's base and the areas queued before them.
class TileBorderShader : public TileChildShader {
 public:
  TileBorderShader();
  ShaderItem* NewItem() override { return new TileBorderItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void BindState() override;
  void DrawItem(TileItem& item) override;

  // Queues the band `geom` (a draped mesh's GPU geometry; nothing without one) at the end of
  // tile `cell`'s chain.
  void QueueTileItem(int cell, const MeshRenderGeom* geom, const TileBorderLayer& layer);
};

TileBorderShader* GetTileBorderShader();

// The tile family's entries of the table, or none for other indices.
std::unique_ptr<Shader> MakeTileShader(int index);

}  // namespace caldrix
