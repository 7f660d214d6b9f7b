/*
 * Checks that both maps number points from 0 in order of first appearance and match them by exact
 * coordinates, with no tolerance.
 */
#include "mesh/pointmap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace caldrix {
namespace {

TEST(PointMap, GivesRunningIndicesToExactlyEqualPoints) {
  PointMap map;
  const float z = 3.0f;
  const float nextZ = std::nextafter(z, 4.0f);
  bool added = false;
  EXPECT_EQ(map.FindOrAdd({1, 2, z}, &added), 0);
  EXPECT_TRUE(added);
  EXPECT_EQ(map.FindOrAdd({0, 0, 0}), 1);
  // The flag is still true from the first call, so the false below proves that a repeat writes it.
  EXPECT_EQ(map.FindOrAdd({1, 2, z}, &added), 0);
  EXPECT_FALSE(added);
  EXPECT_EQ(map.FindOrAdd({1, 2, nextZ}), 2);  // the last bit of z tells them apart
  EXPECT_EQ(map.pointCount, 3);
  EXPECT_EQ(map.Find({0, 0, 0}), 1);
  EXPECT_EQ(map.Find({0, 0, 1}), -1);
}

TEST(DPointMap, KeepsPointsInInsertionOrder) {
  DPointMap map;
  const double z = 0.1;
  EXPECT_EQ(map.FindOrAdd({5, 0, z}), 0);
  EXPECT_EQ(map.FindOrAdd({-1, 0, 0}), 1);
  EXPECT_EQ(map.FindOrAdd({5, 0, z}), 0);
  // Both z values round to the same float, so this fails if coordinates are narrowed.
  EXPECT_EQ(map.FindOrAdd({5, 0, std::nextafter(z, 1.0)}), 2);
  ASSERT_EQ(map.points.size(), 3u);
  EXPECT_EQ(map.points[1], (DPoint3{-1, 0, 0}));
}

}  // namespace
}  // namespace caldrix
