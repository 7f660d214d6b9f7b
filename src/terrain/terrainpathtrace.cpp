#include "terrain/terrainpathtrace.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "objects/object.h"
#include "objects/typeids.h"
#include "persist/settings.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/framerender.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscene.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "render/shaders/lights/sunlight.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

// The default wall colour (packed red in the low byte) when no settings exist.
constexpr uint32_t kFallbackWallColour = 0xFF004000;

// The ground material as the tracer sees it: the terrain's texture, fully rough, emitting
// nothing. Its coordinates come from the ground's own texture mapping.
PtMaterialDesc GroundDesc(Terrain& terrain, PtScene& scene) {
  PtMaterialDesc desc;
  desc.owner = &terrain;
  desc.colourImage = scene.AddTexture(terrain.GetTexture(), false, 0);
  desc.pbrImage = scene.AddTexture(GetDefaultTexture(kDefaultWhite), true, 0);
  desc.pbr = {0.0f, 0.0f, 0.0f};
  return desc;
}

void MapGround(const Matrix& mapping, MeshVertex& vertex) {
  Point3 uv;
  mapping.TransformCoord(uv, {vertex.position.x, 0.0f, vertex.position.z});
  vertex.u = uv.x;
  vertex.v = uv.y;
}

// Flat-shaded triangles of convex polygons (fans), the normal of each polygon turned up for
// tops (`up`) and left as wound for walls.
void AddPolygons(const std::vector<std::vector<Point3>>& polygons, bool up,
                 std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices) {
  for (const std::vector<Point3>& polygon : polygons) {
    if (polygon.size() < 3) continue;
    // Newell's plane: robust for any planar polygon, whatever its first corner. A polygon of
    // next to no area (its normal too short to be made unit) is left out.
    Plane plane;
    ComputePolygonPlane(plane, polygon.data(), static_cast<int>(polygon.size()));
    Point3 normal{plane.a, plane.b, plane.c};
    if (Dot(normal, normal) < 0.5f) continue;
    if (up && normal.y < 0.0f) normal = -normal;
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const Point3& p : polygon) vertices.push_back({p, normal, 0.0f, 0.0f});
    for (uint32_t i = 1; i + 1 < polygon.size(); ++i) {
      indices.push_back(base);
      indices.push_back(base + i);
      indices.push_back(base + i + 1);
    }
  }
}

void AddGroundMesh(Terrain& terrain, PtScene& scene, const std::vector<MeshVertex>& vertices,
                   const std::vector<uint32_t>& indices, const PtMaterialDesc& desc) {
  scene.AddMesh(&terrain, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                static_cast<int>(indices.size()), desc, Matrix::Identity, Matrix::Identity,
                kPtMaskTerrain, nullptr);
}

// What a tile's bake draws: the ground itself, then every shown area, accent and overlay
// whose box the bake's view meets, as the rasteriser draws them on the ground. Areas on
// layers other than the current one are drawn too: blocking inactive layers only locks them,
// and pictures for files show them as they are.
class PtTileItems final : public RenderItems {
 public:
  PtTileItems(Terrain& terrain, const std::vector<Object*>* objects, const RenderPass& pass)
      : terrain_(terrain), objects_(objects), pass_(pass) {}

  void Queue() override {
    terrain_.Draw();
    if (!objects_) return;
    for (Object* object : *objects_) {
      if (!object) break;
      if (object == &terrain_ || (object->flags & Object::kHidden)) continue;
      if (!object->IsKindOf(kRegionTypeId) && !object->IsKindOf(kAccentTypeId) &&
          !object->IsKindOf(kOverlayTypeId))
        continue;
      if (!pass_.frustum.IntersectsBox(object->GetBox3())) continue;
      // Once, whatever kinds it is: a second draw would blend a see-through area twice.
      object->Draw();
    }
  }

 private:
  Terrain& terrain_;
  const std::vector<Object*>* objects_;
  const RenderPass& pass_;
};

// A tile whose top texture is baked once every tile's geometry is in.
struct TileBake {
  int32_t level = 0;
  Box3 box;
  PtImage* colour = nullptr;
  PtImage* pbr = nullptr;
};

PtImage* NewImage(PtScene& scene) {
  auto image = std::make_unique<PtImage>();
  PtImage* made = image.get();
  scene.AddImage(std::move(image));
  return made;
}

bool CanBakeTiles() {
  const RenderDevice* device = Device();
  return device && device->IsCreated() && CurrentPass();
}

class TerrainPtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    auto* terrain = dynamic_cast<Terrain*>(&object);
    if (!terrain) return;
    const RenderPass* pass = CurrentPass();
    AddTerrain(*terrain, scene, pass ? pass->eye : Point3{});
  }
};

}  // namespace

