// The terrain's tiles, their levels of detail per pass and what the terrain draws.
#include <tbb/parallel_for.h>

#include <algorithm>

#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/frustum.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/sky/skyshaders.h"
#include "render/shaders/terrain/tileshaders.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// These are the table slots passed to GetShader. Each result goes through dynamic_cast, so a slot
// holding nothing or another shader class makes the caller skip that draw instead of failing.
constexpr int kShaderPlanShapeEntry = 95;
constexpr int kShaderSkirtEntry = 6;
constexpr int kShaderLineStripZEntry = 66;
// The lot's outline in 3D: a dark grey line just above the flat ground, drawn in interactive
// views while the snap grid (which marks the lot itself) is off.
constexpr uint32_t kLotOutlineColour = 0xC85A5A5A;
constexpr float kLotOutlineHeight = 1.0f;
// How far the plan's frame around the lot reaches beyond it.
constexpr float kOutsideReach = 120000.0f;
// The frame's colour on screen: grey, mostly opaque (bytes red, green, blue, alpha).
constexpr uint32_t kOutsideColour = 0xE0A0A0A0;

// 20-byte plan vertices (x, y = 0, z, and two zero texture coordinates).
std::shared_ptr<const PlanShapeRenderGeom> MakePlanGeom(const std::vector<Point2>& xz,
                                                        const std::vector<uint32_t>& indices) {
  std::vector<float> vertices;
  vertices.reserve(xz.size() * 5);
  // A plan point's y is the world z, so the point (3, 7) becomes the five floats 3, 0, 7, 0, 0.
  for (const Point2& p : xz) vertices.insert(vertices.end(), {p.x, 0.0f, p.y, 0.0f, 0.0f});
  return std::make_shared<PlanShapeRenderGeom>(vertices.data(), static_cast<int>(xz.size()),
                                               indices.data(), static_cast<int>(indices.size()));
}

}  // namespace

// Returns a static empty list for a variant outside the table, so the reference can be used
// without a check. Otherwise it points into variantLists_ and lasts only as long as that list is
// left alone.
const std::vector<uint32_t>& Terrain::VariantList(int32_t variant) const {
  static const std::vector<uint32_t> kNone;
  if (variant < 0 || variant >= static_cast<int32_t>(variantLists_.size())) return kNone;
  return variantLists_[static_cast<size_t>(variant)];
}

// Builds the shared tile geometry once and afterwards returns at the first line. The positions
// have the grid's cell sizes baked in, so variantGeoms_ must be emptied before a grid with other
// cell sizes is drawn. A false result means that the device, the index lists or the grid are still
// lacking, and a later call tries again.
bool Terrain::MakeVariantGeoms() {
  if (!variantGeoms_.empty()) return true;
  if (!Device() || variantLists_.empty() || !grid_.IsBuilt()) return false;
  std::vector<float> positions;
  positions.reserve(kTileVertexCount * 2);
  for (int32_t z = 0; z < kTileVertsPerSide; ++z) {
    for (int32_t x = 0; x < kTileVertsPerSide; ++x) {
      positions.push_back(static_cast<float>(x) * grid_.CellSizeX());
      positions.push_back(static_cast<float>(z) * grid_.CellSizeZ());
    }
  }
  const std::vector<TileHeightVertex> flat(kTileVertexCount,
                                           {0.0f, PackDirection({0.0f, 1.0f, 0.0f})});
  variantGeoms_.reserve(kTileVariantCount);
  for (int32_t variant = 0; variant < kTileVariantCount; ++variant) {
    const std::vector<uint32_t>& list = variantLists_[static_cast<size_t>(variant)];
    // Only variant 0 carries vertices. The others hold just an index list, and TileGeomInPass
    // pairs them with the positions of variant 0.
    const bool own = variant == 0;
    variantGeoms_.push_back(std::make_shared<TileRenderGeom>(
        own ? positions.data() : nullptr, own ? flat.data() : nullptr, own ? kTileVertexCount : 0,
        list.data(), static_cast<int>(list.size())));
  }
  return true;
}

