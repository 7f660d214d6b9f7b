/*
 * Checks what a shell builder derives from a pool and its settings: cross-sections, texture scale,
 * glass colour, floor limits and end caps. A test changes the shared settings and constructs a
 * builder from them, then reads the results back. For lofting, kind changes are first turned into
 * extra path points, and the same points, corners and kinds then go to the loft, so the three
 * lists must stay equal in length and order.
 */
#include "pools/poolshellbuilder.h"

#include <gtest/gtest.h>

#include <vector>

#include "materials/material.h"
#include "outline/shape.h"
#include "pools/poolfixture.h"
#include "render/textures/texture.h"

namespace caldrix::test {
namespace {

class PoolShellTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    pool = NewPool(PoolRectangle(0, 0, 240, 144));
    ASSERT_NE(pool, nullptr);
    settings.topY = 0.0f;
    settings.floorBottomY = -49.0f;
    settings.outerBottomY = -49.0f;
    // Points into the pool and owns nothing, so the pool has to outlive the settings and any
    // builder made from them.
    settings.depthShape = &pool->depthShape;
  }
  Pool* pool = nullptr;
  PoolShellSettings settings;
};

TEST_F(PoolShellTest, ProfilesKeepTheirVertexCounts) {
  struct Case {
    bool addTile;
    int32_t copingType;
    size_t plain, coping, glass;
    size_t plainSpans, copingSpans;
  };
  // Profiles are picked by edge kind: 0 plain, 1 coping, 5 glass. A tile band adds two vertices
  // and one span to the first two, for example 6 to 8 vertices and 3 to 4 spans on a plain edge,
  // and leaves glass at 12. Only the coping profile, not the plain one, has an end cap.
  for (const Case& c : {Case{true, 2, 8, 6, 12, 4, 3}, Case{false, 2, 6, 4, 12, 3, 2},
                        Case{true, 0, 8, 6, 12, 4, 3}}) {
    settings.addTile = c.addTile;
    settings.copingType = c.copingType;
    const PoolShellBuilder shell(*pool, settings);
    EXPECT_EQ(shell.profile(0).vertices.size(), c.plain) << c.addTile;
    EXPECT_EQ(shell.profile(1).vertices.size(), c.coping) << c.addTile;
    EXPECT_EQ(shell.profile(5).vertices.size(), c.glass) << c.addTile;
    EXPECT_EQ(shell.profile(0).spans.size(), c.plainSpans) << c.addTile;
    EXPECT_EQ(shell.profile(1).spans.size(), c.copingSpans) << c.addTile;
    EXPECT_TRUE(shell.profile(0).endCap.empty());
    EXPECT_EQ(shell.profile(1).endCap.size(), 4u);
  }
}

TEST_F(PoolShellTest, WithoutCopingTheWallsReachTheTop) {
  settings.copingType = 0;
  settings.copingHeight = 2.0f;
  settings.copingOverhang = 3.0f;
  const PoolShellBuilder shell(*pool, settings);
  // Type 0 overrides the height of 2 and the overhang of 3 given above. The builder reports the
  // corrected values, and its walls rise to topY instead of leaving room for a coping.
  EXPECT_FLOAT_EQ(shell.settings().copingHeight, 0.0f);
  EXPECT_FLOAT_EQ(shell.settings().copingOverhang, 0.0f);
  EXPECT_FLOAT_EQ(shell.profile(0).vertices[3].position.y, 0.0f);
  EXPECT_FLOAT_EQ(shell.profile(1).vertices[1].position.y, 0.0f);
}

TEST_F(PoolShellTest, TileTextureScaleFollowsTheTileSize) {
  struct Case {
    bool single;
    float size;
    float tileV;
  };
  // A single tile of 6 gives 1/6 per unit; without the single option the scale is a sixth of that,
  // 1/36. A size of 0 does not divide by zero but gives 10, the same scale as a size of 0.1.
  for (const Case& c :
       {Case{true, 0.0f, 10.0f}, Case{true, 6.0f, 1.0f / 6.0f}, Case{false, 6.0f, 1.0f / 36.0f}}) {
    settings.singleTile = c.single;
    settings.tileSize = c.size;
    const PoolShellBuilder shell(*pool, settings);
    EXPECT_FLOAT_EQ(shell.tileV(), c.tileV) << c.single << " " << c.size;
  }
  // One tile per band: v runs 0 .. -1 down the band.
  settings.singleTile = true;
  settings.tileSize = 6.0f;
  const PoolShellBuilder shell(*pool, settings);
  // Vertices 4 and 5 are the upper and lower edge of the tile band. At 1/6 per unit a band 6 high
  // covers exactly one texture height.
  EXPECT_FLOAT_EQ(shell.profile(0).vertices[4].v, 0.0f);
  EXPECT_FLOAT_EQ(shell.profile(0).vertices[5].v, -1.0f);
}

