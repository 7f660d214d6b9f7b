/*
 * Cuts small, known shapes with MeshBuilder's clipping and dicing calls and compares what is left
 * with areas, bounds and counts worked out by hand. Most tests run a table of cases, each on a
 * fresh builder, and put the case name in the failure message. Area is preferred to triangle
 * counts because a cutter may split the same remainder in several ways. Builders made with false
 * are read through rawList, and the welding one through weldList.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/plane.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshtesting.h"
#include "mesh/testclipshapes.h"
#include "mesh/testmaterial.h"

namespace caldrix {
namespace {

using test::FloorVolume;
using test::RectOutline;
using test::SolidTriangles;
using test::TotalArea;
using test::Triangle;

// The normal is straight up whatever face the vertex ends in, so the upright walls built from
// these carry normals that do not match their plane.
MeshVertex UpV(float x, float y, float z, float u = 0, float v = 0) {
  return {{x, y, z}, {0, 1, 0}, u, v};
}

// A ground square from (x0, z0) to (x1, z1) as two triangles.
void AddGroundSquare(MeshBuilder& builder, float x0, float z0, float x1, float z1) {
  // u and v run from 0 to 1 across the square whatever its size, so on a square from 0 to 10 they
  // equal x / 10 and z / 10.
  builder.AddQuad(UpV(x0, 0, z0, 0, 0), UpV(x1, 0, z0, 1, 0), UpV(x1, 0, z1, 1, 1),
                  UpV(x0, 0, z1, 0, 1));
}

TEST(MeshClipTest, OutlinesKeepTheSideTheModeAsks) {
  const RectOutline left(-10, -10, 5, 20, false);  // covers x 0..5 of the square
  const RectOutline hole(1, 1, 3, 3, true);        // inside the left part
  const RectOutline far(50, 50, 60, 60, false);    // misses the square
  struct Case {
    const char* name;
    // Borrowed pointers to the outlines above, which must outlive the loop.
    std::vector<const MeshClipOutline*> outlines;
    ClipOutlineMode mode;
    // The square has area 100. The left outline covers 5 x 10 = 50 of it, and the hole takes out 2
    // x 2 = 4 more.
    double area;
  } cases[] = {
      {"inside", {&left}, ClipOutlineMode::kInside, 50},
      {"outside", {&left}, ClipOutlineMode::kOutside, 50},
      {"inside a far outline", {&far}, ClipOutlineMode::kInside, 0},
      {"outside a far outline", {&far}, ClipOutlineMode::kOutside, 100},
      {"boundary then hole", {&left, &hole}, ClipOutlineMode::kBoundaryThenHoles, 50 - 4},
      {"each outline's own side", {&left, &hole}, ClipOutlineMode::kOutlineChoice, 50 - 4},
      {"no outlines: uncut", {}, ClipOutlineMode::kInside, 100},
  };
  for (const Case& c : cases) {
    MeshBuilder source(false);
    AddGroundSquare(source, 0, 0, 10, 10);
    // Copied before the cut, because AddClipped writes to another builder and must not change its
    // source.
    const MeshBuilder before = source;
    MeshBuilder destination(false);
    source.AddClipped(destination, &c.outlines, c.mode, nullptr);
    EXPECT_NEAR(TotalArea(SolidTriangles(destination)), c.area, 1e-3) << c.name;
    EXPECT_EQ(source.rawList, before.rawList) << c.name << ": the source is left alone";
    EXPECT_EQ(source.indices, before.indices) << c.name;
  }
}

TEST(MeshClipTest, CutsInterpolateTextureCoordinates) {
  const RectOutline left(-10, -10, 5, 20, false);
  const std::vector<const MeshClipOutline*> outlines = {&left};
  MeshBuilder source(false), destination(false);
  AddGroundSquare(source, 0, 0, 10, 10);
  source.AddClipped(destination, &outlines, ClipOutlineMode::kInside, nullptr);
  // The loop below would pass on an empty list, so an empty result has to fail here.
  ASSERT_FALSE(destination.rawList.empty());
  for (const MeshVertex& v : destination.rawList) {
    EXPECT_LE(v.position.x, 5 + 1e-4f);
    // A vertex made by the cut at x = 5 must get u = 0.5, part way between the original corners,
    // not a copy of either.
    EXPECT_NEAR(v.u, v.position.x / 10, 1e-5f);
    EXPECT_NEAR(v.v, v.position.z / 10, 1e-5f);
  }
}

TEST(MeshClipTest, VolumesCutAfterOutlines) {
  const RectOutline left(-10, -10, 5, 20, false);
  const FloorVolume floor(5);
  const std::vector<const MeshClipOutline*> outlines = {&left};
  const std::vector<const MeshClipVolume*> volumes = {&floor};
  // A wall standing in the plane z = 0, 10 wide and 10 high.
  MeshBuilder source(false), destination(false);
  // The outline works in plan, where this wall is a line along z = 0, and so takes its half with x
  // up to 5. The floor then takes the heights below 5, which leaves 5 x 5 = 25.
  source.AddQuad(UpV(0, 0, 0), UpV(0, 10, 0), UpV(10, 10, 0), UpV(10, 0, 0));
  source.AddClipped(destination, &outlines, ClipOutlineMode::kInside, &volumes);
  EXPECT_NEAR(TotalArea(SolidTriangles(destination)), 25, 1e-3);
  // Another quarter of the wall would have the same area, so the box checks that the upper left
  // one was kept.
  const Box3 box = test::VertexBox(destination.rawList);
  EXPECT_GE(box.minY, 5 - 1e-4f);
  EXPECT_LE(box.maxX, 5 + 1e-4f);
}

TEST(MeshClipTest, BuildMeshesWeldsWhatItCuts) {
  // Declared first and so destroyed last, after the builders and meshes below.
  test::ScopedTestMaterials materials;
  // Covers the whole shape and removes nothing, so a change in the vertex count comes from welding
  // alone.
  const RectOutline everything(-100, -100, 100, 100, false);
  const std::vector<const MeshClipOutline*> outlines = {&everything};
  const std::vector<const MeshClipOutline*> none;
  struct Case {
    const char* name;
    const std::vector<const MeshClipOutline*>* outlines;
    // Two triangles have six corners, but (0, 0, 0) and (10, 0, 10) occur in both, so welding
    // leaves four.
    int vertices;
  } cases[] = {
      {"no lists: as emitted", nullptr, 6},  // a non-welding builder keeps every corner
      {"empty list: as emitted", &none, 6},
      {"with an outline: welded", &outlines, 4},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    builder.AddTriangle(UpV(0, 0, 0), UpV(10, 0, 0), UpV(10, 0, 10));
    builder.AddTriangle(UpV(0, 0, 0), UpV(10, 0, 10), UpV(0, 0, 10));
    MeshList meshes;
    builder.BuildMeshes(meshes, test::MakeMaterial("m", 8), c.outlines, nullptr);
    // Stops the test here if no mesh was made, since meshes[0] is read next.
    ASSERT_EQ(meshes.size(), 1u) << c.name;
    EXPECT_EQ(meshes[0]->VertexCount(), c.vertices) << c.name;
    EXPECT_EQ(meshes[0]->IndexCount(), 6) << c.name;
    EXPECT_TRUE(builder.rawList.empty() && builder.indices.empty()) << c.name << ": cleared";
  }
  // Everything cut away: no mesh, and the builder is still cleared.
  const RectOutline far(50, 50, 60, 60, false);
  const std::vector<const MeshClipOutline*> farList = {&far};
  // A welding builder this time, so weldList is the list that has to end up empty.
  MeshBuilder builder(true);
  AddGroundSquare(builder, 0, 0, 10, 10);
  MeshList meshes;
  builder.BuildMeshes(meshes, test::MakeMaterial("m", 8), &farList, nullptr);
  EXPECT_TRUE(meshes.empty());
  EXPECT_TRUE(builder.weldList.empty() && builder.indices.empty());
}

TEST(MeshClipTest, ClipByPlanesKeepsThePositiveSide) {
  struct Case {
    const char* name;
    std::vector<MeshVertex> triangle;
    // The first triangle has legs of 10, and above y = 5 a similar one with legs of 5 remains: 5 x
    // 5 / 2 = 12.5. The second meets the plane at one corner, which has no area. The third is
    // untouched: 4 x 10 / 2 = 20.
    double area;
  } cases[] = {
      {"crossing", {UpV(0, 0, 0), UpV(0, 10, 0), UpV(10, 0, 0)}, 12.5},
      {"touching from below", {UpV(0, 0, 0), UpV(0, 5, 0), UpV(10, 0, 0)}, 0},
      {"wholly above", {UpV(0, 6, 0), UpV(0, 10, 0), UpV(10, 6, 0)}, 20},
  };
  // A plane {a, b, c, d} keeps the points where ax + by + cz + d is not negative, here y - 5 >= 0.
  const std::vector<Plane> planes = {{0, 1, 0, -5}};
  for (bool weld : {false, true}) {
    for (const Case& c : cases) {
      MeshBuilder builder(weld);
      builder.AddTriangle(c.triangle[0], c.triangle[1], c.triangle[2]);
      builder.ClipByPlanes(planes);
      const std::vector<Triangle> triangles = SolidTriangles(builder);
      EXPECT_NEAR(TotalArea(triangles), c.area, 1e-4) << c.name;
      for (const Triangle& t : triangles) {
        for (const MeshVertex& v : t) EXPECT_GE(v.position.y, 5 - 1e-4f) << c.name;
      }
    }
  }
}

TEST(MeshClipTest, ClipVerticesByPlanesEmptiesWhatIsCutAway) {
  std::vector<MeshVertex> polygon = {UpV(0, 0, 0), UpV(10, 0, 0), UpV(10, 0, 10), UpV(0, 0, 10)};
  const Plane planes[2] = {{1, 0, 0, -2}, {-1, 0, 0, 4}};  // 2 <= x <= 4
  ASSERT_TRUE(ClipVerticesByPlanes(polygon, planes, 2));
  // The strip left between the two planes is again a four-cornered polygon.
  EXPECT_EQ(polygon.size(), 4u);
  for (const MeshVertex& v : polygon)
    EXPECT_TRUE(v.position.x >= 2 - 1e-5f && v.position.x <= 4 + 1e-5f);
  // Keeps x >= 20, while the polygon now ends at x = 4, so nothing survives and the vector must
  // come back empty.
  const Plane away{1, 0, 0, -20};
  EXPECT_FALSE(ClipVerticesByPlanes(polygon, &away, 1));
  EXPECT_TRUE(polygon.empty());
  // Two points make no polygon, so the answer is false even with no planes to cut by.
  std::vector<MeshVertex> two = {UpV(0, 0, 0), UpV(1, 0, 0)};
  EXPECT_FALSE(ClipVerticesByPlanes(two, nullptr, 0));
}

// Dicing works triangle by triangle: each piece fits in one cell.
TEST(MeshClipTest, DiceGridCutsIntoCells) {
  struct Case {
    const char* name;
    float size;
    float cell;
    // In the 30 square each triangle covers three cells by half, giving one triangle each, and
    // three in full, giving two each: 3 + 6 = 9, or 18 for both.
    size_t triangles;
  } cases[] = {
      // Each of the square's two triangles leaves a triangle, a quad and a triangle.
      {"48 square, cell 24", 48, 24, 2 * (1 + 2 + 1)},
      {"10 square, cell 24: unchanged", 10, 24, 2},
      {"30 square, cell 10", 30, 10, 2 * (3 * 1 + 3 * 2)},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    AddGroundSquare(builder, 0, 0, c.size, c.size);
    builder.DiceGrid(c.cell);
    const std::vector<Triangle> triangles = SolidTriangles(builder);
    EXPECT_EQ(triangles.size(), c.triangles) << c.name;
    EXPECT_NEAR(TotalArea(triangles), c.size * c.size, 1e-2) << c.name;
    for (const Triangle& t : triangles) {
      const Box3 box = test::VertexBox(t);
      // The small shifts pull both ends inward. A piece from 24 to 48 with cell 24 then gives 1 at
      // both ends, where an unshifted maximum would give 2.
      EXPECT_EQ(std::floor(box.minX / c.cell + 1e-4f), std::floor(box.maxX / c.cell - 1e-4f))
          << c.name;
      EXPECT_EQ(std::floor(box.minZ / c.cell + 1e-4f), std::floor(box.maxZ / c.cell - 1e-4f))
          << c.name;
    }
  }
}

// An upright quad along a grid axis has no extent in the other ground direction. Dicing it empties
// the builder, whereas a refused cell size leaves the builder as it was.
TEST(MeshClipTest, DiceGridOfAFlatWallLeavesNothing) {
  struct Case {
    const char* name;
    std::vector<MeshVertex> quad;
  } cases[] = {
      {"all in one z", {UpV(0, 0, 5), UpV(0, 10, 5), UpV(30, 10, 5), UpV(30, 0, 5)}},
      {"all in one x", {UpV(5, 0, 0), UpV(5, 10, 0), UpV(5, 10, 30), UpV(5, 0, 30)}},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    builder.AddQuad(c.quad[0], c.quad[1], c.quad[2], c.quad[3]);
    builder.DiceGrid(24);
    EXPECT_TRUE(builder.rawList.empty() && builder.indices.empty()) << c.name;
  }
}

TEST(MeshClipTest, DiceGridRefusesCellsItCannotStepBy) {
  struct Case {
    const char* name;
    // Near 1e8 neighbouring floats are 8 apart, so adding a cell of 1 to a coordinate would not
    // move it. The square's 48 is a multiple of 8 and survives the offset exactly.
    float offset;
    float cell;
  } cases[] = {
      {"zero", 0, 0},
      {"negative", 0, -24},
      {"not a number", 0, NAN},
      {"infinite", 0, INFINITY},
      {"below the coordinates' resolution", 1e8f, 1},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    AddGroundSquare(builder, c.offset, 0, c.offset + 48, 48);
    const std::vector<MeshVertex> before = builder.rawList;
    // Has to exist before DiceGrid runs in order to catch its message.
    LogCapture log;
    builder.DiceGrid(c.cell);
    EXPECT_EQ(builder.rawList, before) << c.name;
    EXPECT_EQ(builder.indices.size(), 6u) << c.name;
    EXPECT_TRUE(log.Contains("Mesh dicing refused")) << c.name;
  }
}

}  // namespace
}  // namespace caldrix