// Rebuilds the tiles that a changed cell rectangle reaches, one row at a time: the arrays are
// computed in parallel, then stored and uploaded on the calling thread. Reusing `built` for each
// row limits the memory held to one row of tiles.
void Terrain::BuildTiles(const CellRect& cells, bool flat) {
  if (!grid_.IsBuilt() || variantLists_.empty()) return;
  const CellRect range = grid_.CellRectToTileRange(cells);
  if (range.IsEmpty()) return;
  // GL objects are made on this (the UI) thread only; without a device the tiles keep their
  // levels and bounds and get their geometry when rebuilt with one.
  const bool gpu = MakeVariantGeoms();
  const int32_t count = range.Width();
  std::vector<TileArrays> built(static_cast<size_t>(count));
  const std::vector<uint32_t>& fullList = variantLists_[0];
  for (int32_t row = range.z0; row < range.z1; ++row) {
    // Each task reads the grid and writes only its own element of `built`, so no lock is needed.
    // parallel_for returns when the whole row is done, which the loop below relies on.
    tbb::parallel_for(0, count, [&](int32_t i) {
      built[static_cast<size_t>(i)] = BuildTileArrays(grid_, range.x0 + i, row, flat, fullList);
    });
    for (int32_t i = 0; i < count; ++i) {
      const int32_t col = range.x0 + i;
      TileArrays& arrays = built[static_cast<size_t>(i)];
      TerrainTile& tile = tiles_[static_cast<size_t>(row * grid_.TilesX() + col)];
      // Starting from a default tile drops the geometry of the previous build; otherwise a tile
      // that has become flat would go on drawing its old heights.
      tile = TerrainTile{};
      tile.originX = static_cast<float>(col) * grid_.TileSizeX();
      tile.originZ = static_cast<float>(row) * grid_.TileSizeZ();
      tile.heightOffset = arrays.heightOffset;
      tile.pieces = arrays.pieces;
      // A flat tile has no geometry of its own: it is drawn with the shared zero heights, placed
      // at heightOffset.
      tile.flat = !arrays.pieces && arrays.heights.empty();
      tile.level = arrays.level;
      tile.bounds = arrays.bounds;
      if (arrays.pieces) {
        // A tile with pieces needs its own positions and indices, since its cells no longer follow
        // the regular pattern. If no triangle is left, it is marked as not drawable and gets no
        // geometry.
        tile.drawable = !arrays.pieceIndices.empty();
        if (tile.drawable && gpu)
          tile.geom = std::make_shared<TileRenderGeom>(
              arrays.pieceXZ.data(), arrays.heights.data(), static_cast<int>(arrays.heights.size()),
              arrays.pieceIndices.data(), static_cast<int>(arrays.pieceIndices.size()));
      } else if (!arrays.heights.empty() && gpu) {
        // A plain tile uploads only its heights; positions and indices come from the shared
        // variants.
        tile.geom = std::make_shared<TileRenderGeom>(nullptr, arrays.heights.data(),
                                                     kTileVertexCount, nullptr, 0);
      }
      arrays = TileArrays{};
    }
  }
}

// Remakes the wall around the lot's border, but only if the changed rectangle comes within two
// vertices of an edge; otherwise the present skirt stays. With 257 vertices along x, for example,
// an x1 of 255 or more counts as near.
void Terrain::BuildSkirt(const CellRect& work) {
  if (!(work.x0 <= 2 || work.z0 <= 2 || work.x1 >= grid_.VertsX() - 2 ||
        work.z1 >= grid_.VertsZ() - 2))
    return;
  skirt_.reset();
  if (!Device()) return;
  const std::vector<Point3> strip = BuildSkirtStrip(grid_);
  if (strip.size() >= 4)
    skirt_ =
        std::make_shared<SkirtRenderGeom>(strip.data(), static_cast<int>(strip.size()), nullptr, 0);
}

