/*
 * Queues the ground's tiles, the areas painted on them and their border bands, then draws them
 * tile by tile. In a frame the parent's BeginFrame sizes and empties one chain per tile, the
 * children's QueueTileItem calls fill items and append them, and the parent's Draw walks the
 * chains and hands the items to their children. Queue order within a tile is layering order, so a
 * base has to be queued before what lies on it. The children share the parent's record of bound
 * buffers, and the terrain inputs supply the tile count, textures and mappings.
 */
#include "render/shaders/terrain/tileshaders.h"

#include <algorithm>
#include <cstring>

#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/terrain/grassshaders.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Render-mode mask of the white-ground passes (previews of materials on plain ground).
constexpr uint32_t kWhiteGroundMask = 32;
// The stencil the ground leaves where it covers a pixel: the backdrop stays off it.
constexpr uint32_t kGroundStencil = 2;

// Gives null both for an absent geometry and for one whose buffer is empty, so a caller needs a
// single test before it draws.
const gpu::Buffer* OrNull(const std::shared_ptr<const TileRenderGeom>& geom,
                          gpu::Buffer TileRenderGeom::*member) {
  if (!geom) return nullptr;
  const gpu::Buffer& buffer = (*geom).*member;
  return buffer ? &buffer : nullptr;
}

// The pixel slot of a ground area's colour texture; its other layers follow it.
constexpr uint32_t kAreaColourSlot = 3;

}  // namespace

// The translation sits in row 3 of the matrix. With m[0][0] = 0.5, m[3][0] = 2 and the rest of
// column 0 zero, a point at x = 4 gets u = 4 * 0.5 + 2 = 4.
void StoreUvRows(const Matrix& placement, float rows[8]) {
  for (int i = 0; i < 4; ++i) {
    rows[i] = placement.m[i][0];
    rows[4 + i] = placement.m[i][1];
  }
}

// One instance, built on the first call and handed out by reference: what the terrain writes here
// is what the tile programs read at their next refresh.
TerrainDrawInputs& GetTerrainDrawInputs() {
  static TerrainDrawInputs inputs;
  return inputs;
}

// Drops the shared geometry so that an idle item does not keep it alive. The placement may stay
// stale, because QueueTileItem writes all four values.
void TileBaseItem::Reset() {
  geom = {};
  nextInCell = nullptr;
  firstInCell = false;
}

TileChildShader::TileChildShader(int index, std::string sourceFile)
    : ChildShader(std::move(sourceFile)), index_(index) {}

// ---- The parent.

TileParentShader::TileParentShader(int index, std::string construction, std::string name,
                                   int firstChild, int lastChild)
    : ParentShader(index, std::move(construction), std::move(name), firstChild, lastChild) {}

// Drops only the pointers: the chains do not own their items, and the number of cells stays as it
// is.
void TileParentShader::ClearCells() {
  std::fill(heads_.begin(), heads_.end(), nullptr);
  std::fill(tails_.begin(), tails_.end(), nullptr);
}

void TileParentShader::BeginFrame() {
  Shader::BeginFrame();
  // The cell count is fixed here for the whole frame; a tile count that changes later takes effect
  // at the next BeginFrame. A negative count gives no cells.
  const size_t count = static_cast<size_t>(std::max(0, GetTerrainDrawInputs().tileCount));
  if (heads_.size() != count) {
    heads_.assign(count, nullptr);
    tails_.assign(count, nullptr);
  }
  ClearCells();
}

// The chains are emptied along with the queue, since their pointers must not reach items that have
// been returned for reuse.
void TileParentShader::EndFrame() {
  Shader::EndFrame();
  ClearCells();
}

// Null for a cell out of range as well as for one with nothing queued.
const TileItem* TileParentShader::CellHead(int cell) const {
  if (cell < 0 || cell >= CellCount()) return nullptr;
  return heads_[static_cast<size_t>(cell)];
}

