// How a ground area is drawn (its plan fill, its coverage masks over the ground's tiles) and
// picked.
#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polyline.h"
#include "foundation/polylines/polylinemeasure.h"
#include "outline/rastermask.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/textureviews.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/terrain/tileshaders.h"
#include "render/textures/texture.h"
#include "terrain/region.h"
#include "terrain/terrain.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Index into the shader table. Both plan drawing methods cast the result of GetShader to
// PlanGeomShader and draw nothing when that gives null.
constexpr int kShaderPlanShape = 95;
// The pick filter bit of ground areas.
constexpr int32_t kGroundAreaPick = 0x10000;
// Mask texels kept free on every side of the tile, so the softened edge fits.
constexpr int kMaskMarginTexels = 4;
// Packed colours (red in the low byte) of the edit overlay: an outline shown while something
// else is edited, and an outline crossing itself.
constexpr uint32_t kOverlayGray = 0xFF7F7F7Fu;
constexpr uint32_t kOverlayRed = 0xFF0000FFu;
// Passes of this mask draw no borders.
constexpr uint32_t kPassMaskNoBorders = 4;
// How far in front of the ground an area's pick is offered, and a pick on its edge.
constexpr float kAreaAboveGround = 0.01f;
constexpr float kOutlineInFront = 2.0f;

// A mask picture on the GPU, kept alive by the views handed out.
struct MaskTexture {
  gpu::Texture texture;
  gpu::View view;
};

// Uploads the mask as one byte per texel, rows packed without padding, so the byte count is simply
// width times height. A failed creation or a failed write gives null, and the half-made texture
// goes with the holder.
std::shared_ptr<const gpu::View> UploadMask(const RasterMask& mask) {
  auto holder = std::make_shared<MaskTexture>();
  const auto width = static_cast<uint32_t>(mask.Width());
  const auto height = static_cast<uint32_t>(mask.Height());
  if (CreateTextureWithViews(gpu::Format::kR8Unorm, width, height, &holder->texture, nullptr,
                             &holder->view, nullptr, false, 0, nullptr, 0, 0) != gpu::Status::kOk)
    return nullptr;
  const size_t bytes = static_cast<size_t>(width) * height;
  if (!gpu::WritePixels(holder->texture, 0, 0, width, height,
                        std::as_bytes(std::span(mask.Data(), bytes))))
    return nullptr;
  // The returned pointer addresses the view but shares ownership of the whole holder, so the
  // texture stays alive for as long as a copy of the view pointer does.
  return std::shared_ptr<const gpu::View>(holder, &holder->view);
}

// The plan has a look of its own only when customView is set. Otherwise the perspective look
// serves both views.
const ObjectMaterial& PlanLook(const ViewMaterial& material) {
  return material.customView ? material.plan : material.perspective;
}

}  // namespace

