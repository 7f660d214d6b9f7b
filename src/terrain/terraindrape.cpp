// Laying flat meshes onto the ground: cut into blocks of grid cells, every vertex lifted.

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "mesh/meshbuilder.h"
#include "outline/bsp2d.h"
#include "outline/polygonclip.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

using Polygons = std::vector<std::vector<MeshVertex>>;

// The roughness that any graded cell reports: it always forces the finest step.
constexpr float kGradedRoughness = 9999999.0f;
// A surface piece of a graded cell that is this close to vertical is a wall, not ground.
constexpr float kVerticalNormalY = 1e-5f;
// Height range and tolerance of the trees that split a piece along a graded cell's planes.
constexpr double kPieceTreeHeight = 3600.0;
constexpr double kPieceTreeTolerance = 1e-4;
// Faces whose normal rises above this follow the ground's normal when they are lifted.
constexpr float kNearlyHorizontalY = 0.9f;

// The step for a roughness: the rougher the ground, the smaller the blocks.
int32_t StepForRoughness(float roughness) {
  if (roughness > 16.0f) return 1;
  if (roughness > 8.0f) return 2;
  if (roughness > 4.0f) return 3;
  if (roughness > 2.0f) return 4;
  return 8;
}

// The boundaries lo, lo + step, ... up to and always ending at hi.
std::vector<int32_t> Boundaries(int32_t lo, int32_t hi, int32_t step) {
  std::vector<int32_t> out;
  for (int32_t d = lo;; d += step) {
    out.push_back(std::min(d, hi));
    if (d >= hi) break;
  }
  return out;
}

// Splits every polygon of `polygons` at axis = value: the part at or above stays, the part
// below is appended to `below` (when not empty).
void SplitAll(Polygons& polygons, int axis, float value, Polygons* below) {
  Polygons kept;
  kept.reserve(polygons.size());
  std::vector<MeshVertex> above;
  std::vector<MeshVertex> under;
  for (const std::vector<MeshVertex>& polygon : polygons) {
    SplitVerticesByAxis(polygon, above, under, axis, value);
    if (!above.empty()) kept.push_back(above);
    if (below && !under.empty()) below->push_back(under);
  }
  polygons = std::move(kept);
}

// A part of a draped polygon that lies over one plane of a graded cell lifts onto that plane
// (grid units in x and z), not onto whatever the height query finds first at its edges:
// vertices on a step's edge would otherwise take the other side's height.
struct GradedPlane {
  Plane plane;
  bool valid = false;
};

// Cuts `piece` (grid units) along every surface polygon of a graded cell: one part per plane
// it overlaps, so no part spans a step.
void SplitAlongPieces(const CellPieces& cell, const std::vector<MeshVertex>& piece, Polygons& out,
                      std::vector<GradedPlane>& planes) {
  const size_t surfaces =
      cell.wallIndex < 0 ? cell.polygons.size() : static_cast<size_t>(cell.wallIndex);
  for (size_t i = 0; i < surfaces && i < cell.polygons.size(); ++i) {
    const std::vector<Point3>& surface = cell.polygons[i];
    if (surface.size() < 3) continue;
    Plane plane;
    ComputePolygonPlane(plane, surface.data(), static_cast<int>(surface.size()));
    if (std::fabs(plane.b) <= kVerticalNormalY) continue;
    Bsp2D tree;
    tree.SetTolerance(kPieceTreeTolerance);
    tree.BuildFromPoints(surface, -kPieceTreeHeight, kPieceTreeHeight, false, 0.0f);
    Polygons kept;
    tree.ClipPolygons(piece, kept, nullptr, Bsp2D::Keep::kInside);
    for (std::vector<MeshVertex>& part : kept) {
      if (part.size() < 3) continue;
      out.push_back(std::move(part));
      planes.push_back({plane, true});
    }
  }
}

}  // namespace

float MeasureTerrainRoughness(const TerrainGrid& grid, const CellRect& rect) {
  if (rect.z1 <= rect.z0 || rect.x1 <= rect.x0) return 0.0f;
  const float cx = grid.CellSizeX();
  const float cz = grid.CellSizeZ();
  auto world = [&](int32_t col, int32_t row) {
    return Point3{static_cast<float>(col) * cx, grid.Height(col, row),
                  static_cast<float>(row) * cz};
  };
  const Point3 corners[4] = {world(rect.x0, rect.z0), world(rect.x0, rect.z1 - 1),
                             world(rect.x1 - 1, rect.z1 - 1), world(rect.x1 - 1, rect.z0)};
  Plane plane;
  ComputePolygonPlane(plane, corners, 4);
  float largest = 0.0f;
  for (int32_t row = rect.z0; row < rect.z1; ++row) {
    for (int32_t col = rect.x0; col < rect.x1; ++col) {
      if (grid.Pieces(grid.Index(col, row))) return kGradedRoughness;
      largest = std::max(largest, std::fabs(plane.Distance(world(col, row))));
    }
  }
  return largest;
}

int32_t Terrain::ChooseDrapeStep(const MeshList& meshes, CellRect* rectOut) const {
  Box3 all;
  for (const std::unique_ptr<Mesh>& mesh : meshes) {
    if (!mesh || mesh->Bounds().IsEmpty()) continue;
    all.AddPoint(mesh->Bounds().Min());
    all.AddPoint(mesh->Bounds().Max());
  }
  if (all.IsEmpty()) return 0;
  const CellRect rect = grid_.WorldRectToCellRect({all.minX, all.minZ, all.maxX, all.maxZ});
  if (rect.IsEmpty()) return 0;
  int32_t step = StepForRoughness(MeasureTerrainRoughness(grid_, rect));
  step = std::max(1, std::min({step, rect.x1 - rect.x0, rect.z1 - rect.z0}));
  if (rectOut) *rectOut = rect;
  return step;
}