// Say cell 5 holds a base and area A. Appending B with `replace` makes B both head and tail: the
// base and A stay in the queue but no chain reaches them, and a later C links after B. On cell 0
// the same call just puts B after A.
void TileParentShader::AppendToCell(int cell, TileItem* item, bool replace) {
  // The queue takes the item before the cell is checked, so an item that no chain reaches is still
  // given back with the others.
  Append(item);
  if (cell < 0 || cell >= CellCount()) {
    // A cell beyond the terrain's tiles: the item is returned at the end of the frame and
    // never drawn.
    item->firstInCell = false;
    return;
  }
  const size_t at = static_cast<size_t>(cell);
  item->nextInCell = nullptr;
  if (!tails_[at] || (replace && cell != 0)) {
    item->firstInCell = true;
    heads_[at] = item;
  } else {
    item->firstInCell = false;
    tails_[at]->nextInCell = item;
  }
  tails_[at] = item;
}

// Buffers are compared by name, with 0 standing for none. Neighbouring tiles that share the grid
// and the index list rebind only their heights. Strides are not compared, so under one layout a
// buffer has to keep its stride; Draw clears the names whenever the child changes.
void TileParentShader::BindGeometry(const gpu::VertexLayout& layout, const gpu::Buffer* first,
                                    uint32_t firstStride, const gpu::Buffer* second,
                                    uint32_t secondStride, const gpu::Buffer& indices) {
  const uint32_t firstName = first ? first->Name() : 0;
  const uint32_t secondName = second ? second->Name() : 0;
  if (first && firstName != boundFirst_) gpu::BindVertexBuffer(layout, 0, *first, 0, firstStride);
  if (!second) {
    boundSecond_ = 0;
  } else if (secondName != boundSecond_) {
    gpu::BindVertexBuffer(layout, 1, *second, 0, secondStride);
  }
  boundFirst_ = firstName;
  boundSecond_ = secondName;
  if (indices.Name() != boundIndices_) {
    gpu::BindIndexBuffer(layout, indices);
    boundIndices_ = indices.Name();
  }
}

