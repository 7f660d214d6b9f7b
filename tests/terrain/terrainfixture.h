#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "mesh/mesh.h"
#include "objects/objectsfixture.h"
#include "persist/settings.h"
#include "terrain/graderequest.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"

namespace caldrix::test {

// A design's terrain over a square lot at automatic resolution (a 384 lot: 64 × 64 cells of 6
// inches, one tile; 768: 2 × 2 tiles), with helpers that shape the ground.
class TerrainGroundTest : public ObjectsTest {
 protected:
  void MakeTerrain(float side) {
    RegisterTerrain(registry);
    terrain = dynamic_cast<Terrain*>(table.CreateObject(kTerrainTypeId));
    ASSERT_NE(terrain, nullptr);
    settings.DrawingSize = {side, side};
    settings.PrintScaleWorld = 1;
    settings.PrintScalePaper = 1;
    settings.TerrainResIndex = 0;
    ASSERT_TRUE(terrain->Rebuild(side, side, settings));
  }

  // Every vertex at height(x, z) (world units); normals and the height range recomputed.
  void ShapeGround(const std::function<float(float, float)>& height) {
    TerrainGrid& grid = terrain->Grid();
    for (int32_t row = 0; row < grid.VertsZ(); ++row)
      for (int32_t col = 0; col < grid.VertsX(); ++col)
        grid.Heights()[grid.Index(col, row)] = height(static_cast<float>(col) * grid.CellSizeX(),
                                                      static_cast<float>(row) * grid.CellSizeZ());
    Settle();
  }

  // Raises the square from `lo` to `hi` (world x and z) by `rise` with sharp walls.
  void GradePlateau(float lo, float hi, float rise) {
    TerrainGrid& grid = terrain->Grid();
    GradeRequest request;
    request.mode = GradeMode::kOffsetByValue;
    request.value = rise;
    request.rect = grid.WorldRectToCellRect({lo, lo, hi, hi});
    request.width = request.rect.Width();
    request.height = request.rect.Depth();
    std::vector<Point2> square = {{lo, lo}, {lo, hi}, {hi, hi}, {hi, lo}};
    grid.ApplyGrading(square, {square}, request);
    Settle();
  }

  void Settle() {
    TerrainGrid& grid = terrain->Grid();
    grid.UpdateHeightRange();
    grid.ComputeNormals(grid.IsFlat());
  }

  // A square in the ground plane at height y, normals up, u and v from x and z.
  static std::unique_ptr<Mesh> FlatSquare(float x0, float z0, float x1, float z1, float y) {
    auto corner = [y](float x, float z) {
      return MeshVertex{{x, y, z}, {0, 1, 0}, x / 36.0f, z / 36.0f};
    };
    return Mesh::Create(nullptr, {0, 1, 2, 0, 2, 3},
                        {corner(x0, z0), corner(x0, z1), corner(x1, z1), corner(x1, z0)});
  }

  // The area of the meshes' triangles seen from above.
  static double PlanArea(const MeshList& meshes) {
    double area = 0.0;
    for (const auto& mesh : meshes) {
      const MeshGeometry& g = mesh->Geometry();
      for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Point3& a = g.vertices[g.indices[i]].position;
        const Point3& b = g.vertices[g.indices[i + 1]].position;
        const Point3& c = g.vertices[g.indices[i + 2]].position;
        area +=
            std::fabs(static_cast<double>((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z))) *
            0.5;
      }
    }
    return area;
  }

  Settings settings;
  Terrain* terrain = nullptr;
};

}  // namespace caldrix::test