int32_t Terrain::DrapeMeshes(MeshList& meshes, bool addToGround) const {
  if (meshes.empty()) return 0;
  CellRect rect;
  const int32_t step = ChooseDrapeStep(meshes, &rect);
  if (step == 0) return 0;
  MeshList draped;
  for (const std::unique_ptr<Mesh>& mesh : meshes)
    if (mesh) DrapeMesh(draped, *mesh, rect, step, addToGround);
  meshes = std::move(draped);
  return step;
}

void Terrain::DrapeMesh(MeshList& out, const Mesh& source, const CellRect& rect, int32_t step,
                        bool addToGround) const {
  const MeshGeometry& geometry = source.Geometry();
  Polygons polygons;
  polygons.reserve(geometry.indices.size() / 3);
  for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
    polygons.push_back({geometry.vertices[geometry.indices[i]],
                        geometry.vertices[geometry.indices[i + 1]],
                        geometry.vertices[geometry.indices[i + 2]]});
  }
  DrapePolygons(polygons, rect, step, addToGround);
  MeshBuilder builder(true);
  for (const std::vector<MeshVertex>& polygon : polygons) builder.AddConvexPolygon(polygon);
  if (builder.indices.empty()) return;
  builder.EmitMesh(out, source.GetMaterial(), true);
}

void Terrain::DrapePolygons(std::vector<std::vector<MeshVertex>>& polygons, const CellRect& rect,
                            int32_t step, bool addToGround) const {
  if (!grid_.IsBuilt() || step < 1 || rect.IsEmpty()) {
    polygons.clear();
    return;
  }
  const int32_t x0c = std::max(rect.x0, 0);
  const int32_t z0c = std::max(rect.z0, 0);
  const int32_t x1c = std::min(rect.x1 + 1, grid_.VertsX() - 1);
  const int32_t z1c = std::min(rect.z1 + 1, grid_.VertsZ() - 1);
  if (x1c <= x0c || z1c <= z0c) {
    polygons.clear();
    return;
  }
  const int32_t tableW = x1c - x0c;
  std::vector<Polygons> table(static_cast<size_t>(tableW) * static_cast<size_t>(z1c - z0c));
  auto entry = [&](int32_t col, int32_t row) -> Polygons& {
    return table[static_cast<size_t>(row - z0c) * static_cast<size_t>(tableW) +
                 static_cast<size_t>(col - x0c)];
  };

  for (std::vector<MeshVertex>& polygon : polygons) {
    for (MeshVertex& v : polygon) {
      v.position.x *= grid_.InvCellSizeX();
      v.position.z *= grid_.InvCellSizeZ();
    }
  }

  // Strips along z, each cut into blocks along x; a block's pieces are kept under its highest
  // cell. Parts before the first boundaries have no cell in the table and are dropped.
  const std::vector<int32_t> rowsAt = Boundaries(z0c, z1c, step);
  const std::vector<int32_t> colsAt = Boundaries(x0c, x1c, step);
  Polygons strip;
  for (int32_t d : rowsAt) {
    strip.clear();
    SplitAll(polygons, 2, static_cast<float>(d), &strip);
    if (d <= z0c || strip.empty()) continue;
    for (int32_t h : colsAt) {
      Polygons block;
      SplitAll(strip, 0, static_cast<float>(h), &block);
      if (h <= x0c || block.empty()) continue;
      Polygons& pieces = entry(h - 1, d - 1);
      for (std::vector<MeshVertex>& piece : block) pieces.push_back(std::move(piece));
    }
  }

  // Gathered cell by cell in row order; at step 1 the pieces over a graded cell are split
  // along its planes, so each lands on a single one.
  polygons.clear();
  std::vector<GradedPlane> planes;
  for (int32_t row = z0c; row < z1c; ++row) {
    for (int32_t col = x0c; col < x1c; ++col) {
      Polygons& pieces = entry(col, row);
      const CellPieces* graded = step == 1 ? grid_.Pieces(grid_.Index(col, row)) : nullptr;
      for (std::vector<MeshVertex>& piece : pieces) {
        if (graded) {
          SplitAlongPieces(*graded, piece, polygons, planes);
        } else {
          polygons.push_back(std::move(piece));
          planes.push_back({});
        }
      }
      pieces.clear();
    }
  }

  const float cx = grid_.CellSizeX();
  const float cz = grid_.CellSizeZ();
  for (size_t i = 0; i < polygons.size(); ++i) {
    const GradedPlane& graded = planes[i];
    Point3 planeNormal{0.0f, 1.0f, 0.0f};
    if (graded.valid) {
      // The plane's normal in world units (x and z were divided by the cell sizes).
      planeNormal = {graded.plane.a / cx, graded.plane.b, graded.plane.c / cz};
      if (planeNormal.y < 0.0f) planeNormal = planeNormal * -1.0f;
      planeNormal.Normalize();
    }
    for (MeshVertex& v : polygons[i]) {
      Point3 normal = planeNormal;
      float ground = 0.0f;
      if (graded.valid) {
        const Plane& p = graded.plane;
        ground = -(p.a * v.position.x + p.c * v.position.z + p.d) / p.b;
        normal = planeNormal;
      }
      v.position.x *= cx;
      v.position.z *= cz;
      if (!graded.valid) ground = grid_.GetHeightAt(v.position.x, v.position.z, &normal);
      if (!addToGround) {
        v.position.y = ground;
        v.normal = normal;
      } else {
        v.position.y += ground;
        if (std::fabs(v.normal.y) > kNearlyHorizontalY) v.normal = normal;
      }
    }
  }
}

}  // namespace caldrix