void TileParentShader::Draw() {
  // Zeroed before the early returns, so a draw that is skipped reports nothing drawn.
  itemsDrawn = 0;
  trianglesDrawn = 0;
  if (Queue().Empty() || !IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  if (pass->targetSet) pass->targetSet->BindGBuffer();
  BindDeviceSamplers(0, 7, SamplerKind::kAnisotropicWrap);
  // No kind is negative, so the first item drawn makes its child bind its state.
  int lastKind = -1;
  for (size_t cell = 0; cell < heads_.size(); ++cell) {
    for (TileItem* item = heads_[cell]; item; item = item->nextInCell) {
      if (item->childSlot < 0 || item->childSlot >= static_cast<int>(children.size())) continue;
      auto* child = static_cast<TileChildShader*>(children[static_cast<size_t>(item->childSlot)]);
      // State is bound per run of equal kinds. A cell with a base and two areas followed by a cell
      // with a base gives 119, 120, 120, 119: three binds for four items.
      if (child->GetKind() != lastKind) {
        // Image stores of separate draws keep no order of their own: what lies over the tile
        // must land after the tile.
        if (lastKind != -1 && IsLitVolumePass(pass)) gpu::ImageStoreBarrier();
        child->CheckReload();
        child->BindState();
        // A new layout forgets what was bound to it.
        boundFirst_ = boundSecond_ = boundIndices_ = 0;
        lastKind = child->GetKind();
      }
      child->DrawItem(*item);
      ++itemsDrawn;
    }
  }
  for (uint32_t unit = 0; unit < 8; ++unit) gpu::BindTexture(unit, nullptr);
  // Other code may bind buffers before the next Draw, so the remembered names are not carried
  // over.
  boundFirst_ = boundSecond_ = boundIndices_ = 0;
}

TileParentShader* GetTileParentShader() {
  return dynamic_cast<TileParentShader*>(GetShader(kShaderTileParent));
}

// ---- The tile bases.

TileBaseShader::TileBaseShader()
    : TileBaseShader(kShaderTileBase, "data\\shaders\\tilebase.glsl") {}

TileBaseShader::TileBaseShader(int index, std::string sourceFile)
    : TileChildShader(index, std::move(sourceFile)) {
  // The base lays down the depth that areas and bands are later tested against, and writes colour
  // targets 0 to 4 only.
  depthState = {true, true, gpu::Compare::kLess};
  stencilState = StencilWriteState();
  for (int i = 5; i < 8; ++i) blendState.targets[i].writeMask = 0;
  // The ground is seen from above; from below (a camera under a raised lot) it still shows.
  rasterState = 1;
}

// Stream 0 holds two floats per vertex, 8 bytes. Stream 1 holds a float height and four packed
// bytes at offset 4, again 8 bytes. DrawItem passes these sizes as strides, so both places must
// change together.
std::vector<gpu::VertexAttrib> TileBaseShader::GetInputLayout() const {
  return {{0, 0, 2, gpu::AttribType::kFloat, 0},
          {1, 1, 1, gpu::AttribType::kFloat, 0},
          {2, 1, 4, gpu::AttribType::kUnsignedByteInteger, 4}};
}

void TileBaseShader::BeginFrame() {
  Shader::BeginFrame();
  RefreshInputs();
}

// In a white-ground pass the textures are left null, which BindState turns into the white default.
// The mappings are copied in either case: coarse in floats 0 to 7, fine in 8 to 15.
void TileBaseShader::RefreshInputs() {
  const TerrainDrawInputs& inputs = GetTerrainDrawInputs();
  const RenderPass* pass = CurrentPass();
  const bool white = pass && pass->mask == kWhiteGroundMask;
  textures_[0] = white ? nullptr : inputs.material;
  textures_[1] = white ? nullptr : inputs.nearDetail;
  textures_[2] = white ? nullptr : inputs.farDetail;
  std::memcpy(terrainBlock_, inputs.coarseMapping, sizeof(inputs.coarseMapping));
  std::memcpy(terrainBlock_ + 8, inputs.fineMapping, sizeof(inputs.fineMapping));
}

void TileBaseShader::BindState() {
  // The terrain may have handed over new textures while it queued its tiles.
  RefreshInputs();
  const RenderPass* pass = CurrentPass();
  BindPipeline(pass && pass->mask == kWhiteGroundMask ? 0 : kGroundStencil);
  BindStreamedBlock(1, terrainBlock_, sizeof(terrainBlock_));
  for (uint32_t unit = 0; unit < 3; ++unit)
    gpu::BindTexture(unit, textures_[unit] ? textures_[unit].get() : &DefaultWhiteTexture());
}

void TileBaseShader::DrawItem(TileItem& entry) {
  auto& item = static_cast<TileBaseItem&>(entry);
  const TileDrawGeom& geom = item.geom;
  const gpu::Buffer* indices = OrNull(geom.indices, &TileRenderGeom::indexBuffer);
  const gpu::Buffer* first = OrNull(geom.positions, &TileRenderGeom::vertexBuffer);
  // Heights are not required here: without them BindGeometry binds the grid positions alone.
  if (!indices || !first || geom.indexCount <= 0) return;
  auto* tileParent = static_cast<TileParentShader*>(parent);
  tileParent->BindGeometry(inputLayout, first, 8,
                           OrNull(geom.heights, &TileRenderGeom::secondVertexBuffer), 8, *indices);
  BindStreamedBlock(2, item.placement, sizeof(item.placement));
  gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(geom.indexCount), 0, 0);
  tileParent->trianglesDrawn += static_cast<uint64_t>(geom.indexCount / 3);
  // The wireframe goes over the filled tile as a second draw. BindState then puts back the
  // pipeline and the terrain's texture in unit 0, because the parent does not rebind state for a
  // following tile of the same kind.
  if (GetMeshDrawSettings().wireframe && Device()) {
    gpu::SetRasterState(Device()->GetRasterState(6));
    gpu::BindTexture(0, &DefaultWhiteTexture());
    gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(geom.indexCount), 0, 0);
    BindState();
  }
}

void TileBaseShader::QueueTileItem(int cell, const TileDrawGeom& geom, const float placement[3]) {
  auto* item = static_cast<TileBaseItem*>(TakeItem());
  item->geom = geom;
  item->placement[0] = placement[0];
  item->placement[1] = placement[1];
  item->placement[2] = placement[2];
  item->placement[3] = 0.0f;
  // Items reach a chain only after this check, which is why DrawItem can use a static cast on the
  // parent.
  auto* tileParent = dynamic_cast<TileParentShader*>(parent);
  if (!tileParent) {
    ReturnItem(item);
    return;
  }
  // Slots count from the parent's first child: 119 - 119 = 0 for the ground's bases, and 123 - 123
  // = 0 in the lit-volume family.
  item->childSlot = GetKind() - tileParent->GetFirstChild();
  tileParent->AppendToCell(cell, item, false);
}

