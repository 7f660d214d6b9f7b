/*
 * Checks the meshes, rails and footprint that WallSegmentBuilder makes from a wall's top line.
 * WallCall holds the arguments of one Build with usual values, Run passes them to a fresh builder,
 * and TallyWall sums triangle areas by facing so that the tests can compare them with areas worked
 * out by hand. Path points carry the height of the top and baseY that of the foot. Body and cap
 * come out in one mesh list, the coping in another.
 */
#include "walls/wallsegmentbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "materials/material.h"
#include "materials/objectmaterial.h"
#include "mesh/mesh.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

// Triangle areas of a mesh list by facing, and the range of heights and texture v.
struct WallTally {
  size_t triangles = 0;
  double up = 0.0, down = 0.0, side = 0.0;
  double alongX = 0.0;  // faces turned along x (the end faces of an x-running wall)
  // Stays at -1e9 when no face looks up, so it means something only when up is above 0.
  float topY = -1e9f;   // highest up-facing vertex
  float minV = 1e9f, maxV = -1e9f;
};

// The range from first lets a test tally the cap without the body; the default count of 1000
// stands for the rest of the list.
WallTally TallyWall(const MeshList& meshes, size_t first = 0, size_t count = 1000) {
  WallTally t;
  for (size_t m = first; m < meshes.size() && m < first + count; ++m) {
    const MeshGeometry& g = meshes[m]->Geometry();
    for (const MeshVertex& v : g.vertices) {
      t.minV = std::min(t.minV, v.v);
      t.maxV = std::max(t.maxV, v.v);
    }
    for (size_t k = 0; k + 2 < g.indices.size(); k += 3) {
      const Point3& a = g.vertices[g.indices[k]].position;
      const Point3& b = g.vertices[g.indices[k + 1]].position;
      const Point3& c = g.vertices[g.indices[k + 2]].position;
      // The cross product gives the facing by the winding and is twice the triangle's area long. A
      // triangle of no area fails both height tests below, lands in side and adds nothing.
      const Point3 n = Cross(b - a, c - a);
      const double area = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) / 2.0;
      ++t.triangles;
      if (n.y > 1e-4f * area) {
        t.up += area;
        t.topY = std::max({t.topY, a.y, b.y, c.y});
      } else if (n.y < -1e-4f * area) {
        t.down += area;
      } else {
        t.side += area;
        // Dividing n.x by twice the area gives the x part of the unit normal, so 0.99 takes faces
        // turned within about 8 degrees of the x axis.
        if (std::fabs(n.x) > 0.99f * 2.0f * area) t.alongX += area;
      }
    }
  }
  return t;
}

// The common call: a wall 60 high on ground 0 without cap or coping unless the case says so.
struct WallCall {
  std::vector<Point3> path{{0, 60, 0}, {100, 60, 0}};
  float width = 12.0f;
  float capHeight = 0.0f;
  bool caps = false;
  int32_t kind = 0;
  std::vector<uint8_t> coping;  // empty: one 1 per point
  float copingHeight = 2.0f;
  bool bottom = false;
  bool closed = false;
  bool fit = true;
  float baseY = 0.0f;
};

class WallSegmentBuilderTest : public ::testing::Test {
 protected:
  void Run(const WallCall& call) {
    // The mesh lists are emptied between calls but footprint is not: UnusableInputBuildsNothing
    // plants a loop there and looks for it after Run.
    meshes.clear();
    coping.clear();
    builder = std::make_unique<WallSegmentBuilder>(material, material, copingSlot);
    const std::vector<uint8_t> flags =
        call.coping.empty() ? std::vector<uint8_t>(call.path.size(), 1) : call.coping;
    builder->Build(call.width, call.capHeight, meshes, coping, call.caps, call.kind, call.path,
                   flags, call.copingHeight, 1.0f, &footprint, call.baseY, call.bottom, call.closed,
                   std::vector<uint8_t>(call.path.size(), 0), call.fit);
  }

  ObjectMaterial material;
  ObjectMaterial copingSlot;
  std::unique_ptr<WallSegmentBuilder> builder;
  MeshList meshes;
  MeshList coping;
  std::vector<std::vector<Point3>> footprint;
};

