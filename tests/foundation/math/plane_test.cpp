/*
 * Checks that a plane built from three points takes its side from their order.
 */
#include "foundation/math/plane.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

TEST(Plane, FromPointsFacesTheCrossProduct) {
  const Plane p = Plane::FromPoints({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
  EXPECT_EQ(p, (Plane{0, -1, 0, 0}));
  // The normal is (b - a) × (c - a), here +Y; height 7 lies 7 - 2 = 5 above it.
  const Plane q = Plane::FromPoints({0, 2, 0}, {0, 2, 1}, {1, 2, 0});
  EXPECT_EQ(q, (Plane{0, 1, 0, -2}));
  EXPECT_EQ(q.Distance({5, 7, 5}), 5.0f);
  EXPECT_EQ(q.ToFloat4(), (Float4{0, 1, 0, -2}));
}

TEST(Plane, DegeneratePointsGiveTheZeroPlane) {
  EXPECT_EQ(Plane::FromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), Plane{});
  EXPECT_EQ(Plane::FromPoints({3, 3, 3}, {3, 3, 3}, {3, 3, 3}), Plane{});
}

}  // namespace
}  // namespace caldrix