// ---- Ground areas.

void TileRegionItem::Reset() {
  geom = {};
  // Releases the texture references along with the geometry, so an idle item holds neither.
  for (TextureRef& layer : layers) layer.reset();
  clampColour = false;
  nextInCell = nullptr;
  firstInCell = false;
}

TileRegionShader::TileRegionShader(int index)
    : TileChildShader(index, index == kShaderTileGIRegion ? "data\\shaders\\tilegiregion.glsl"
                                                          : "data\\shaders\\tileregion.glsl"),
      litVolume_(index == kShaderTileGIRegion) {
  // An area draws the tile's own geometry again, so its depth equals what the base wrote. The
  // equal test keeps it to the visible ground, and only target 0 is blended.
  depthState = {true, false, gpu::Compare::kEqual};
  blendState.targets[0] = AlphaBlending();
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
  // An area that opens a cell has no base beneath it in the chain, so it writes depth and targets
  // 0 to 4 as a base would.
  openingDepth_ = {true, true, gpu::Compare::kLessEqual};
  for (int i = 5; i < 8; ++i) openingBlend_.targets[i].writeMask = 0;
  if (litVolume_) {
    depthState = openingDepth_ = {false, false, gpu::Compare::kAlways};
    for (int i = 0; i < 8; ++i) blendState.targets[i].writeMask = 0;
    openingBlend_ = blendState;
  }
  rasterState = 1;
}

std::vector<gpu::VertexAttrib> TileRegionShader::GetInputLayout() const {
  return {{0, 0, 2, gpu::AttribType::kFloat, 0},
          {1, 1, 1, gpu::AttribType::kFloat, 0},
          {2, 1, 4, gpu::AttribType::kUnsignedByteInteger, 4}};
}

// Depth, blend and stencil states depend on the item, so DrawItem sets them after this.
void TileRegionShader::BindState() { BindPipeline(0); }

void TileRegionShader::DrawItem(TileItem& entry) {
  auto& item = static_cast<TileRegionItem&>(entry);
  const TileDrawGeom& geom = item.geom;
  const gpu::Buffer* indices = OrNull(geom.indices, &TileRenderGeom::indexBuffer);
  const gpu::Buffer* first = OrNull(geom.positions, &TileRenderGeom::vertexBuffer);
  if (!indices || !first || geom.indexCount <= 0) return;
  const RenderPass* pass = CurrentPass();
  // In a white-ground pass each area is drawn as an opening one, wherever it stands in its chain.
  const bool opening = item.firstInCell || (pass && pass->mask == kWhiteGroundMask);
  gpu::SetDepthState(opening ? openingDepth_ : depthState);
  gpu::SetBlendState(opening ? openingBlend_ : blendState);
  // An opening area also leaves the ground's stencil value, which the replaced base would have
  // left.
  if (!litVolume_)
    gpu::SetStencilState(opening ? StencilWriteState() : stencilState, kGroundStencil);
  auto* tileParent = static_cast<TileParentShader*>(parent);
  tileParent->BindGeometry(inputLayout, first, 8,
                           OrNull(geom.heights, &TileRenderGeom::secondVertexBuffer), 8, *indices);
  // Layers go to units 3 to 6, leaving the base's textures in units 0 to 2 alone. A null layer
  // reads as white.
  for (uint32_t slot = 0; slot < 4; ++slot)
    gpu::BindTexture(kAreaColourSlot + slot,
                     item.layers[slot] ? item.layers[slot].get() : &DefaultWhiteTexture());
  BindStreamedBlock(2, item.block, sizeof(item.block));
  if (item.clampColour) BindDeviceSampler(kAreaColourSlot, SamplerKind::kAnisotropicClamp);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(geom.indexCount), 0, 0);
  // The items after it (areas, border bands) tile their textures.
  if (item.clampColour) BindDeviceSampler(kAreaColourSlot, SamplerKind::kAnisotropicWrap);
  tileParent->trianglesDrawn += static_cast<uint64_t>(geom.indexCount / 3);
}