// Chooses each tile's level and index list for the current pass. It takes two loops because the
// stitching of a tile depends on its neighbours' levels, so drawLevels_ must be complete before
// the first flag is computed. The results hold until the next pass overwrites them.
void Terrain::UpdateTileLevels(const Frustum& frustum) {
  const int32_t tilesX = grid_.TilesX();
  const int32_t tilesZ = grid_.TilesZ();
  // If tiles_ does not match the grid's tile counts, row * tilesX + col would address the wrong
  // tile or none, so the levels are left as they are.
  if (tiles_.size() != static_cast<size_t>(tilesX) * static_cast<size_t>(tilesZ)) return;
  for (size_t i = 0; i < tiles_.size(); ++i) {
    TerrainTile& tile = tiles_[i];
    tile.drawLevel = frustum.IntersectsBox(tile.bounds) ? tile.level : kTileHidden;
    drawLevels_[i] = static_cast<uint8_t>(tile.drawLevel);
  }
  for (int32_t row = 0; row < tilesZ; ++row) {
    for (int32_t col = 0; col < tilesX; ++col) {
      TerrainTile& tile = tiles_[static_cast<size_t>(row * tilesX + col)];
      if (tile.drawLevel == kTileHidden) continue;
      // Sixteen lists are set aside per level, one for each combination of stitch flags: level 2
      // with flags 5 gives variant 37. The flags must stay below 16, or they would run into the
      // next level. Level 0 uses list 0 whatever its neighbours are.
      tile.variant =
          tile.drawLevel == 0
              ? 0
              : tile.drawLevel * 16 + TileStitchFlags(drawLevels_, tilesX, tilesZ, col, row);
    }
  }
}

// The draw inputs are one set shared by all terrains, so only the current terrain may write them.
// The sky receives a plain pointer taken from inputs.material, which is why both are set together
// here. A missing texture is published as an empty reference.
void Terrain::PublishDrawInputs() {
  if (Current() != this) return;
  TerrainDrawInputs& inputs = GetTerrainDrawInputs();
  inputs.tileCount = grid_.TilesX() * grid_.TilesZ();
  auto view = [](const ResRef<Texture>& texture) { return texture ? texture->view : TextureRef{}; };
  inputs.material = view(materialTexture_);
  inputs.nearDetail = view(nearDetailTexture_);
  inputs.farDetail = view(farDetailTexture_);
  StoreUvRows(coarseMapping_, inputs.coarseMapping);
  StoreUvRows(fineMapping_, inputs.fineMapping);
  // The horizon wall runs the ground's material out to the horizon.
  GetSkyInputs().groundTexture = inputs.material ? inputs.material.get() : nullptr;
}

void Terrain::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass || !grid_.IsBuilt()) return;
  // This comes before any of the early returns because TileGeomInPass, which also serves the
  // layers laid on the tiles, reads the levels chosen for this pass.
  UpdateTileLevels(pass->frustum);
  if (pass->kind == kPassPlan) {
    DrawPlan(*pass);
    return;
  }
  if (pass->kind == kPassDepthOnly || (pass->mask & kRenderNoGround)) return;
  // The sky's ground runs the material on past the lot, also while the lot itself is hidden.
  ReadyDrawTextures();
  if (!shownIn3D_) return;
  DrawTiles(*pass);
  if (skirt_ && pass->kind == kPassPerspective &&
      (pass->mask & (kRenderInteractive | kRenderFinal)))
    if (auto* skirt = dynamic_cast<SkirtShader*>(GetShader(kShaderSkirtEntry)))
      skirt->AddItem(skirt_);
  const Settings* settings = Settings::Global();
  // The mask is compared as a whole, so an interactive pass with any further flag set gets no
  // outline. Missing settings count as the grid being off.
  if (pass->mask == kRenderInteractive && !(settings && settings->ShowGrid)) DrawLotOutline();
}

