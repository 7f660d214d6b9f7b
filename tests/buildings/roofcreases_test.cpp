#include "buildings/roof/roofcreases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "buildings/roof/roofbuilder.h"
#include "foundation/math/triangles.h"
#include "mesh/meshbuilder.h"

namespace caldrix {
namespace {

// The plane of the polygon with its normal turned up.
DPlane UpPlane(std::vector<DPoint3>& points) {
  DPlane plane;
  ComputePolygonDPlane(plane, points.data(), static_cast<int>(points.size()), sizeof(DPoint3));
  if (plane.b < 0) {
    std::reverse(points.begin(), points.end());
    ComputePolygonDPlane(plane, points.data(), static_cast<int>(points.size()), sizeof(DPoint3));
  }
  return plane;
}

// Two slopes rising from z = -50 and z = 50 to a ridge along x at height `rise`.
void AddGable(RoofCreaseSet& set, double rise) {
  std::vector<DPoint3> south = {{0, 0, -50}, {100, 0, -50}, {100, rise, 0}, {0, rise, 0}};
  std::vector<DPoint3> north = {{0, rise, 0}, {100, rise, 0}, {100, 0, 50}, {0, 0, 50}};
  const DPlane s = UpPlane(south);
  const DPlane n = UpPlane(north);
  set.AddFace(south, s);
  set.AddFace(north, n);
}

void RunCreases(RoofCreaseSet& set, float capWidth, MeshBuilder* caps) {
  set.SetCaps(capWidth, caps, nullptr);
  set.CollectEdges();
  set.MergeCollinearEdges();
  set.FindCreases();
}

TEST(RoofCreases, OneCreaseWhereTwoSlopesMeet) {
  RoofCreaseSet set;
  AddGable(set, 50);
  MeshBuilder caps(false);
  RunCreases(set, 11, &caps);
  ASSERT_EQ(set.Segments().size(), 1u);
  const RoofSegment& ridge = set.Segments()[0];
  EXPECT_NEAR(ridge.start.y, 50, 1e-9);
  EXPECT_NEAR(ridge.end.y, 50, 1e-9);
  EXPECT_NEAR(std::fabs(ridge.end.x - ridge.start.x), 100, 1e-9);
  set.PlaceRidgeCaps();
  ASSERT_GT(caps.indices.size(), 0u);
  // The cap is 11 wide, lies 0.5 above the slopes and turns its normals to straight up on the
  // ridge line.
  float minZ = 1e9f, maxZ = -1e9f;
  bool upOnRidge = false;
  for (const MeshVertex& v : caps.rawList) {
    minZ = std::min(minZ, v.position.z);
    maxZ = std::max(maxZ, v.position.z);
    if (std::fabs(v.position.z) < 1e-3 && v.position.y > 50.25f) {
      upOnRidge |= v.normal.y > 0.999f;
    }
  }
  EXPECT_NEAR(minZ, -5.5f, 1e-3);
  EXPECT_NEAR(maxZ, 5.5f, 1e-3);
  EXPECT_TRUE(upOnRidge);
}

TEST(RoofCreases, NoCreaseWithoutARealFold) {
  struct Case {
    const char* name;
    double rise;  // of the two 50-deep slopes
  };
  // 7 over 50 is about 8 degrees per side: the faces meet at 16 degrees.
  for (const Case& c : {Case{"shallow fold", 7.0}}) {
    RoofCreaseSet set;
    AddGable(set, c.rise);
    RunCreases(set, 11, nullptr);
    EXPECT_TRUE(set.Segments().empty()) << c.name;
  }
  // A single plane (a shed roof) has nothing to crease.
  RoofCreaseSet shed;
  std::vector<DPoint3> face = {{0, 0, 0}, {100, 0, 0}, {100, 30, 60}, {0, 30, 60}};
  const DPlane plane = UpPlane(face);
  shed.AddFace(face, plane);
  MeshBuilder caps(false);
  RunCreases(shed, 11, &caps);
  shed.PlaceRidgeCaps();
  EXPECT_TRUE(shed.Segments().empty());
  EXPECT_TRUE(caps.indices.empty());
}

TEST(RoofCreases, CollinearEdgesMergeUnlessApart) {
  RoofCreaseSet set;
  // A point in the middle of the first side, and a second face whose side continues the same
  // line after a gap.
  std::vector<DPoint3> face = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
  const DPlane plane = UpPlane(face);
  set.AddFace(face, plane);
  std::vector<DPoint3> apart = {{120, 0, 0}, {200, 0, 0}, {200, 0, 100}};
  const DPlane plane2 = UpPlane(apart);
  set.AddFace(apart, plane2);
  set.CollectEdges();
  ASSERT_EQ(set.Segments().size(), 8u);
  set.MergeCollinearEdges();
  // The split side is one segment; the far side on the same line stays a segment of its own.
  EXPECT_EQ(set.Segments().size(), 7u);
}

TEST(RoofCreases, FaceWithoutAreaGivesEdgesButNoCaps) {
  RoofCreaseSet set;
  AddGable(set, 50);
  std::vector<DPoint3> flat = {{0, 50, 0}, {50, 50, 0}, {100, 50, 0}};
  set.AddFace(flat, DPlane{0, 1, 0, -50});
  ASSERT_EQ(set.Faces().size(), 3u);
  set.SetCaps(11, nullptr, nullptr);
  set.CollectEdges();
  EXPECT_EQ(set.Faces().size(), 2u);
}

TEST(RoofCreases, GeneratedHipRoofCreasesRunUpward) {
  const std::vector<Point2> outline = {{0, 240}, {360, 240}, {360, 0}, {0, 0}};
  const std::vector<float> pitches(4, 0.5235988f);
  RoofBuilder roof;
  MeshBuilder surface(false), caps(false);
  std::vector<RoofEdgeInfo> infos;
  std::vector<std::vector<Point2>> gutters;
  std::vector<Point3> ridges;
  ASSERT_TRUE(roof.Generate(outline, pitches, pitches, 4800, &surface, &caps, nullptr, nullptr,
                            nullptr, nullptr, nullptr, 11, {0, 0, 0, 0}, {0, 1, 2, 3}, 12, 1, 0,
                            96, nullptr, 0.5235988f, 0.5235988f, 0, 0, infos, gutters, ridges,
                            false));
  // A ridge and four hips.
  EXPECT_EQ(ridges.size(), 10u);
  EXPECT_GT(caps.indices.size(), 0u);

  RoofCreaseSet set;
  for (const RoofFace& f : roof.Faces()) {
    if (!f.isWall) set.AddFace(f.points, roof.Planes()[f.plane].plane);
  }
  MeshBuilder again(false);
  set.SetCaps(11, &again, &roof);
  set.CollectEdges();
  set.MergeCollinearEdges();
  set.FindCreases();
  set.PlaceRidgeCaps();
  ASSERT_EQ(set.Segments().size(), 5u);
  for (const RoofSegment& s : set.Segments()) EXPECT_LE(s.start.y, s.end.y + 1e-9);

  // Without a cap width: the lines, no caps.
  RoofBuilder bare;
  MeshBuilder bareCaps(false);
  std::vector<Point3> bareRidges;
  ASSERT_TRUE(bare.Generate(outline, pitches, pitches, 4800, &surface, &bareCaps, nullptr,
                            nullptr, nullptr, nullptr, nullptr, 0.005f, {0, 0, 0, 0},
                            {0, 1, 2, 3}, 12, 1, 0, 96, nullptr, 0.5235988f, 0.5235988f, 0, 0,
                            infos, gutters, bareRidges, false));
  EXPECT_EQ(bareRidges.size(), 10u);
  EXPECT_TRUE(bareCaps.indices.empty());
}

TEST(RoofCreases, LaterCapsLeaveEarlierOnesAlone) {
  RoofCreaseSet set;
  AddGable(set, 50);
  RunCreases(set, 11, nullptr);
  set.PlaceRidgeCaps();
  size_t pieces = 0;
  for (const auto& face : set.Faces()) pieces += face->pieces.size();
  ASSERT_EQ(pieces, 2u);
  // A second cap along the same ridge lies wholly on the first: nothing of it is laid.
  set.PlaceRidgeCaps();
  size_t after = 0;
  for (const auto& face : set.Faces()) after += face->pieces.size();
  EXPECT_EQ(after, pieces);
}

}  // namespace
}  // namespace caldrix
