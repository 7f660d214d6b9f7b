#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "terrain/terrain.h"
#include "terrain/terrainfixture.h"

namespace caldrix {
namespace {

// The plateau the graded cases raise: world 33..87 (grid 5.5..14.5), 20 high.
constexpr float kPlateauLo = 33.0f;
constexpr float kPlateauHi = 87.0f;
constexpr float kPlateauRise = 20.0f;

bool OnPlateauWall(const Point3& p) {
  auto near = [](float v, float line) { return std::fabs(v - line) < 1e-2f; };
  const bool alongX = p.z > kPlateauLo - 1e-2f && p.z < kPlateauHi + 1e-2f;
  const bool alongZ = p.x > kPlateauLo - 1e-2f && p.x < kPlateauHi + 1e-2f;
  return (alongX && (near(p.x, kPlateauLo) || near(p.x, kPlateauHi))) ||
         (alongZ && (near(p.z, kPlateauLo) || near(p.z, kPlateauHi)));
}

class TerrainDrapeTest : public test::TerrainGroundTest {
 protected:
  void SetUp() override {
    TerrainGroundTest::SetUp();
    MakeTerrain(384);
  }
};

struct DrapeCase {
  const char* name;
  std::function<float(float, float)> ground;  // null: flat
  bool graded;
  int32_t step;  // 0: whatever the roughness gives
};

// A square of 60..300 is laid on each ground: every vertex lands at the ground's height there,
// nothing of the square's plan is lost, and on the graded ground no triangle bridges the step.
TEST_F(TerrainDrapeTest, DrapedVerticesLieOnTheGround) {
  const DrapeCase cases[] = {
      {"flat", nullptr, false, 8},
      {"even slope", [](float x, float z) { return 0.25f * x - 0.1f * z; }, false, 8},
      {"hills", [](float x, float z) { return 12.0f * std::sin(x / 40.0f) * std::cos(z / 55.0f); },
       false, 0},
      {"graded plateau", nullptr, true, 1},
  };
  for (const DrapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeGround(c.ground ? c.ground : [](float, float) { return 0.0f; });
    if (c.graded) GradePlateau(kPlateauLo, kPlateauHi, kPlateauRise);
    MeshList meshes;
    meshes.push_back(FlatSquare(60, 60, 300, 300, 3.0f));
    CellRect rect;
    const int32_t chosen = terrain->ChooseDrapeStep(meshes, &rect);
    const int32_t step = terrain->DrapeMeshes(meshes, false);
    EXPECT_EQ(step, chosen);
    if (c.step) {
      EXPECT_EQ(step, c.step);
    }
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_NEAR(PlanArea(meshes), 240.0 * 240.0, 1e-2);
    const TerrainGrid& grid = terrain->Grid();
    int checked = 0;
    for (const MeshVertex& v : meshes[0]->Geometry().vertices) {
      if (c.graded && OnPlateauWall(v.position)) continue;
      Point3 normal;
      EXPECT_NEAR(v.position.y, grid.GetHeightAt(v.position.x, v.position.z, &normal), 1e-3f);
      EXPECT_NEAR(Dot(v.normal, normal), 1.0f, 1e-3f);
      ++checked;
    }
    EXPECT_GT(checked, 3);
    if (c.graded) {
      // Each triangle lies on one side of the step: its middle is on the ground too.
      const MeshGeometry& g = meshes[0]->Geometry();
      for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const Point3 m =
            (g.vertices[g.indices[i]].position + g.vertices[g.indices[i + 1]].position +
             g.vertices[g.indices[i + 2]].position) *
            (1.0f / 3.0f);
        EXPECT_NEAR(m.y, grid.GetHeightAt(m.x, m.z), 1e-3f) << m.x << ", " << m.z;
      }
    }
    terrain->Grid().Rebuild(384, 384, 0);
  }
}

// The block size from the ground's deviation from the plane of the rectangle's corners, the
// rectangle's size and graded cells.
TEST_F(TerrainDrapeTest, StepFollowsRoughnessAndRectangle) {
  struct StepCase {
    const char* name;
    float bump;  // raise of the vertex in the middle of the rectangle
    bool graded;
    Box2 mesh;
    int32_t step;
  };
  const StepCase cases[] = {
      {"flat", 0, false, {100, 100, 200, 200}, 8},
      {"deviation 2 is still smooth", 2, false, {100, 100, 200, 200}, 8},
      {"deviation 3", 3, false, {100, 100, 200, 200}, 4},
      {"deviation 5", 5, false, {100, 100, 200, 200}, 3},
      {"deviation 9", 9, false, {100, 100, 200, 200}, 2},
      {"deviation 17", 17, false, {100, 100, 200, 200}, 1},
      {"one graded cell", 0, true, {100, 100, 200, 200}, 1},
      {"a rectangle 5 cells wide", 0, false, {0, 100, 3, 200}, 5},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainGrid& grid = terrain->Grid();
    grid.Rebuild(384, 384, 0);
    grid.Heights()[grid.Index(25, 25)] = c.bump;
    if (c.graded) grid.CreateDefaultCellPieces(25, 25);
    Settle();
    MeshList meshes;
    meshes.push_back(FlatSquare(c.mesh.minX, c.mesh.minY, c.mesh.maxX, c.mesh.maxY, 0));
    EXPECT_EQ(terrain->ChooseDrapeStep(meshes, nullptr), c.step);
  }
  TerrainGrid& grid = terrain->Grid();
  grid.CreateDefaultCellPieces(25, 25);
  EXPECT_EQ(MeasureTerrainRoughness(grid, CellRect{}), 0.0f);
  EXPECT_EQ(MeasureTerrainRoughness(grid, CellRect{20, 20, 30, 30}), 9999999.0f);
  EXPECT_EQ(MeasureTerrainRoughness(grid, CellRect{26, 26, 30, 30}), 0.0f);
}

// Laid on the ground the square takes its height and normal; following the ground it keeps its
// own height above it, and its upright faces keep their normals.
TEST_F(TerrainDrapeTest, FollowingTheGroundKeepsHeightAndUprightNormals) {
  ShapeGround([](float x, float) { return 0.1f * x; });
  const TerrainGrid& grid = terrain->Grid();
  auto v = [](Point3 p, Point3 n) { return MeshVertex{p, n, 0, 0}; };
  const Point3 side{1, 0, 0};
  MeshList meshes;
  meshes.push_back(Mesh::Create(
      nullptr, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7},
      {v({100, 5, 100}, {0, 1, 0}), v({100, 5, 150}, {0, 1, 0}), v({150, 5, 150}, {0, 1, 0}),
       v({150, 5, 100}, {0, 1, 0}), v({150, 0, 100}, side), v({150, 5, 100}, side),
       v({150, 5, 150}, side), v({150, 0, 150}, side)}));
  ASSERT_GT(terrain->DrapeMeshes(meshes, true), 0);
  ASSERT_EQ(meshes.size(), 1u);
  int upright = 0;
  for (const MeshVertex& vertex : meshes[0]->Geometry().vertices) {
    Point3 normal;
    const float ground = grid.GetHeightAt(vertex.position.x, vertex.position.z, &normal);
    if (std::fabs(vertex.normal.x - 1.0f) < 1e-5f) {
      ++upright;
      // Cuts across the face's diagonal land between its foot and its top.
      EXPECT_GE(vertex.position.y - ground, -1e-3f);
      EXPECT_LE(vertex.position.y - ground, 5 + 1e-3f);
    } else {
      EXPECT_NEAR(vertex.position.y, ground + 5, 1e-3f);
      EXPECT_NEAR(Dot(vertex.normal, normal), 1.0f, 1e-4f);
    }
  }
  EXPECT_GE(upright, 4);