// Queues the lot's border as one strip of five points, the last repeating the first to close the
// loop. The height is constant and does not follow raised or lowered ground. If no temporary
// buffer is available, the outline is left out of this pass.
void Terrain::DrawLotOutline() {
  RenderDevice* device = Device();
  auto* strips = dynamic_cast<LineStripShader*>(GetShader(kShaderLineStripZEntry));
  if (!device || !strips) return;
  const float w = grid_.Width();
  const float d = grid_.Depth();
  const float y = kLotOutlineHeight;
  const Point3 outline[5] = {{0, y, 0}, {0, y, d}, {w, y, d}, {w, y, 0}, {0, y, 0}};
  const TempBufferSlice vertices =
      device->VertexTemporaries().Append(outline, static_cast<uint32_t>(sizeof(outline)));
  if (vertices.buffer) strips->AddItem(vertices, 5, kLotOutlineColour);
}

void Terrain::ReadyDrawTextures() {
  // A material loaded before the device existed has only its picture so far.
  bool made = false;
  for (ResRef<Texture>* texture : {&materialTexture_, &nearDetailTexture_, &farDetailTexture_}) {
    const bool had = *texture && (*texture)->view;
    // ReadyTextureView stands before `|| made` so that it runs for every texture lacking a view;
    // the other way round, the first success would skip the remaining ones.
    made = (!had && ReadyTextureView(texture->get())) || made;
  }
  // Publishing is also needed when no view was made but the shared inputs hold another material,
  // for instance one published by another terrain.
  if (made || (materialTexture_ && GetTerrainDrawInputs().material != materialTexture_->view))
    PublishDrawInputs();
}

void Terrain::DrawTiles(RenderPass& /*pass*/) {
  TileBaseShader* base = TileBaseShaderOfPass();
  // Calling MakeVariantGeoms here as well lets the shared geometry appear at the first draw if no
  // device existed when the tiles were built.
  if (!base || !MakeVariantGeoms()) return;
  for (size_t i = 0; i < tiles_.size(); ++i) {
    TileDrawGeom geom;
    float placement[3];
    if (TileGeomInPass(static_cast<int32_t>(i), geom, placement))
      base->QueueTileItem(static_cast<int>(i), geom, placement);
  }
}

// Queues a layer on the visible tiles of a range whose x1 and z1 are inclusive, unlike the
// half-open rectangles in BuildTiles. With 4 tiles along x, an x1 of 9 is cut to 3; a range wholly
// outside ends up inverted and queues nothing. The tiles' levels must already be set for this
// pass.
void Terrain::QueueLayerOnTiles(TileRegionShader& shader, const TileRegionLayer& layer, int32_t x0,
                                int32_t z0, int32_t x1, int32_t z1) const {
  x0 = std::max(x0, 0);
  z0 = std::max(z0, 0);
  x1 = std::min(x1, grid_.TilesX() - 1);
  z1 = std::min(z1, grid_.TilesZ() - 1);
  for (int32_t tz = z0; tz <= z1; ++tz)
    for (int32_t tx = x0; tx <= x1; ++tx) {
      const int32_t index = tz * grid_.TilesX() + tx;
      TileDrawGeom geom;
      float placement[3];
      if (TileGeomInPass(index, geom, placement))
        shader.QueueTileItem(index, geom, placement, layer, false);
    }
}

