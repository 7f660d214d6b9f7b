#pragma once

#include <gtest/gtest.h>

#include "foundation/math/dpoint3.h"
#include "foundation/math/point3.h"

// Axis-by-axis comparisons of points for the geometry tests; a failure names the axis.

namespace caldrix::test {

inline void ExpectNear3(const Point3& actual, const Point3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNearD(const DPoint3& actual, const DPoint3& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace caldrix::test
