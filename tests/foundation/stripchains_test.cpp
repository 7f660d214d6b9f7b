#include "foundation/polylines/stripchains.h"

#include <gtest/gtest.h>

#include <vector>

namespace caldrix {
namespace {

// A strip along the x axis at height 0 on a plane rising toward +z (y = 0.5 z), swept toward
// -z.
SweepStrip Strip(double x0, double x1, double distance, uint32_t id) {
  SweepStrip s;
  s.start = {x0, 0, 0};
  s.end = {x1, 0, 0};
  s.startDir = {0, 0, -1};
  s.endDir = {0, 0, -1};
  s.plane = {0, 0.8944272, -0.4472136, 0};
  s.id = id;
  s.distance = distance;
  return s;
}

TEST(StripChains, JoinsStripsThatMeetWithEqualReach) {
  StripChains chains;
  chains.Build({Strip(50, 100, 12, 2), Strip(0, 50, 12, 1), Strip(100, 150, 0.5, 3)});
  ASSERT_EQ(chains.Chains().size(), 2u);
  EXPECT_EQ(chains.Chains()[0].vertices.size(), 3u);
  EXPECT_EQ(chains.Chains()[1].vertices.size(), 2u);
  EXPECT_DOUBLE_EQ(chains.Chains()[0].vertices.front().position.x, 0.0);
}

TEST(StripChains, SweptQuadsFollowThePlane) {
  StripChains chains;
  chains.Build({Strip(0, 50, 12, 7), Strip(50, 100, 12, 8)});
  std::vector<SweptQuad> quads;
  chains.Sweep(quads);
  ASSERT_EQ(quads.size(), 2u);
  for (const SweptQuad& q : quads) {
    // Swept corners 12 out, lifted onto the plane (y = 0.5 z), unswept ones on the segment.
    EXPECT_NEAR(q.corners[0].z, -12, 1e-9);
    EXPECT_NEAR(q.corners[0].y, -6, 1e-6);
    EXPECT_NEAR(q.corners[1].z, -12, 1e-9);
    EXPECT_NEAR(q.corners[2].z, 0, 1e-9);
  }
  EXPECT_EQ(quads[0].id, 7u);
  EXPECT_EQ(quads[1].id, 8u);
}

TEST(StripChains, ConvergingEndsStopWhereTheSegmentVanishes) {
  // Both ends turn inward at 45 degrees: the 20-long segment vanishes after 10 of a 30 reach.
  SweepStrip s = Strip(0, 20, 30, 1);
  s.startDir = {0.7071068, 0, -0.7071068};
  s.endDir = {-0.7071068, 0, -0.7071068};
  StripChains chains;
  chains.Build({s});
  std::vector<SweptQuad> quads;
  chains.Sweep(quads);
  ASSERT_FALSE(quads.empty());
  double furthest = 0;
  for (const SweptQuad& q : quads) {
    for (const DPoint3& c : q.corners) furthest = std::min(furthest, c.z);
  }
  // The ends move square to the segment by the reach, so they meet 10 out.
  EXPECT_NEAR(furthest, -10.0, 1e-3);
}

}  // namespace
}  // namespace caldrix