// Assembles what a shader needs to draw one tile, or returns false if the tile is not to be drawn
// in this pass. Both outputs are written only on success, so callers must not read them after
// false.
bool Terrain::TileGeomInPass(int32_t index, TileDrawGeom& geom, float placement[3]) const {
  if (index < 0 || static_cast<size_t>(index) >= tiles_.size() || variantGeoms_.empty())
    return false;
  // Without the ground in 3D, nothing that lies on its tiles is drawn there either.
  if (!shownIn3D_) {
    const RenderPass* pass = CurrentPass();
    if (pass && pass->kind != kPassPlan) return false;
  }
  const TerrainTile& tile = tiles_[static_cast<size_t>(index)];
  if (tile.drawLevel == kTileHidden || !tile.drawable) return false;
  if (tile.pieces) {
    if (!tile.geom) return false;
    // One geometry fills all three roles here, and the tile's level is not used: a tile with
    // pieces is drawn in full at any level.
    geom.positions = geom.heights = geom.indices = tile.geom;
    geom.vertexCount = tile.geom->vertexCount;
    geom.indexCount = tile.geom->indexCount;
  } else {
    const std::shared_ptr<const TileRenderGeom>& shared = variantGeoms_[0];
    const std::shared_ptr<const TileRenderGeom>& variant =
        variantGeoms_[static_cast<size_t>(tile.variant)];
    geom.positions = shared;
    // Without heights of its own the tile takes the shared ones, which are all 0, so only
    // heightOffset in placement[1] raises it.
    geom.heights = tile.geom ? tile.geom : shared;
    geom.indices = variant;
    geom.vertexCount = kTileVertexCount;
    geom.indexCount = variant->indexCount;
  }
  placement[0] = tile.originX;
  placement[1] = tile.heightOffset;
  placement[2] = tile.originZ;
  return true;
}

// Draws the frame around the lot and, on screen, a drop shadow. Both shapes are cached with the
// lot's width and depth baked in, so they must be reset when the lot's size changes.
void Terrain::DrawPlan(RenderPass& pass) {
  auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kShaderPlanShapeEntry));
  if (!shapes) return;
  const float w = grid_.Width();
  const float d = grid_.Depth();
  if (!outsideMask_) {
    const float r = kOutsideReach;
    // Points 0 to 3 are the outer corners and 4 to 7 the lot's. The eight triangles cover the four
    // sides, two each, and leave the lot itself open.
    outsideMask_ =
        MakePlanGeom({{-r, d + r},
                      {w + r, d + r},
                      {w + r, -r},
                      {-r, -r},
                      {0.0f, d},
                      {w, d},
                      {w, 0.0f},
                      {0.0f, 0.0f}},
                     {0, 1, 4, 1, 5, 4, 1, 2, 5, 5, 2, 6, 6, 2, 7, 2, 3, 7, 3, 0, 4, 3, 4, 7});
  }
  // Output (printing, pictures, movies) shows the plan's own background outside the lot.
  const bool output = (pass.mask & kRenderFinal) != 0;
  const Settings* settings = Settings::Global();
  const uint32_t colour =
      output && settings ? (settings->PlanBackColor | 0xFF000000u) : kOutsideColour;
  shapes->AddItem(outsideMask_, nullptr, ColourFloats(colour), Matrix::Identity, kPlanDepthOff,
                  kPlanFirst);
  if (output) return;

  // A shadow band four pixels wide along the lot's near (z = 0) and right (x = w) edges.
  const float g = 4.0f * pass.pixelSize;
  // The band's width depends on the zoom: a pixelSize of 0.5 gives 2 units. The shape is remade
  // only when that width changes by 1e-5 or more.
  if (!dropShadow_ || std::fabs(g - dropShadowWidth_) >= 1e-5f) {
    dropShadowWidth_ = g;
    // The band starts g in from the left edge and ends g short of the far edge, so it looks like a
    // shadow shifted by g. Its two arms meet along the diagonal of the corner square.
    dropShadow_ =
        MakePlanGeom({{g, -g}, {g, 0.0f}, {w, 0.0f}, {w, d - g}, {w + g, d - g}, {w + g, -g}},
                     {0, 1, 2, 0, 2, 5, 2, 3, 4, 2, 4, 5});
  }
  shapes->AddItem(dropShadow_, nullptr, {100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f},
                  Matrix::Identity, kPlanDepthOff, kPlanFirst);
}

}  // namespace caldrix
