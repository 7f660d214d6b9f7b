#include "environment/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace caldrix {
namespace {

constexpr float kPi = 3.14159265f;

Quaternion AboutY(float angle) { return {0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)}; }

TEST(QuaternionTest, ToMatrix) {
  EXPECT_EQ(QuaternionToMatrix({0, 0, 0, 1}), Matrix());
  // A quarter turn about Y, in row vectors: +X goes to -Z as Matrix::RotateY turns it.
  Matrix expected;
  expected.RotateY(kPi / 2);
  const Matrix m = QuaternionToMatrix(AboutY(kPi / 2));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], expected.m[r][c], 1e-6f) << r << c;
  // Not normalised first: twice the identity quaternion scales the diagonal's cross terms.
  EXPECT_FLOAT_EQ(QuaternionToMatrix({0, 0, 0, 2}).m[0][0], 1.0f);
  EXPECT_FLOAT_EQ(QuaternionToMatrix({1, 0, 0, 1}).m[1][1], -1.0f);
}

TEST(QuaternionTest, Slerp) {
  const Quaternion q = AboutY(0.8f);
  const Quaternion minus{-q.x, -q.y, -q.z, -q.w};
  for (float t : {0.0f, 0.3f, 1.0f}) {
    EXPECT_TRUE(Float4::IsNear(QuaternionSlerp(q, q, t), q, 1e-6f)) << t;
    // The opposite sign is the same rotation: the shorter arc goes nowhere.
    EXPECT_TRUE(Float4::IsNear(QuaternionSlerp(q, minus, t), q, 1e-6f)) << t;
  }
  // Half way between 0 and 90 degrees is 45 degrees, at unit length.
  const Quaternion half = QuaternionSlerp(AboutY(0.0f), AboutY(kPi / 2), 0.5f);
  EXPECT_TRUE(Float4::IsNear(half, AboutY(kPi / 4), 1e-6f));
  // A third of the way along the shorter arc when the second is given with the other sign.
  const Quaternion b = AboutY(kPi / 2);
  const Quaternion third = QuaternionSlerp(AboutY(0.0f), {-b.x, -b.y, -b.z, -b.w}, 1.0f / 3);
  EXPECT_TRUE(Float4::IsNear(third, AboutY(kPi / 6), 1e-6f));
}

}  // namespace
}  // namespace caldrix