TEST_F(PoolShellTest, GlassTakesTheWaterTint) {
  // Red sits in the lowest byte: 0x40 is 64 / 255 = 0.251, 0x80 gives green 0.502 and 0xFF gives
  // blue 1. The opacity of 0.2 does not come from the colour, whose top byte is 0.
  settings.waterColor = 0x00FF8040u;
  const PoolShellBuilder shell(*pool, settings);
  const Material& glass = shell.material(PoolShellBuilder::kGlassSlot);
  EXPECT_NEAR(glass.color.x, 0.251f, 1e-3f);
  EXPECT_NEAR(glass.color.y, 0.502f, 1e-3f);
  EXPECT_NEAR(glass.color.z, 1.0f, 1e-3f);
  EXPECT_NEAR(glass.color.w, 0.2f, 1e-6f);
  EXPECT_EQ(glass.type, Pool::kGlassTag);
  // A pane taller than the pool stops at the bottom of the outer face.
  settings.glassHeight = 500.0f;
  const PoolShellBuilder deep(*pool, settings);
  EXPECT_FLOAT_EQ(deep.profile(5).vertices[0].position.y, -49.0f);
}

TEST_F(PoolShellTest, FloorLimitsComeFromTheDepthProfile) {
  Shape empty(1);
  settings.depthShape = &empty;
  const PoolShellBuilder none(*pool, settings);
  // Without depth points the range is inverted, its minimum above its maximum, which tells callers
  // that there is no floor height to use.
  EXPECT_FLOAT_EQ(none.floorMinY(), 9999999.0f);
  EXPECT_FLOAT_EQ(none.floorMaxY(), -9999999.0f);
  // Depth points above the top count as the top.
  pool->depthShape.SetPointData(Pool::kDepthSlot, 0.0f, true);
  // The polyline is refreshed after the point data changes, so the builder sees the new depths.
  pool->depthShape.UpdatePolyline(0, 10.0f);
  settings.depthShape = &pool->depthShape;
  const PoolShellBuilder high(*pool, settings);
  EXPECT_FLOAT_EQ(high.floorMaxY(), 0.0f);
}

// The kinds of the points of a rectangle's path: coping (1) but for the edge from `plain`.
std::vector<uint8_t> RectangleKinds(int plain) {
  // Entry i is the kind of the edge that starts at point i. A negative `plain` leaves coping all
  // round.
  std::vector<uint8_t> kinds(4, 1);
  if (plain >= 0) kinds[static_cast<size_t>(plain)] = 0;
  return kinds;
}

TEST_F(PoolShellTest, KindChangesAtCornersGetTransitionPoints) {
  settings.copingOverhang = 1.0f;
  const PoolShellBuilder shell(*pool, settings);
  std::vector<Point3> points = PoolRectangle(0, 0, 240, 144);
  std::vector<uint8_t> corners(4, 1);
  std::vector<uint8_t> kinds = RectangleKinds(-1);
  shell.InsertKindTransitions(points, corners, kinds);
  EXPECT_EQ(points.size(), 4u) << "one kind all round: no transitions";

  points = PoolRectangle(0, 0, 240, 144);
  corners.assign(4, 1);
  kinds = RectangleKinds(2);  // the edge from (240, 144) to (0, 144) is plain
  // With an overhang of 1 the new points lie 1.1 from the corners, at z 144 - 1.1 = 142.9. The
  // first carries kind 0, so the plain profile starts ahead of the corner at (240, 144). The
  // second carries kind 1 and comes after (0, 144), whose own kind changes from 1 to 0.
  shell.InsertKindTransitions(points, corners, kinds);
  ASSERT_EQ(points.size(), 6u);
  // The plain kind turns both corners and runs 0.1 + overhang into the coping edges.
  const std::vector<Point3> expected = {{0, 0, 0},     {240, 0, 0}, {240, 0, 142.9f},
                                        {240, 0, 144}, {0, 0, 144}, {0, 0, 142.9f}};
  const std::vector<uint8_t> expectedKinds = {1, 1, 0, 0, 0, 1};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(points[i].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(points[i].z, expected[i].z, 1e-3f) << i;
    EXPECT_EQ(kinds[i], expectedKinds[i]) << i;
    EXPECT_EQ(corners[i], 1) << i;
  }
}

TEST_F(PoolShellTest, CopingAllRoundMakesNoEndCapsAndAPlainEdgeTwo) {
  settings.copingType = 2;
  const auto caps = [&](int plain) {
    PoolShellBuilder shell(*pool, settings);
    std::vector<Point3> points = PoolRectangle(0, 0, 240, 144);
    std::vector<uint8_t> corners(4, 1);
    std::vector<uint8_t> kinds = RectangleKinds(plain);
    shell.InsertKindTransitions(points, corners, kinds);
    MeshList meshes;
    std::vector<Point3> outer;
    // Here the mesh list receives only the end caps, which is why a closed ring of coping leaves
    // it empty. `outer` gets one point for each path point, the inserted ones included.
    shell.LoftCurve(meshes, points, corners, kinds, outer);
    EXPECT_EQ(outer.size(), points.size());
    size_t triangles = 0;
    for (const auto& mesh : meshes) triangles += static_cast<size_t>(mesh->IndexCount()) / 3;
    return triangles;
  };
  EXPECT_EQ(caps(-1), 0u);
  // Two coping ends closed, each cap a quad.
  EXPECT_EQ(caps(2), 4u);
}

}  // namespace
}  // namespace caldrix::test