TEST_F(WallSegmentBuilderTest, OpenStraightWallIsOneClosedBody) {
  Run({});
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_TRUE(coping.empty());
  EXPECT_EQ(meshes[0]->GetMaterial()->type, kWallBodyMaterialType);
  ASSERT_EQ(builder->railB.size(), 2u);
  EXPECT_NEAR(builder->railB[0].z, 12.0f, 1e-4f);  // (-dz, 0, dx) of a wall along +x
  EXPECT_NEAR(builder->railB[1].x, 100.0f, 1e-4f);
  EXPECT_NEAR(builder->railB[1].z, 12.0f, 1e-4f);
  const WallTally t = TallyWall(meshes);
  EXPECT_NEAR(t.up, 100.0 * 12.0, 1e-2);  // the lofted top at the path height
  EXPECT_NEAR(t.topY, 60.0f, 1e-4f);
  EXPECT_NEAR(t.down, 0.0, 1e-6);
  // Two long faces of 100 x 60 and two ends of 12 x 60 make 13440; without the bottom flag the
  // body has no face looking down.
  EXPECT_NEAR(t.side, 2 * 100.0 * 60.0 + 2 * 12.0 * 60.0, 1e-1);
  EXPECT_NEAR(t.alongX, 2 * 12.0 * 60.0, 1e-1);  // both end faces
  ASSERT_EQ(footprint.size(), 1u);
  EXPECT_EQ(footprint[0].size(), 4u);
}

TEST_F(WallSegmentBuilderTest, ClosedLoopWrapsWithoutEndFaces) {
  WallCall call;
  call.path = {{0, 60, 0}, {100, 60, 0}, {100, 60, 100}, {0, 60, 100}};
  call.closed = true;
  Run(call);
  ASSERT_EQ(meshes.size(), 1u);
  ASSERT_EQ(builder->railA.size(), 4u);
  // lengthA and lengthB become the perimeters of the closed rails. ring sums the shoelace terms of
  // rail A less those of rail B, which is twice the signed area between them, hence the half in
  // the check of the top.
  double lengthA = 0.0, lengthB = 0.0, ring = 0.0;
  for (size_t i = 0; i < 4; ++i) {
    const Point3 &a0 = builder->railA[i], &a1 = builder->railA[(i + 1) % 4];
    const Point3 &b0 = builder->railB[i], &b1 = builder->railB[(i + 1) % 4];
    lengthA += std::hypot(a1.x - a0.x, a1.z - a0.z);
    lengthB += std::hypot(b1.x - b0.x, b1.z - b0.z);
    ring += (a0.x * a1.z - a1.x * a0.z) - (b0.x * b1.z - b1.x * b0.z);
  }
  const WallTally t = TallyWall(meshes);
  // Only the two faces stand: their areas are the rails' lengths times the height.
  EXPECT_NEAR(t.side, 60.0 * (lengthA + lengthB), 1.0);
  EXPECT_NEAR(t.up, std::fabs(ring) / 2.0, 1.0);
  EXPECT_EQ(footprint.size(), 2u);  // the outer and the inner loop of the ring
}

TEST_F(WallSegmentBuilderTest, CopingKindsPickTopAndMaterial) {
  struct Case {
    int32_t kind;
    uint8_t flag;
    bool copingMeshes;
    double upArea;  // of the body
    float topY;
  };
  // The 58 is the wall height less copingHeight, 60 - 2: kind 2 leaves room for the coping even
  // where no segment carries one.
  const Case cases[] = {
      {0, 1, false, 1200.0, 60.0f},  // no coping: the lofted top at the path height
      {2, 1, true, 0.0, 0.0f},       // the coping covers every segment: no body top
      {2, 0, false, 1200.0, 58.0f},  // no segment coped: flat top below the coping height
      {3, 1, true, 0.0, 0.0f},       // seamless: the coping in the wall's material
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.flag);
    WallCall call;
    call.kind = c.kind;
    call.coping = {c.flag, c.flag};
    Run(call);
    EXPECT_EQ(!coping.empty(), c.copingMeshes);
    ASSERT_EQ(meshes.size(), 1u);
    const WallTally t = TallyWall(meshes);
    EXPECT_NEAR(t.up, c.upArea, 1e-1);
    if (c.upArea > 0.0) {
      EXPECT_NEAR(t.topY, c.topY, 1e-4f);
    }
    for (const auto& mesh : coping) {
      const int32_t type = mesh->GetMaterial()->type;
      if (c.kind == 3) {
        EXPECT_TRUE(type == kWallBodyMaterialType || type == kWallRoughCopingMaterialType);
      } else {
        EXPECT_TRUE(type == kWallCopingMaterialType || type == kWallRoughCopingMaterialType);
      }
    }
  }
}