// Rasterises the outline once per touched tile and keeps the tiles it covers at least partly. The
// tile sizes are stored before the early returns, so DrawArea, which rebuilds when they differ
// from the grid's, does not repeat the work at every draw for an area that yields no masks.
void Region::BuildTileMasks(const Terrain& terrain) {
  tileMasks_.clear();
  const TerrainGrid& grid = terrain.Grid();
  maskTileSizeX_ = grid.TileSizeX();
  maskTileSizeZ_ = grid.TileSizeZ();
  if (!grid.IsBuilt() || bounds.IsEmpty()) return;
  const std::vector<Point2> outline = OutlinePointsXZ();
  if (outline.size() < 3) return;
  const int32_t resolution = MaskResolution();
  // The tile spans resolution - 12 texels; the mask adds its margin on every side.
  const int32_t inner = resolution - 12;
  // If the resolution were 256, the tile would get 244 texels and the mask 252, four more on each
  // side.
  const int32_t side = inner + 2 * kMaskMarginTexels;
  const float texelX = grid.TileSizeX() / static_cast<float>(inner);
  const float texelZ = grid.TileSizeZ() / static_cast<float>(inner);
  // The cast truncates and the clamps keep the range on the grid: with tiles 100 wide, bounds from
  // -50 to 250 give tiles 0 to 2. Bounds past the far side leave x0 above x1, so the loop does not
  // run. Bounds just below zero still try tile 0, which is dropped later because its mask stays
  // empty.
  const int32_t x0 = std::max(0, static_cast<int32_t>(bounds.minX / grid.TileSizeX()));
  const int32_t z0 = std::max(0, static_cast<int32_t>(bounds.minZ / grid.TileSizeZ()));
  const int32_t x1 =
      std::min(grid.TilesX() - 1, static_cast<int32_t>(bounds.maxX / grid.TileSizeX()));
  const int32_t z1 =
      std::min(grid.TilesZ() - 1, static_cast<int32_t>(bounds.maxZ / grid.TileSizeZ()));
  const bool gpuOn = Device() != nullptr;
  for (int32_t tz = z0; tz <= z1; ++tz) {
    for (int32_t tx = x0; tx <= x1; ++tx) {
      // The mask starts four texels before the tile. With tiles 488 wide and 244 inner texels a
      // texel is 2 wide, so the mask of tile 1 starts at 480 and, with 252 texels, ends at 984,
      // which is 8 past the tile's end at 976.
      const float minX = static_cast<float>(tx) * grid.TileSizeX() - kMaskMarginTexels * texelX;
      const float minZ = static_cast<float>(tz) * grid.TileSizeZ() - kMaskMarginTexels * texelZ;
      const float width = static_cast<float>(side) * texelX;
      const float depth = static_cast<float>(side) * texelZ;
      RasterMask mask(PixelRect{0, 0, side, side});
      std::vector<Point2> texels;
      texels.reserve(outline.size());
      for (const Point2& p : outline)
        texels.push_back({(p.x - minX) / texelX, (p.y - minZ) / texelZ});
      if (!mask.FillPolygon(texels, 1.0f)) continue;
      const PixelRect all{0, 0, side, side};
      // A fully covered texel settles the question at once; the scan after it finds tiles that the
      // outline only grazes, where the texels hold partial coverage. Tiles without coverage get no
      // entry, so nothing is queued for them.
      if (!mask.HasValue(255, all) &&
          !std::any_of(mask.Data(), mask.Data() + side * side, [](uint8_t v) { return v != 0; }))
        continue;
      TileMask tile;
      tile.tileX = tx;
      tile.tileZ = tz;
      // World x to (x - minX) / width, world z to (z - minZ) / depth.
      tile.maskRows[0] = 1.0f / width;
      // Continuing with minX 480 and width 504, world x 732 gives 732 / 504 - 480 / 504 = 0.5, the
      // middle of the mask.
      tile.maskRows[3] = -minX / width;
      tile.maskRows[6] = 1.0f / depth;
      tile.maskRows[7] = -minZ / depth;
      const PixelRect innerRect{kMaskMarginTexels, kMaskMarginTexels, side - kMaskMarginTexels,
                                side - kMaskMarginTexels};
      // The margin has to be full as well: an edge running just outside the tile would otherwise
      // be lost, although its softened part reaches in. The inner test comes first because it
      // usually rejects an edge tile before the full scan.
      const bool whole =
          !mask.HasValue(0, innerRect) &&
          std::all_of(mask.Data(), mask.Data() + side * side, [](uint8_t v) { return v == 255; });
      if (!whole) {
        mask.Blur(2);
        if (gpuOn) tile.mask = UploadMask(mask);
        // A null mask is how a fully covered tile is queued, so a partly covered tile whose upload
        // failed is left out rather than filled from side to side. Without a device the tile is
        // still listed, just with no picture.
        if (gpuOn && !tile.mask) continue;
      }
      tileMasks_.push_back(std::move(tile));
    }
  }
}

// Chooses the drawing by the kind of pass: the plan fill, or the surface on the terrain's tiles
// unless the pass takes depth only or masks out the ground. The overlay call follows in each case
// and decides for itself whether to show anything.
void Region::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass) return;
  if (pass->kind == kPassPlan) {
    DrawPlan();
  } else if (pass->kind != kPassDepthOnly && !(pass->mask & kRenderNoGround)) {
    if (Terrain* terrain = Terrain::Current()) DrawArea(*terrain);
  }
  DrawEditOverlay();
}

void Region::DrawEditOverlay() {
  if (!ShowsEditMarkers()) return;
  // While the border is edited (or a subclass's own mode runs) the outline stays in view, gray,
  // without its edit points.
  if (IsSelected() && (editMode == 2 || editMode == 3 || editMode == 5)) {
    DrawGrayOutline(shape, kOverlayGray);
    return;
  }
  if (editMode == 4 || editMode == 6) return;
  DrawOutline(*this, shape, true, outlineInvalid ? kOverlayRed : 0);
}