void TileRegionShader::QueueTileItem(int cell, const TileDrawGeom& geom, const float placement[3],
                                     const TileRegionLayer& layer, bool replace) {
  auto* tileParent = dynamic_cast<TileParentShader*>(parent);
  auto* item = static_cast<TileRegionItem*>(TakeItem());
  if (!item) return;
  if (!tileParent) {
    ReturnItem(item);
    return;
  }
  item->geom = geom;
  float* b = item->block;
  // Placement and opacity; then the texture rows, the mask rows, the tint and the dimming,
  // and the mask flag.
  b[0] = placement[0];
  b[1] = placement[1];
  b[2] = placement[2];
  b[3] = layer.opacity;
  std::memcpy(b + 4, layer.textureRows, sizeof(layer.textureRows));
  std::memcpy(b + 12, layer.maskRows, sizeof(layer.maskRows));
  std::memcpy(b + 20, layer.tint, sizeof(layer.tint));
  const RenderDevice* device = Device();
  // The dimming is 8/255, about 0.031, while the device's dim depth is above zero, and 0
  // otherwise.
  b[23] = device && device->dimDepth > 0 ? 8.0f / 255.0f : 0.0f;
  b[24] = layer.mask ? 1.0f : 0.0f;
  // Layers 1 and 3 are not set here, so DrawItem binds white for them.
  item->layers[0] = layer.colour;
  item->layers[2] = layer.mask;
  item->clampColour = layer.clampColour;
  item->childSlot = GetKind() - tileParent->GetFirstChild();
  tileParent->AppendToCell(cell, item, replace);
}

// ---- Border bands.

void TileBorderItem::Reset() {
  // The mesh is only pointed to, not owned; the texture references are released.
  geom = nullptr;
  for (TextureRef& layer : layers) layer.reset();
  nextInCell = nullptr;
  firstInCell = false;
}

TileBorderShader::TileBorderShader()
    : TileChildShader(kShaderTileBorder, "data\\shaders\\tileborder.glsl") {
  // Bands do not write depth, so overlapping bands do not hide one another and the later one lands
  // on top.
  depthState = {true, false, gpu::Compare::kLess};
  for (int i = 5; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = 1;
}

// One stream of 36 bytes: two groups of four floats, then four normalized bytes at offset 32. It
// must match GpuMeshVertex, whose size is the stride.
std::vector<gpu::VertexAttrib> TileBorderShader::GetInputLayout() const {
  return {{0, 0, 4, gpu::AttribType::kFloat, 0},
          {1, 0, 4, gpu::AttribType::kFloat, 16},
          {2, 0, 4, gpu::AttribType::kUnsignedByteNormalized, 32}};
}

void TileBorderShader::BindState() { BindPipeline(1); }

void TileBorderShader::DrawItem(TileItem& entry) {
  auto& item = static_cast<TileBorderItem&>(entry);
  const MeshRenderGeom* geom = item.geom;
  if (!geom || !geom->vertexBuffer || !geom->indexBuffer || geom->indexCount <= 0) return;
  auto* tileParent = static_cast<TileParentShader*>(parent);
  tileParent->BindGeometry(inputLayout, &geom->vertexBuffer, sizeof(GpuMeshVertex), nullptr, 0,
                           geom->indexBuffer);
  for (uint32_t slot = 0; slot < 3; ++slot)
    gpu::BindTexture(3 + slot,
                     item.layers[slot] ? item.layers[slot].get() : &DefaultWhiteTexture());
  // Unit 6 may still hold the fourth layer of an area drawn before, so it is set to white.
  gpu::BindTexture(6, &DefaultWhiteTexture());
  BindStreamedBlock(2, item.block, sizeof(item.block));
  gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(geom->indexCount), 0, 0);
  tileParent->trianglesDrawn += static_cast<uint64_t>(geom->indexCount / 3);
  if (GetMeshDrawSettings().wireframe && Device()) {
    gpu::SetRasterState(Device()->GetRasterState(6));
    // The lines are drawn with plain white in place of the band's textures. BindState restores
    // only the pipeline, as the next band binds its own textures.
    for (uint32_t slot = 3; slot < 7; ++slot) gpu::BindTexture(slot, &DefaultWhiteTexture());
    gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(geom->indexCount), 0, 0);
    BindState();
  }
}