TEST_F(WallSegmentBuilderTest, CapBandTextureFitsItsHeight) {
  struct Case {
    float capHeight;
    bool fit;
    float uvScale;
    float vBottom;
  };
  // Fitted, the band spans v from 0 to -1 whatever its height, and uvScale is 1 / 4 = 0.25; for
  // 0.05 it is 10 rather than 20, as if the height were 0.1. Unfitted, 36 units make one repeat,
  // so a band of 4 reaches -4 / 36.
  const Case cases[] = {
      {4.0f, true, 0.25f, -1.0f},
      {0.05f, true, 10.0f, -1.0f},
      {4.0f, false, 1.0f / 36.0f, -4.0f / 36.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capHeight);
    WallCall call;
    call.caps = true;
    call.capHeight = c.capHeight;
    call.fit = c.fit;
    Run(call);
    EXPECT_FLOAT_EQ(builder->uvScale, c.uvScale);
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->GetMaterial()->type, kWallCapMaterialType);
    const WallTally t = TallyWall(meshes, 0, 1);
    EXPECT_FLOAT_EQ(t.maxV, 0.0f);
    EXPECT_FLOAT_EQ(t.minV, c.vBottom);
    // The body's faces stop below the band.
    const WallTally body = TallyWall(meshes, 1);
    // The 100 x 12 plan is 224 round, so under a cap of 4 the faces come to 224 x 56 = 12544.
    EXPECT_NEAR(body.side, (2 * 100.0 + 2 * 12.0) * (60.0 - c.capHeight), 1e-1);
  }
}

TEST_F(WallSegmentBuilderTest, BottomFaceIsMappedInPlan) {
  WallCall call;
  call.bottom = true;
  call.baseY = 10.0f;
  Run(call);
  ASSERT_EQ(meshes.size(), 1u);
  const WallTally t = TallyWall(meshes);
  EXPECT_NEAR(t.down, 100.0 * 12.0, 1e-1);
  const MeshGeometry& g = meshes[0]->Geometry();
  int found = 0;
  for (size_t k = 0; k + 2 < g.indices.size(); k += 3) {
    const MeshVertex& a = g.vertices[g.indices[k]];
    const Point3 n = Cross(g.vertices[g.indices[k + 1]].position - a.position,
                           g.vertices[g.indices[k + 2]].position - a.position);
    // Top and side faces are passed over; the plan mapping, u = x / 36 and v = z / 36, is asked of
    // the bottom alone.
    if (n.y >= 0.0f) continue;
    for (int m = 0; m < 3; ++m) {
      const MeshVertex& v = g.vertices[g.indices[k + m]];
      EXPECT_FLOAT_EQ(v.position.y, 10.0f);
      EXPECT_NEAR(v.u, v.position.x / 36.0f, 1e-5f);
      EXPECT_NEAR(v.v, v.position.z / 36.0f, 1e-5f);
      ++found;
    }
  }
  EXPECT_GT(found, 0);
}

TEST_F(WallSegmentBuilderTest, UnusableInputBuildsNothing) {
  WallCall narrow;
  // Cap and coping are asked for as well, so the narrow width has to stop them too. This case runs
  // first, while footprint is still empty.
  narrow.width = 0.005f;
  narrow.kind = 2;
  narrow.caps = true;
  narrow.capHeight = 4.0f;
  Run(narrow);
  EXPECT_TRUE(meshes.empty());
  EXPECT_TRUE(coping.empty());
  EXPECT_TRUE(footprint.empty());

  WallCall single;
  single.path = {{0, 60, 0}};
  footprint = {{{1, 2, 3}}};
  Run(single);
  EXPECT_TRUE(meshes.empty());
  EXPECT_EQ(footprint.size(), 1u);  // untouched: nothing was built
}

TEST_F(WallSegmentBuilderTest, PointsOnTheLineGoExceptWhereTheCopingChanges) {
  struct Case {
    std::vector<uint8_t> flags;
    std::vector<float> kept;  // x of the rail points left
  };
  // Points in the middle of a straight run are dropped when their flag matches their neighbours'.
  // In the second case 75 lies between points of flag 0 and goes, while 25 and 50 have different
  // flags and remain.
  const Case cases[] = {
      {{1, 1, 1, 1, 1}, {0, 100}},
      // The segment from 25 to 50 is where the coping stops: both its ends stay.
      {{1, 1, 0, 0, 0}, {0, 25, 50, 100}},
  };
  for (const Case& c : cases) {
    WallCall call;
    call.path = {{0, 60, 0}, {25, 60, 0}, {50, 60, 0}, {75, 60, 0}, {100, 60, 0}};
    call.kind = 2;
    call.coping = c.flags;
    Run(call);
    // The rails and the flags are matched by index, so a dropped point has to leave the three
    // lists together.
    ASSERT_EQ(builder->railA.size(), builder->railB.size());
    ASSERT_EQ(builder->copingFlags.size(), builder->railA.size());
    std::vector<float> xs;
    for (const Point3& p : builder->railA) xs.push_back(p.x);
    EXPECT_EQ(xs, c.kept);
  }
}

}  // namespace
}  // namespace caldrix