// The render geometry is made from planFill on the first draw and then reused. Only a null
// planFillGeom_ causes a rebuild, so code that changes planFill has to reset it too. An empty fill
// ends the plan drawing at once, border and outlines included.
void Region::DrawPlan() {
  auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kShaderPlanShape));
  if (!shapes || planFill.IsEmpty()) return;
  if (!planFillGeom_)
    planFillGeom_ = std::make_shared<PlanShapeRenderGeom>(
        planFill.vertices.data(), static_cast<int>(planFill.vertices.size()),
        planFill.indices.data(), static_cast<int>(planFill.indices.size()));
  const ObjectMaterial& look = PlanLook(areaMaterial);
  TextureRef texture = ReadyTextureView(look.colorTex.get());
  shapes->AddItem(planFillGeom_, texture, {1.0f, 1.0f, 1.0f, AreaOpacity(true)}, look.uvMatrix,
                  kPlanDepthTest, bounds.maxY);
  DrawPlanBorder();
  DrawPlanOutlines();
}

// Turns a transparency in percent into an opacity: 25 gives 0.75, and values outside 0 to 100 are
// clamped first. The plan's percentage applies even when the plan shares the perspective look.
float Region::AreaOpacity(bool plan) const {
  const float percent =
      plan ? areaMaterial.planTransparency : areaMaterial.perspective.transparency;
  return 1.0f - std::clamp(percent, 0.0f, 100.0f) / 100.0f;
}

void Region::DrawPlanBorder() {
  auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kShaderPlanShape));
  if (!shapes || borderPlanGeom.IsEmpty()) return;
  // Cached like the fill: a changed borderPlanGeom shows only after borderPlanRender_ has been
  // reset.
  if (!borderPlanRender_)
    borderPlanRender_ = std::make_shared<PlanShapeRenderGeom>(
        borderPlanGeom.vertices.data(), static_cast<int>(borderPlanGeom.vertices.size()),
        borderPlanGeom.indices.data(), static_cast<int>(borderPlanGeom.indices.size()));
  const ObjectMaterial& borderLook = PlanLook(borderMaterial);
  shapes->AddItem(borderPlanRender_, ReadyTextureView(borderLook.colorTex.get()),
                  {1.0f, 1.0f, 1.0f, 1.0f}, borderLook.uvMatrix, kPlanDepthTest, bounds.maxY);
}

void Region::DrawPlanOutlines() {
  // Lines go over the fills they edge.
  const float depth = -(bounds.IsEmpty() ? 0.0f : bounds.maxY + 1.0f);
  // The depth is the negated height one unit above the area's top, so a maxY of 10 gives -11;
  // empty bounds give zero. The border line and the area line share it.
  if (borderMaterial.customView && borderWideLine)
    borderWideLine->Draw(borderMaterial.planLineStyle, depth);
  if (!areaMaterial.customView) return;
  // The loops are copied out of the outline once, so a changed outline needs areaWideLine_ reset.
  // Curves with fewer than two points have no segment to draw and are dropped; if none remain, the
  // next draw tries again.
  if (!areaWideLine_) {
    // Each curve on its own: the bridges that join the holes into the outline are no edge.
    std::vector<std::vector<Point3>> loops;
    shape.outline.SplitByCurve(loops);
    std::erase_if(loops, [](const std::vector<Point3>& loop) { return loop.size() < 2; });
    if (loops.empty()) return;
    areaWideLine_ = std::make_unique<WideLine>(areaMaterial.planLineStyle, std::move(loops), true,
                                               kKeepHeight, 0.0f, false, false);
  }
  areaWideLine_->Draw(areaMaterial.planLineStyle, depth);
}

// Queues one item per masked tile, all sharing a single layer in which only the mask and its rows
// change from tile to tile. An outline that crosses itself draws no surface and no border.
void Region::DrawArea(Terrain& terrain) {
  TileRegionShader* area = TileRegionShaderOfPass();
  if (!area || outlineInvalid) return;
  const TerrainGrid& grid = terrain.Grid();
  // This notices a changed tile size only. A changed outline on the same grid has to have its
  // masks rebuilt by whoever changes it.
  if (maskTileSizeX_ != grid.TileSizeX() || maskTileSizeZ_ != grid.TileSizeZ())
    BuildTileMasks(terrain);
  if (tileMasks_.empty()) return;
  const ObjectMaterial& look = areaMaterial.perspective;
  TileRegionLayer layer;
  // Works on a copy, so the material's matrix does not pile up in textureMapping with each draw.
  Matrix placement = textureMapping;
  placement.Multiply(look.uvMatrix);
  StoreUvRows(placement, layer.textureRows);
  layer.colour = ReadyTextureView(look.colorTex.get());
  layer.opacity = AreaOpacity(false);
  for (const TileMask& tile : tileMasks_) {
    // Tiles are numbered row by row along x: on a grid 8 tiles wide, tile x 3, z 2 has index 2 * 8
    // + 3 = 19.
    const int32_t index = tile.tileZ * grid.TilesX() + tile.tileX;
    TileDrawGeom geom;
    float origin[3];
    if (!terrain.TileGeomInPass(index, geom, origin)) continue;
    std::memcpy(layer.maskRows, tile.maskRows, sizeof(tile.maskRows));
    layer.mask = tile.mask;
    area->QueueTileItem(index, geom, origin, layer, false);
  }
  DrawBorder(terrain);
}

