/*
 * Checks in-place reversal of a point list for lengths from zero to four.
 */
#include "foundation/polylines/reversepoints.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

TEST(ReversePoints, ReversesInPlaceKeepingTheMiddle) {
  std::vector<Point3> none;
  // An empty list matters because size() - 1 would wrap round to a huge index.
  ReversePoints(none);
  EXPECT_TRUE(none.empty());
  std::vector<Point3> one = {{1, 2, 3}};
  ReversePoints(one);
  EXPECT_EQ(one[0], (Point3{1, 2, 3}));
  // With an odd count the middle point has no partner.
  std::vector<Point3> odd = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  ReversePoints(odd);
  EXPECT_EQ(odd, (std::vector<Point3>{{2, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
  std::vector<Point3> even = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  ReversePoints(even);
  EXPECT_EQ(even, (std::vector<Point3>{{3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
}

}  // namespace
}  // namespace caldrix
