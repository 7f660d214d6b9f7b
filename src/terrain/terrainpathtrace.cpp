#include "terrain/terrainpathtrace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "persist/settings.h"
#include "render/device/renderpass.h"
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
  for (size_t index = 0; index < count; ++index) {
    const TerrainTile& tile = tiles[index];
    previous[index] = tile.drawLevel;
    const auto tx = static_cast<int32_t>(index % static_cast<size_t>(tilesX));
    const auto tz = static_cast<int32_t>(index / static_cast<size_t>(tilesX));
    const float maxY = tile.bounds.IsEmpty() ? 0.0f : tile.bounds.maxY;
    const float distance = PtTileEyeDistance(eye, (static_cast<float>(tx) + 0.5f) * sizeX,
                                             (static_cast<float>(tz) + 0.5f) * sizeZ, maxY);
    const int32_t level =
        tile.pieces ? 0 : std::max(tile.level, std::min(PtTileTextureLevel(distance), 4));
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
  const PtMaterialDesc topDesc = GroundDesc(terrain, scene);
  const Matrix& mapping = terrain.GroundTextureMapping();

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
    for (MeshVertex& vertex : vertices) MapGround(mapping, vertex);
    AddGroundMesh(terrain, scene, vertices, indices, topDesc);
  }
  for (size_t index = 0; index < count; ++index)
    terrain.SetTileDrawLevel(static_cast<int32_t>(index), previous[index]);
}

std::unique_ptr<PtObjectSource> MakeTerrainPtSource() {
  return std::make_unique<TerrainPtSource>();
}

}  // namespace caldrix