int32_t PtTileTextureLevel(float distance) {
  for (int32_t level = 0; level + 1 < kPtTileTextureLevels; ++level)
    if (distance <= kPtTileLevelStep * static_cast<float>(level + 1)) return level;
  return kPtTileTextureLevels - 1;
}

float PtTileEyeDistance(const Point3& eye, float centreX, float centreZ, float maxY) {
  const float dx = eye.x - centreX;
  const float dz = eye.z - centreZ;
  const float dy = eye.y > maxY ? eye.y - maxY : 0.0f;
  return std::sqrt(dx * dx + dz * dz + dy * dy);
}

void AddGroundRing(Terrain& terrain, PtScene& scene) {
  const TerrainGrid& grid = terrain.Grid();
  if (!grid.IsBuilt()) return;
  const float w = grid.Width();
  const float d = grid.Depth();
  const float r = kPtGroundRingWidth;
  const float corners[8][2] = {{-r, d + r}, {w + r, d + r}, {w + r, -r}, {-r, -r},
                               {0.0f, d},   {w, d},         {w, 0.0f},   {0.0f, 0.0f}};
  std::vector<MeshVertex> vertices;
  for (const auto& c : corners) {
    MeshVertex vertex{{c[0], 0.0f, c[1]}, {0.0f, 1.0f, 0.0f}, 0.0f, 0.0f};
    MapGround(terrain.GroundTextureMapping(), vertex);
    vertices.push_back(vertex);
  }
  const std::vector<uint32_t> indices = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5,
                                         2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
  AddGroundMesh(terrain, scene, vertices, indices, GroundDesc(terrain, scene));
}

void AddTerrain(Terrain& terrain, PtScene& scene, const Point3& eye) {
  AddGroundRing(terrain, scene);
  const TerrainGrid& grid = terrain.Grid();
  if (!grid.IsBuilt()) return;
  const int32_t tilesX = grid.TilesX();
  const int32_t tilesZ = grid.TilesZ();
  const float sizeX = grid.TileSizeX();
  const float sizeZ = grid.TileSizeZ();
  const std::vector<TerrainTile>& tiles = terrain.Tiles();
  const size_t count = std::min(tiles.size(), static_cast<size_t>(tilesX) * tilesZ);

  // Every level first: a tile's stitching reads its neighbours' levels.
  std::vector<int32_t> previous(count);
  std::vector<int32_t> textureLevels(count);
  for (size_t index = 0; index < count; ++index) {
    const TerrainTile& tile = tiles[index];
    previous[index] = tile.drawLevel;
    const auto tx = static_cast<int32_t>(index % static_cast<size_t>(tilesX));
    const auto tz = static_cast<int32_t>(index / static_cast<size_t>(tilesX));
    const float maxY = tile.bounds.IsEmpty() ? 0.0f : tile.bounds.maxY;
    const float distance = PtTileEyeDistance(eye, (static_cast<float>(tx) + 0.5f) * sizeX,
                                             (static_cast<float>(tz) + 0.5f) * sizeZ, maxY);
    textureLevels[index] = PtTileTextureLevel(distance);
    const int32_t level = tile.pieces ? 0 : std::max(tile.level, std::min(textureLevels[index], 4));
    terrain.SetTileDrawLevel(static_cast<int32_t>(index), level);
  }

  const Settings* settings = Settings::Global();
  const uint32_t wallColour = settings ? settings->TerrainWallColor : kFallbackWallColour;
  PtMaterialDesc wallDesc;
  wallDesc.owner = &terrain;
  float wallLinear[3];
  StoreLinearColour(wallLinear, wallColour);
  wallDesc.colour = {wallLinear[0], wallLinear[1], wallLinear[2], 1.0f};
  wallDesc.pbr = {0.0f, 0.0f, 0.0f};
  // Without a render device (no bake) the tops take the ground's own texture.
  const bool bake = CanBakeTiles();
  const PtMaterialDesc groundDesc = GroundDesc(terrain, scene);
  const Matrix& mapping = terrain.GroundTextureMapping();
  std::vector<TileBake> bakes;

  std::vector<std::vector<Point3>> surfaces;
  std::vector<std::vector<Point3>> walls;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  for (size_t index = 0; index < count; ++index) {
    surfaces.clear();
    walls.clear();
    const auto tx = static_cast<int32_t>(index % static_cast<size_t>(tilesX));
    const auto tz = static_cast<int32_t>(index / static_cast<size_t>(tilesX));
    terrain.CollectTilePolygons(tiles[index], tx, tz, surfaces, walls);
    vertices.clear();
    indices.clear();
    AddPolygons(walls, false, vertices, indices);
    AddGroundMesh(terrain, scene, vertices, indices, wallDesc);
    vertices.clear();
    indices.clear();
    AddPolygons(surfaces, true, vertices, indices);
    if (!bake) {
      for (MeshVertex& vertex : vertices) MapGround(mapping, vertex);
      AddGroundMesh(terrain, scene, vertices, indices, groundDesc);
      continue;
    }
    // The tile's own picture, north (+z) at its top row.
    TileBake tileBake;
    tileBake.level = textureLevels[index];
    const TerrainTile& tile = tiles[index];
    const float minX = static_cast<float>(tx) * sizeX;
    const float minZ = static_cast<float>(tz) * sizeZ;
    const float minY = tile.bounds.IsEmpty() ? 0.0f : tile.bounds.minY;
    const float maxY = tile.bounds.IsEmpty() ? 0.0f : tile.bounds.maxY;
    tileBake.box = Box3{minX, minY, minZ, minX + sizeX, maxY, minZ + sizeZ};
    for (MeshVertex& vertex : vertices) {
      vertex.u = (vertex.position.x - minX) / sizeX;
      vertex.v = 1.0f - (vertex.position.z - minZ) / sizeZ;
    }
    tileBake.colour = NewImage(scene);
    tileBake.pbr = NewImage(scene);
    PtMaterialDesc topDesc;
    topDesc.owner = &terrain;
    topDesc.colourImage = tileBake.colour;
    topDesc.pbrImage = tileBake.pbr;
    topDesc.pbr = {1.0f, 1.0f, 1.0f};
    AddGroundMesh(terrain, scene, vertices, indices, topDesc);
    bakes.push_back(tileBake);
  }
  // One target set per texture level in use, 1024 pixels a side at level 0, halving per level.
  // The bakes are the long part of a ground's addition: the bar moves and a cancel is heard
  // after each (the tiles left unbaked are dropped with the scene).
  std::unique_ptr<RenderTargetSet> sets[kPtTileTextureLevels];
  for (size_t done = 0; done < bakes.size(); ++done) {
    const TileBake& tileBake = bakes[done];
    std::unique_ptr<RenderTargetSet>& set = sets[tileBake.level];
    if (!set) {
      const int side = kPtTileTextureSize >> tileBake.level;
      set = std::make_unique<RenderTargetSet>(side, side, nullptr, false);
    }
    BakeTileTexture(terrain, scene, *set, tileBake.box, *tileBake.colour, *tileBake.pbr);
    if (!scene.buildProgress.Step(done + 1, bakes.size())) break;
  }
  for (size_t index = 0; index < count; ++index)
    terrain.SetTileDrawLevel(static_cast<int32_t>(index), previous[index]);
}

