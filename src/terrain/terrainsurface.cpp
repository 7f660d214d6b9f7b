// The ground's surface handed out as polygons: clipped to outlines, as a textured patch, and
// tile by tile as the renderer shows it.

#include <algorithm>
#include <cmath>

#include "foundation/math/matrix.h"
#include "mesh/meshbuilder.h"
#include "outline/bsp2d.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

using PointPolygons = std::vector<std::vector<Point3>>;

// Below this a patch has no extent.
constexpr double kPatchMinExtent = 1e-5;

// Grid units to world units, in place.
void ScaleToWorld(std::vector<Point3>& polygon, float cellX, float cellZ) {
  // Only x and z are in cells. The y of a piece is already a height, on the same scale as the
  // grid's heights, so it stays as it is. With cells 12 wide, x 3.5 becomes 42.
  for (Point3& p : polygon) {
    p.x *= cellX;
    p.z *= cellZ;
  }
}

}  // namespace

// An index outside the tiles is ignored and the level is clamped to 0..kTileHidden.
// CollectTilePolygons reads the neighbours' levels, so a caller sets every tile's level before it
// collects the first one.
void Terrain::SetTileDrawLevel(int32_t index, int32_t level) {
  if (index < 0 || static_cast<size_t>(index) >= tiles_.size()) return;
  tiles_[static_cast<size_t>(index)].drawLevel = std::clamp(level, 0, kTileHidden);
}

// Appends the cell as one quad wound like the triangles of the tile index lists. It reads heights
// at col + 1 and row + 1, so (col, row) must be a cell, not a vertex of the last row or column.
void Terrain::AppendCellQuad(int32_t col, int32_t row, PointPolygons& out) const {
  const float cx = grid_.CellSizeX();
  const float cz = grid_.CellSizeZ();
  auto corner = [&](int32_t c, int32_t r) {
    return Point3{static_cast<float>(c) * cx, grid_.Height(c, r), static_cast<float>(r) * cz};
  };
  out.push_back(
      {corner(col, row), corner(col, row + 1), corner(col + 1, row + 1), corner(col + 1, row)});
}

// Appends the ground inside all the outlines at once: each cell's polygons are clipped by one
// outline after another, so what is left is their intersection. The box only picks the cells to
// visit and does not cut the polygons itself. Null outlines are skipped.
void Terrain::CollectSurfacePolygons(const Box3& box, const std::vector<const Bsp2D*>& outlines,
                                     PointPolygons& out) const {
  // Without an outline there is no common inside: nothing is exported.
  if (outlines.empty() || !grid_.IsBuilt() || box.IsEmpty()) return;
  CellRect rect = grid_.WorldRectToCellRect({box.minX, box.minZ, box.maxX, box.maxZ});
  // The upper ends are exclusive, so they may equal the number of cells: 5 vertices a side make
  // cells 0 to 3 and an end of 4. Pulling the lower ends down to them turns a box past the far
  // edge into an empty rectangle.
  rect.x1 = std::min(rect.x1, grid_.VertsX() - 1);
  rect.z1 = std::min(rect.z1, grid_.VertsZ() - 1);
  rect.x0 = std::min(rect.x0, rect.x1);
  rect.z0 = std::min(rect.z0, rect.z1);
  if (rect.IsEmpty()) return;
  PointPolygons cell;
  PointPolygons kept;
  for (int32_t row = rect.z0; row < rect.z1; ++row) {
    for (int32_t col = rect.x0; col < rect.x1; ++col) {
      cell.clear();
      if (const CellPieces* pieces = grid_.Pieces(grid_.Index(col, row))) {
        // Copied by value, because the scaling works in place and the grid's pieces must stay in
        // grid units.
        for (std::vector<Point3> polygon : pieces->polygons) {
          ScaleToWorld(polygon, grid_.CellSizeX(), grid_.CellSizeZ());
          cell.push_back(std::move(polygon));
        }
      } else {
        AppendCellQuad(col, row, cell);
      }
      for (const Bsp2D* outline : outlines) {
        if (!outline) continue;
        kept.clear();
        for (const std::vector<Point3>& polygon : cell)
          outline->ClipPointPolygons(polygon, kept, nullptr);
        // The result of this outline becomes the input of the next one.
        cell.swap(kept);
        if (cell.empty()) break;
      }
      for (std::vector<Point3>& polygon : cell) out.push_back(std::move(polygon));
    }
  }
}