void TileBorderShader::QueueTileItem(int cell, const MeshRenderGeom* geom,
                                     const TileBorderLayer& layer) {
  auto* tileParent = dynamic_cast<TileParentShader*>(parent);
  // Checked before an item is taken, so there is none to hand back.
  if (!geom || !tileParent) return;
  auto* item = static_cast<TileBorderItem*>(TakeItem());
  if (!item) return;
  item->geom = geom;
  float* b = item->block;
  // The texture rows; the surface factors and the dimming; 0 in 3D passes, 1 otherwise.
  std::memcpy(b, layer.uvRows, sizeof(layer.uvRows));
  b[8] = layer.surface[0];
  b[9] = layer.surface[1];
  b[10] = layer.surface[2];
  const RenderDevice* device = Device();
  b[11] = device && device->dimDepth > 0 ? 8.0f / 255.0f : 0.0f;
  const RenderPass* pass = CurrentPass();
  b[12] = pass && pass->kind == kPassPerspective ? 0.0f : 1.0f;
  b[13] = b[14] = b[15] = 0.0f;
  item->layers[0] = layer.colour;
  item->layers[1] = layer.bump;
  item->layers[2] = layer.surfaceValues;
  item->childSlot = GetKind() - tileParent->GetFirstChild();
  tileParent->AppendToCell(cell, item, false);
}

TileBorderShader* GetTileBorderShader() {
  return dynamic_cast<TileBorderShader*>(GetShader(kShaderTileBorder));
}

TileRegionShader* GetTileRegionShader() {
  return dynamic_cast<TileRegionShader*>(GetShader(kShaderTileRegion));
}

TileBaseShader* GetTileBaseShader() {
  return dynamic_cast<TileBaseShader*>(GetShader(kShaderTileBase));
}

// Keeps the base's queueing, layout and drawing, but turns off the depth test, the stencil setup
// and all eight colour targets.
TileGIBaseShader::TileGIBaseShader()
    : TileBaseShader(kShaderTileGIBase, "data\\shaders\\tilegibase.glsl") {
  depthState = {false, false, gpu::Compare::kAlways};
  stencilState = gpu::StencilState();
  for (int i = 0; i < 8; ++i) blendState.targets[i].writeMask = 0;
}

// Both the kind and the mask must match; a null pass gives false.
bool IsLitVolumePass(const RenderPass* pass) {
  return pass && (pass->kind == kPassTopDown || pass->kind == kPassPerspective) &&
         pass->mask == kRenderLitVolume;
}

// Queueing and drawing must agree on the family: an item queued on entry 123 goes into the chains
// of that shader's own parent, not the ground's.
TileBaseShader* TileBaseShaderOfPass() {
  if (!IsLitVolumePass(CurrentPass())) return GetTileBaseShader();
  return dynamic_cast<TileBaseShader*>(GetShader(kShaderTileGIBase));
}

TileRegionShader* TileRegionShaderOfPass() {
  if (!IsLitVolumePass(CurrentPass())) return GetTileRegionShader();
  return dynamic_cast<TileRegionShader*>(GetShader(kShaderTileGIRegion));
}

// Null for an index outside the family. Entries 120, 122 and 124 share one class and pass their
// index on, which selects the source file and the states. The grass program is made here too,
// though it is not a child of either parent.
std::unique_ptr<Shader> MakeTileShader(int index) {
  switch (index) {
    case kShaderTileParent:
      return std::make_unique<TileParentShader>(index, "[TileParent]", "Tile (parent)",
                                                kShaderTileFirstChild, kShaderTileLastChild);
    case kShaderTileGIParent:
      return std::make_unique<TileParentShader>(index, "[TileGIParent]", "TileGI (parent)",
                                                kShaderTileGIBase, kShaderTileGIRegion);
    case kShaderTileBase:
      return std::make_unique<TileBaseShader>();
    case kShaderTileGIBase:
      return std::make_unique<TileGIBaseShader>();
    case kShaderTileBorder:
      return std::make_unique<TileBorderShader>();
    case kShaderGrassInst:
      return std::make_unique<GrassInstShader>();
    case kShaderTileRegion:
    case 122:
    case kShaderTileGIRegion:
      return std::make_unique<TileRegionShader>(index);
    default:
      return nullptr;
  }
}

}  // namespace caldrix