  // Laid on it, the same top ends exactly on the ground.
  MeshList laid;
  laid.push_back(FlatSquare(100, 100, 150, 150, 5));
  ASSERT_GT(terrain->DrapeMeshes(laid, false), 0);
  for (const MeshVertex& vertex : laid[0]->Geometry().vertices)
    EXPECT_NEAR(vertex.position.y, grid.GetHeightAt(vertex.position.x, vertex.position.z), 1e-3f);
}

TEST_F(TerrainDrapeTest, NothingToDrapeLeavesTheListAlone) {
  MeshList empty;
  EXPECT_EQ(terrain->DrapeMeshes(empty, false), 0);
  EXPECT_TRUE(empty.empty());

  // Wholly off the lot: nothing draped, the very same mesh stays.
  MeshList off;
  off.push_back(FlatSquare(-500, -500, -400, -400, 0));
  const Mesh* before = off[0].get();
  EXPECT_EQ(terrain->DrapeMeshes(off, false), 0);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(off[0].get(), before);

  // Partly beyond the lot's last cell: only the part on the lot is kept.
  MeshList partly;
  partly.push_back(FlatSquare(300, 100, 500, 200, 0));
  ASSERT_GT(terrain->DrapeMeshes(partly, false), 0);
  ASSERT_EQ(partly.size(), 1u);
  EXPECT_LE(partly[0]->Bounds().maxX, terrain->Grid().Width() + 1e-3f);
  EXPECT_NEAR(PlanArea(partly), (terrain->Grid().Width() - 300) * 100.0, 1e-2);

  // Of two meshes, the one off the lot is dropped and the other draped.
  MeshList two;
  two.push_back(FlatSquare(-500, -500, -400, -400, 0));
  two.push_back(FlatSquare(100, 100, 200, 200, 0));
  EXPECT_GT(terrain->DrapeMeshes(two, false), 0);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_NEAR(PlanArea(two), 100.0 * 100.0, 1e-2);
}

}  // namespace
}  // namespace caldrix