void BakeTileTexture(Terrain& terrain, PtScene& scene, RenderTargetSet& set, const Box3& tile,
                     PtImage& colour, PtImage& pbr) {
  RenderDevice* device = Device();
  RenderPass* current = CurrentPass();
  if (!device || !device->IsCreated() || !current) return;
  const float width = std::max(tile.maxX - tile.minX, 1.0f);
  const float depth = std::max(tile.maxZ - tile.minZ, 1.0f);
  // Straight down on the tile's centre from height 0: view x is world x, view y world z, view
  // depth -y.
  const float centreX = (tile.minX + tile.maxX) * 0.5f;
  const float centreZ = (tile.minZ + tile.maxZ) * 0.5f;
  Matrix view;
  view.SetLookAt({centreX, 0.0f, centreZ}, {centreX, -1.0f, centreZ}, {0.0f, 0.0f, 1.0f});
  Matrix world = view;
  world.Invert();
  // Orthographic over the tile, its depth a little beyond its lowest and highest ground.
  Matrix projection;
  projection.SetOrthographic(width * 0.5f, depth * 0.5f, -tile.maxY - kPtTileBakeMargin,
                             kPtTileBakeMargin - tile.minY);
  RenderPassParams params;
  params.kind = kPassTopDown;
  params.mask = kRenderProbe;
  params.targetSet = &set;
  params.camera = {view, world};
  params.projection = projection;
  params.fieldOfView = 1.5707963f;
  params.nearPlane = -7200.0f;
  params.farPlane = 14400.0f;
  params.options = &current->options;
  RenderPass pass(params);
  {
    RenderPassScope previous;
    RenderPass::Apply(&pass);
    PtTileItems items(terrain, scene.designObjects, pass);
    device->RenderFrame(&items, 0, nullptr);
    platform::gpu::SetRenderTargets({}, nullptr);
  }
  pbr.LoadFromTexture(set.GBuffer2().shaderResourceView, true, kPtRGBA8);
  // The ground is opaque: whatever the blending of the areas left in the albedo target's alpha
  // must not cut holes in it.
  colour.LoadFromTexture(set.colour.shaderResourceView, false, kPtRGBA8Srgb, true);
}

std::unique_ptr<PtObjectSource> MakeTerrainPtSource() {
  return std::make_unique<TerrainPtSource>();
}

}  // namespace caldrix
