/*
 * Checks the small vector types in float and double: normalizing, comparing with a tolerance, and
 * arithmetic. The two precisions differ in what Normalize refuses: Point3 only an exact zero,
 * DPoint3 also very short vectors.
 */
#include "foundation/math/point3.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/float4.h"
#include "foundation/math/point2.h"

namespace caldrix {
namespace {

TEST(Point3, NormalizeRefusesOnlyAnExactZero) {
  Point3 zero;
  EXPECT_EQ(zero.Normalize(), 0.0f);
  EXPECT_EQ(zero, (Point3{0, 0, 0}));

  // The square, 1e-60, is below the float range, so the length cannot come from a plain float sum
  // of squares. The huge vector further down tests the overflow in the same way.
  Point3 tiny{1e-30f, 0, 0};
  EXPECT_FLOAT_EQ(tiny.Normalize(), 1e-30f);
  EXPECT_FLOAT_EQ(tiny.x, 1.0f);

  Point3 v{3, 0, 4};
  EXPECT_EQ(v.Normalize(), 5.0f);
  EXPECT_EQ(v, (Point3{0.6f, 0, 0.8f}));

  Point3 huge{3e30f, 4e30f, 0};
  EXPECT_FLOAT_EQ(huge.Normalize(), 5e30f);
  EXPECT_FLOAT_EQ(huge.y, 0.8f);
}

TEST(DPoint3, NormalizeRefusesLengthsUpTo1e5) {
  DPoint3 small{1e-6, 0, 0};
  EXPECT_EQ(small.Normalize(), 0.0);
  // A refused vector returns 0 and keeps its components.
  EXPECT_EQ(small.x, 1e-6);
  DPoint3 v{0, 3, 4};
  EXPECT_EQ(v.Normalize(), 5.0);
  EXPECT_DOUBLE_EQ(v.z, 0.8);
}

TEST(Point3, IsNearIsStrictOnEveryAxis) {
  const Point3 a{1, 2, 3};
  EXPECT_TRUE(Point3::IsNear(a, {1.4f, 2, 3}, 0.5f));
  EXPECT_FALSE(Point3::IsNear(a, {1, 2.5f, 3}, 0.5f));  // exactly the tolerance
  EXPECT_FALSE(Point3::IsNear(a, {1, 2, 2.5f}, 0.5f));
  // Comparisons with NaN are false, so a NaN never counts as near.
  EXPECT_FALSE(Point3::IsNear(a, {1, 2, std::numeric_limits<float>::quiet_NaN()}, 0.5f));
  EXPECT_TRUE(Float4::IsNear({1, 2, 3, 4}, {1, 2, 3, 4.25f}, 0.5f));
  EXPECT_FALSE(Float4::IsNear({1, 2, 3, 4}, {1, 2, 3, 4.5f}, 0.5f));
}

TEST(ValueTypes, ArithmeticAgreesInBothPrecisions) {
  const Point3 a{1, 2, 3};
  const Point3 b{-2, 0.5f, 4};
  EXPECT_EQ(a + b, (Point3{-1, 2.5f, 7}));
  EXPECT_EQ(a - b, (Point3{3, 1.5f, -1}));
  EXPECT_EQ(a * 2.0f, 2.0f * a);
  EXPECT_EQ(-a, (Point3{-1, -2, -3}));
  EXPECT_EQ(Dot(a, b), 11.0f);
  // Left-handed or not, the cross product is the component formula: x × y = z.
  EXPECT_EQ(Cross(Point3{1, 0, 0}, Point3{0, 1, 0}), (Point3{0, 0, 1}));
  // Exact equality holds because these small values and their products, such as 2 · 4 - 3 · 0.5 =
  // 6.5, are exact in float.
  EXPECT_EQ(Cross(a, b), ToPoint3(Cross(ToDPoint3(a), ToDPoint3(b))));
  EXPECT_EQ(Cross(Point2{1, 0}, Point2{0, 1}), 1.0f);
  EXPECT_EQ(Cross(DPoint2{0, 1}, DPoint2{1, 0}), -1.0);
  EXPECT_EQ(ToPoint2(ToDPoint2({1.5f, -2})), (Point2{1.5f, -2}));
}

}  // namespace
}  // namespace caldrix
