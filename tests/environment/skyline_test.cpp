#include "environment/skyline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace caldrix {
namespace {

TEST(SkylineRingTest, SegmentsAndHeightBySize) {
  struct Case {
    float size;
    int segments;
  };
  const Case cases[] = {{10.0f, 40}, {4.0f, 102}, {0.5f, 400}, {1.0f, 400},
                        {20.0f, 40}, {3.0f, 133}, {2.5f, 160}, {7.0f, 57}};
  for (const Case& c : cases) {
    const SkylineLists lists = BuildSkylineLists(c.size, 0.0f);
    EXPECT_EQ(lists.segments, c.segments) << c.size;
    EXPECT_FLOAT_EQ(lists.height, 0.925f * 48000.0f * 15.0f / static_cast<float>(c.segments))
        << c.size;
  }
  EXPECT_FLOAT_EQ(BuildSkylineLists(10.0f, 0.0f).height, 16650.0f);
}

// With 40 segments: the first ten in list 0, the other thirty in list 1, and seams over
// segments 10, 19, 28 and 37 plus the closing one over segment 1.
TEST(SkylineRingTest, ListsAndSeams) {
  const SkylineLists lists = BuildSkylineLists(10.0f, 0.0f);
  EXPECT_EQ(lists.vertices[0].size(), 10u * 4);
  EXPECT_EQ(lists.vertices[1].size(), 30u * 4);
  ASSERT_EQ(lists.vertices[2].size(), 5u * 4);
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(lists.indices[i].size(), lists.vertices[i].size() / 4 * 6);
    EXPECT_EQ(lists.indices[i][3], 0u);
    EXPECT_EQ(lists.indices[i].back(), static_cast<uint32_t>(lists.vertices[i].size() - 1));
  }
  // Every point lies on the ring, at the foot or the top.
  const float radius = 0.925f * 48000.0f;
  for (const auto& list : lists.vertices) {
    for (const SkylineVertex& v : list) {
      EXPECT_NEAR(std::hypot(v.x, v.z), radius, 0.5f);
      EXPECT_TRUE(v.y == 0.0f || std::fabs(v.y - lists.height) < 0.01f) << v.y;
    }
  }
  // The seam over segment 10 fades the next repeat in: its start clear, its end opaque, the
  // picture's first tenth; it lies where segment 10 of list 0 lies.
  const SkylineVertex* seam = &lists.vertices[2][0];
  const SkylineVertex* tenth = &lists.vertices[0][36];
  EXPECT_EQ(seam[0].colour, 0x00FFFFFFu);
  EXPECT_EQ(seam[2].colour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(seam[2].u, 0.1f);
  EXPECT_FLOAT_EQ(seam[0].x, tenth[0].x);
  EXPECT_FLOAT_EQ(tenth[0].u, 0.9f);
  EXPECT_FLOAT_EQ(tenth[2].u, 1.0f);
  // Segment 11 goes on in the second tenth of the new repeat, and the ninth segment later
  // (segment 19) ends it.
  EXPECT_FLOAT_EQ(lists.vertices[1][0].u, 0.1f);
  EXPECT_FLOAT_EQ(lists.vertices[1][8 * 4 + 2].u, 1.0f);
  // The closing seam over segment 1 fades the last repeat out, carrying on its tenths
  // (segments 38-40 use 0.1-0.4).
  const SkylineVertex* closing = &lists.vertices[2][16];
  EXPECT_EQ(closing[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(closing[2].colour, 0x00FFFFFFu);
  EXPECT_FLOAT_EQ(closing[0].u, 0.4f);
  EXPECT_FLOAT_EQ(closing[2].u, 0.5f);
  EXPECT_FLOAT_EQ(closing[0].x, lists.vertices[0][0].x);
  // Texture v runs from 1 at the foot to 0 at the top.
  EXPECT_EQ(lists.vertices[0][0].v, 1.0f);
  EXPECT_EQ(lists.vertices[0][1].v, 0.0f);
}

// The ring starts 45 degrees left of +z; a turn of the setting turns it the other way round.
TEST(SkylineRingTest, AngleTurnsTheRing) {
  const float radius = 0.925f * 48000.0f;
  const SkylineVertex first = BuildSkylineLists(10.0f, 0.0f).vertices[0][0];
  EXPECT_NEAR(first.x, -radius * std::sqrt(0.5f), 1.0f);
  EXPECT_NEAR(first.z, radius * std::sqrt(0.5f), 1.0f);
  const SkylineVertex turned = BuildSkylineLists(10.0f, 45.0f).vertices[0][0];
  EXPECT_NEAR(std::fabs(turned.x) + std::fabs(turned.z), radius, 1.0f);
  EXPECT_GT(std::fabs(turned.x - first.x) + std::fabs(turned.z - first.z), 1000.0f);
}

TEST(SkylineRingTest, VariantPaths) {
  const std::pair<int, const char*> cases[] = {
      {0, "data\\skyline\\Hills.jpg"},
      {1, "data\\skyline\\panels\\Hills_b.jpg"},
      {2, "data\\skyline\\winter\\Winter Hills.jpg"},
      {3, "data\\skyline\\winter\\panels\\Winter Hills_b.jpg"}};
  for (const auto& [variant, expected] : cases)
    EXPECT_EQ(SkylineVariantPath("data\\skyline\\Hills.jpg", variant), expected) << variant;
  EXPECT_EQ(SkylineVariantPath("", 2), "");
}

}  // namespace
}  // namespace caldrix