void Region::DrawBorder(Terrain& terrain) {
  TileBorderShader* border = GetTileBorderShader();
  const RenderPass* pass = CurrentPass();
  // The global illumination's volume takes the area's surface only.
  if (!border || !pass || pass->mask == kPassMaskNoBorders || IsLitVolumePass(pass)) return;
  // The pieces belong to one terrain at one revision, so a change of either rebuilds them before
  // they are read below.
  if (&terrain != BorderTerrain() || terrain.Revision() != BorderRevision()) BuildBorder(false);
  if (borderPieces.empty()) return;
  const ObjectMaterial& look = borderMaterial.perspective;
  TileBorderLayer layer;
  StoreUvRows(look.uvMatrix, layer.uvRows);
  const std::array<float, 3> surface = look.GetEnvironment();
  std::copy(surface.begin(), surface.end(), layer.surface);
  layer.colour = ReadyTextureView(look.colorTex.get());
  layer.bump = ReadyTextureView(look.bumpTex.get());
  if (look.defaultRender) layer.surfaceValues = ReadyTextureView(look.pbrTex.get());
  const TerrainGrid& grid = terrain.Grid();
  const CellRect& tiles = BorderTiles();
  for (int32_t tz = tiles.z0; tz < tiles.z1; ++tz) {
    for (int32_t tx = tiles.x0; tx < tiles.x1; ++tx) {
      // Pieces are stored relative to the border's own tile rectangle, whose x1 and z1 are
      // exclusive, while the index below counts over the whole grid. For x from 2 to 5 and z0 of
      // 0, tile x 4, z 1 has slot 1 * 3 + 2 = 5.
      const size_t slot = static_cast<size_t>(tz - tiles.z0) * static_cast<size_t>(tiles.Width()) +
                          static_cast<size_t>(tx - tiles.x0);
      if (slot >= borderPieces.size() || borderPieces[slot].meshes.empty()) continue;
      const int32_t index = tz * grid.TilesX() + tx;
      TileDrawGeom geom;
      float origin[3];
      if (!terrain.TileGeomInPass(index, geom, origin)) continue;
      for (const std::unique_ptr<Mesh>& mesh : borderPieces[slot].meshes) {
        // A mesh without render geometry, or with geometry of another kind, casts to null and is
        // skipped.
        const auto* gpuGeom = dynamic_cast<const MeshRenderGeom*>(mesh->Geometry().gpu.get());
        if (gpuGeom) border->QueueTileItem(index, gpuGeom, layer);
      }
    }
  }
}

bool Region::AcceptsPick(PickRecord& pick) { return (pick.flags & kGroundAreaPick) != 0; }

// Finds the ground point under the ray and tests it against the outline in plan. Only a closed
// outline of at least three points can be picked. The edge test has to come before the inside
// test, whose early return would otherwise lose clicks just outside the edge.
void Region::Pick(PickRecord& pick) {
  Terrain* terrain = Terrain::Current();
  if (!terrain || !shape.outline.closed || shape.outline.points.size() < 3) return;
  const PickRecord ground = terrain->PickOwnGround(pick, kGroundAreaPick, bounds);
  if (!ground.hit) return;
  // A click on the edge takes the area even just outside it.
  PickNearOutline(pick, *this, shape.outline, kOutlineInFront);
  if (!IsPointInPolygonXZ(shape.outline, {ground.hitPoint.x, ground.hitPoint.z})) return;
  // Just in front of the ground it lies on, which the same ray has usually hit already.
  pick.AddHit(this, ground.hitPoint, ground.hitNormal, ground.bestDistance - kAreaAboveGround, -1);
}

}  // namespace caldrix