// Builds one mesh of the ground common to the outlines, raised by yOffset. The whole patch is
// dropped when its highest raised point lies below minTop.
void Terrain::BuildGroundPatchMesh(MeshList& out, const std::vector<const Bsp2D*>& outlines,
                                   MaterialRef material, const Matrix& uvMatrix, float yOffset,
                                   float minTop) const {
  // The union of the bounds is larger than the common inside, which does no harm: it only limits
  // the cells, and the clipping does the rest.
  DBox3 all;
  for (const Bsp2D* outline : outlines) {
    if (!outline || outline->Bounds().IsEmpty()) continue;
    const DBox3& b = outline->Bounds();
    all.AddPoint({b.minX, b.minY, b.minZ});
    all.AddPoint({b.maxX, b.maxY, b.maxZ});
  }
  // Both extents must be tiny for the patch to be dropped, so a long, thin strip still goes on.
  if (all.IsEmpty() ||
      (all.maxX - all.minX < kPatchMinExtent && all.maxZ - all.minZ < kPatchMinExtent))
    return;
  const Box3 box{static_cast<float>(all.minX), static_cast<float>(all.minY),
                 static_cast<float>(all.minZ), static_cast<float>(all.maxX),
                 static_cast<float>(all.maxY), static_cast<float>(all.maxZ)};
  PointPolygons polygons;
  CollectSurfacePolygons(box, outlines, polygons);
  if (polygons.empty()) return;
  const Matrix& m = uvMatrix;
  auto vertex = [&](const Point3& p) {
    MeshVertex v;
    v.position = p;
    v.normal = {0.0f, 1.0f, 0.0f};
    // An affine map with the translation in row 3. The y used here already includes yOffset, since
    // the points are raised before this is called.
    v.u = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    v.v = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    return v;
  };
  MeshBuilder builder(true);
  float highest = -3.4e38f;
  for (std::vector<Point3>& polygon : polygons) {
    if (polygon.size() < 3) continue;
    for (Point3& p : polygon) {
      p.y += yOffset;
      highest = std::max(highest, p.y);
    }
    // A fan from the first corner, which needs convex polygons: four corners give triangles 0-1-2
    // and 0-2-3.
    for (size_t k = 2; k < polygon.size(); ++k)
      builder.AddTriangle(vertex(polygon[0]), vertex(polygon[k - 1]), vertex(polygon[k]));
  }
  if (highest < minTop) return;
  builder.EmitMesh(out, std::move(material), true);
}

// Appends the tile as its draw level shows it, without clearing the outputs. Only a tile with
// pieces at level 0 goes cell by cell and can yield walls; otherwise its triangles come from a
// shared index list chosen by level and stitching.
void Terrain::CollectTilePolygons(const TerrainTile& tile, int32_t tx, int32_t tz,
                                  PointPolygons& surfaces, PointPolygons& walls) const {
  const int32_t tilesX = grid_.TilesX();
  const int32_t tilesZ = grid_.TilesZ();
  if (!grid_.IsBuilt() || tx < 0 || tz < 0 || tx >= tilesX || tz >= tilesZ) return;
  const int32_t col0 = tx * kTerrainTileCells;
  const int32_t row0 = tz * kTerrainTileCells;
  const float cx = grid_.CellSizeX();
  const float cz = grid_.CellSizeZ();

  if (tile.drawLevel == 0 && tile.pieces) {
    for (int32_t row = row0; row < row0 + kTerrainTileCells; ++row) {
      for (int32_t col = col0; col < col0 + kTerrainTileCells; ++col) {
        const CellPieces* pieces = grid_.Pieces(grid_.Index(col, row));
        if (!pieces) {
          AppendCellQuad(col, row, surfaces);
          continue;
        }
        for (size_t i = 0; i < pieces->polygons.size(); ++i) {
          std::vector<Point3> polygon = pieces->polygons[i];
          ScaleToWorld(polygon, cx, cz);
          // Polygons from wallIndex on are walls, and a negative index means there are none. With
          // wallIndex 2 and five polygons, 0 and 1 are surfaces and 2 to 4 walls.
          const bool wall = pieces->wallIndex >= 0 && i >= static_cast<size_t>(pieces->wallIndex);
          (wall ? walls : surfaces).push_back(std::move(polygon));
        }
      }
    }
    return;
  }

  // The neighbours' draw levels, an index beyond the grid clamped to the tile itself.
  auto levelAt = [&](int32_t x, int32_t z) {
    x = std::clamp(x, 0, tilesX - 1);
    z = std::clamp(z, 0, tilesZ - 1);
    const size_t index =
        static_cast<size_t>(z) * static_cast<size_t>(tilesX) + static_cast<size_t>(x);
    // The tile's own level comes from the argument, so a side on the lot's boundary compares equal
    // and gets no stitching.
    if (x == tx && z == tz) return tile.drawLevel;
    return index < tiles_.size() ? tiles_[index].drawLevel : tile.drawLevel;
  };
  int32_t flags = 0;
  if (levelAt(tx - 1, tz) != tile.drawLevel) flags |= kStitchLowX;
  if (levelAt(tx + 1, tz) != tile.drawLevel) flags |= kStitchHighX;
  if (levelAt(tx, tz + 1) != tile.drawLevel) flags |= kStitchHighZ;
  if (levelAt(tx, tz - 1) != tile.drawLevel) flags |= kStitchLowZ;

  auto vertex = [&](int32_t col, int32_t row) {
    return Point3{static_cast<float>(col) * cx, grid_.Height(col, row),
                  static_cast<float>(row) * cz};
  };
  const int32_t side = kTerrainTileCells;
  // A flat tile at the coarsest level with no side to stitch needs just its four corners.
  if (tile.drawLevel == kTileLevels - 1 && flags == 0 && tile.flat) {
    surfaces.push_back({vertex(col0, row0), vertex(col0, row0 + side),
                        vertex(col0 + side, row0 + side), vertex(col0 + side, row0)});
    return;
  }
  const int32_t level = std::clamp(tile.drawLevel, 0, kTileLevels - 1);
  // Each level has 16 variants, one per combination of the four side flags: level 2 with flags 5
  // is variant 37.
  const std::vector<uint32_t>& list = VariantList(level * 16 + flags);
  for (size_t i = 0; i + 2 < list.size(); i += 3) {
    std::vector<Point3> triangle;
    triangle.reserve(3);
    for (size_t k = 0; k < 3; ++k) {
      const auto v = static_cast<int32_t>(list[i + k]);
      // Undoes the row-by-row vertex numbering: with 17 vertices a side, 40 would be column 6 of
      // row 2.
      triangle.push_back(vertex(col0 + v % kTileVertsPerSide, row0 + v / kTileVertsPerSide));
    }
    surfaces.push_back(std::move(triangle));
  }
}

}  // namespace caldrix
