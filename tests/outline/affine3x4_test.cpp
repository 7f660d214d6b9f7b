/*
 * Checks a colour matrix's composition and hue rotation by applying it to sample colours or
 * comparing entries. Each matrix has three linear rows and an offset row. Adjusted supplies a
 * start other than the identity, so the composition and whole-turn tests also cover existing
 * linear terms and offsets.
 */
#include "outline/affine3x4.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace caldrix {
namespace {

using Rgb = std::array<float, 3>;

constexpr double kPi = 3.14159265358979323846;

// The weights sum to 1, so a grey's luminance equals its channel value.
float Luminance(const Rgb& c) { return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]; }

void ExpectNearMatrix(const Affine3x4& actual, const Affine3x4& expected, float tolerance) {
  // Row 3 is the offset. A failure prints the indices run together: 30 is row 3, column 0.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << i << j;
  }
}

// A saturation change with an offset: something other than the identity to rotate.
Affine3x4 Adjusted() {
  Affine3x4 a;
  const float s = 1.4f;
  // Each linear row sums to 1: row 0 is 1.28, -0.236, -0.044.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      a.m[i][j] = (i == j ? s : 0.0f) + (1 - s) * (j == 0 ? 0.3f : j == 1 ? 0.59f : 0.11f);
  }
  a.m[3][0] = 0.05f;
  a.m[3][1] = -0.02f;
  a.m[3][2] = 0.01f;
  return a;
}

TEST(Affine3x4, MultiplyAppliesTheOtherMatrixAfterThis) {
  std::mt19937 random(8);
  std::uniform_real_distribution<float> value(-1, 1);
  Affine3x4 first = Adjusted();
  Affine3x4 second;
  // Only the linear rows are random; an offset in the second matrix is checked separately below.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) second.m[i][j] = value(random);
  }
  Affine3x4 product = first;
  product.Multiply(second);
  for (int k = 0; k < 20; ++k) {
    const Rgb c{value(random), value(random), value(random)};
    const Rgb expected = second.Apply(first.Apply(c));
    const Rgb actual = product.Apply(c);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(actual[j], expected[j], 1e-5f);
  }
  // The other matrix's offset is added to every row, the linear ones included.
  Affine3x4 shift;
  shift.m[3][0] = 1;
  Affine3x4 shifted;
  shifted.Multiply(shift);
  // The identity's 1 plus the offset 1; the zeros in column 0 become 1.
  EXPECT_EQ(shifted.m[0][0], 2);
  EXPECT_EQ(shifted.m[1][0], 1);
  EXPECT_EQ(shifted.m[3][0], 1);
}

TEST(Affine3x4, HueRotationKeepsGreyAndLuminance) {
  const Rgb colours[] = {{0.9f, 0.2f, 0.1f}, {0.1f, 0.8f, 0.3f}, {0.2f, 0.3f, 1.0f},
                         {0.5f, 0.5f, 0.5f}, {1, 1, 1},          {0, 0, 0}};
  for (double angle : {0.3, 1.0, kPi / 2, 2.0, kPi, -2.5}) {
    SCOPED_TRACE(angle);
    Affine3x4 hue;
    hue.RotateHue(static_cast<float>(angle));
    for (const Rgb& c : colours) {
      const Rgb out = hue.Apply(c);
      EXPECT_NEAR(Luminance(out), Luminance(c), 1e-5f);
      if (c[0] == c[1] && c[1] == c[2]) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(out[j], c[j], 1e-5f);
      }
    }
  }
  Affine3x4 half;
  half.RotateHue(static_cast<float>(kPi));
  const Rgb out = half.Apply({0.9f, 0.2f, 0.1f});
  // A half turn mirrors each channel about the luminance 0.399: red becomes 2 * 0.399 - 0.9 =
  // -0.102, left unclamped below zero.
  EXPECT_NEAR(out[0], -0.102f, 1e-3f);
  EXPECT_NEAR(out[1], 0.598f, 1e-3f);
  EXPECT_NEAR(out[2], 0.698f, 1e-3f);
}

TEST(Affine3x4, NoTurnAndAWholeTurnChangeNothing) {
  for (double angle : {0.0, 2 * kPi}) {
    SCOPED_TRACE(angle);
    Affine3x4 rotated = Adjusted();
    rotated.RotateHue(static_cast<float>(angle));
    // The float angle only approximates a whole turn, hence the tolerance.
    ExpectNearMatrix(rotated, Adjusted(), 1e-5f);
  }
}

}  // namespace
}  // namespace caldrix
