/*
 * Pins down the angle helpers by worked values: wrapping and differences, headings and pitches,
 * direction building and packing, and size clamping. Many expectations are conventions rather than
 * mathematics, such as which end of a range is included, which axis counts as zero and what
 * not-finite input gives. Changing one of them changes results for callers even where the new
 * answer is an equivalent angle.
 */
#include "foundation/math/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/math/dpoint3.h"

namespace caldrix {
namespace {

constexpr float kInfAngle = std::numeric_limits<float>::infinity();
constexpr float kNaNAngle = std::numeric_limits<float>::quiet_NaN();

// Float pi is slightly above the double pi, so kPiF already lies outside the range and wraps to
// the negative end, while -kPiF wraps to the positive one.
TEST(WrapAnglePi, ComparesWithTheDoublePi) {
  struct Case {
    float in;
    float out;
  };
  const Case cases[] = {
      {kPiF, -3.1415925f}, {-kPiF, 3.1415925f},  {4.0f, -2.2831852f},  {3.0f, 3.0f},
      {0.0f, 0.0f},        {-7.0f, -0.7168147f}, {13.0f, 0.43362939f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(WrapAnglePi(c.in), c.out) << c.in;
}

TEST(WrapAnglePi, HugeAndNotFiniteAnglesEndWithoutLooping) {
  EXPECT_EQ(WrapAnglePi(kInfAngle), 0.0f);
  EXPECT_EQ(WrapAnglePi(-kInfAngle), 0.0f);
  EXPECT_EQ(WrapAnglePi(kNaNAngle), 0.0f);
  // Near 1e30 neighbouring floats lie much farther apart than one turn, so subtracting a turn
  // changes nothing and a subtracting loop would not end. Only the range of the result is checked.
  for (float big : {1e7f, -3e12f, 1e30f, -3e38f}) {
    const float w = WrapAnglePi(big);
    EXPECT_GE(w, -kPiF) << big;
    EXPECT_LT(w, kPiF) << big;
  }
}

TEST(WrapDegrees, TakesWholeTurnsOffExactlyAndEndsOnAnyInput) {
  struct Case {
    float in;
    float out;
  };
  // Inside values come back bit for bit (a tiny angle is not lost to rounding), the ends of
  // the range go to -180, and a remainder is exact however many turns were taken off.
  const Case cases[] = {
      {450.0f, 90.0f},    {270.0f, -90.0f}, {180.0f, -180.0f},        {-180.0f, -180.0f},
      {-540.0f, -180.0f}, {1e-8f, 1e-8f},   {179.99998f, 179.99998f}, {-720.25f, -0.25f},
      {1e7f, -80.0f},     {-3e12f, -88.0f}, {kInfAngle, 0.0f},        {kNaNAngle, 0.0f},
  };
  // Compared exactly, not within a tolerance: 1e7 is 27777 turns and 280 degrees, which must come
  // back as -80.
  for (const Case& c : cases) EXPECT_EQ(WrapDegrees(c.in), c.out) << c.in;
  for (float big : {1e30f, -3e38f}) {
    const float w = WrapDegrees(big);
    EXPECT_GE(w, -180.0f) << big;
    EXPECT_LT(w, 180.0f) << big;
  }
}

TEST(GetAngleDelta, TakesTheShortWay) {
  // The delta leads from the first angle to the second: 6.2 - 0.1 = 6.1 is more than half a turn,
  // so a whole turn comes off and leaves about -0.183. Swapping the angles flips the sign.
  EXPECT_NEAR(GetAngleDelta(0.1f, 6.2f), -0.18318531f, 1e-6f);
  EXPECT_NEAR(GetAngleDelta(6.2f, 0.1f), 0.18318531f, 1e-6f);
  EXPECT_NEAR(GetAngleDelta(-1.0f, 1.0f), 2.0f, 1e-6f);
  EXPECT_NEAR(GetAngleDelta(0.0f, 3.0f), 3.0f, 1e-6f);
  EXPECT_NEAR(GetAngleDelta(0.0f, 3.5f), 3.5f - kTwoPiF, 1e-6f);
  EXPECT_NEAR(GetAngleDeltaDouble(0.1, 6.2), 6.2 - 0.1 - kTwoPiF, 1e-6);
  // An infinite start gives the same delta as a start of 0.
  EXPECT_EQ(GetAngleDelta(kInfAngle, 1.0f), 1.0f);
  const double huge = GetAngleDeltaDouble(1e300, 0.0);  // ends instead of looping
  EXPECT_LE(std::fabs(huge), kPi);
}

TEST(LerpAngle, StartsFromTheWrappedAngleAndIsNotWrappedAgain) {
  // The start -0.5 first becomes 2 pi - 0.5, then half of the delta 1 is added. The result stays
  // at a full turn instead of returning to 0.
  EXPECT_NEAR(LerpAngle(-0.5f, 0.5f, 0.5f), kTwoPiF - 0.5f + 0.5f, 1e-5f);
  // At the far end the result is about -0.083, an angle equivalent to 6.2 but not equal to it.
  EXPECT_NEAR(LerpAngle(0.1f, 6.2f, 1.0f), 0.1f - 0.18318531f, 1e-5f);
}

// Heading is 0 along +X and grows towards -Z; pitch is negative upwards. Where no heading exists,
// as for vertical or NaN input, the float version answers 0.
TEST(HeadingAndPitch, FollowTheGroundPlaneConventions) {
  EXPECT_EQ(GetHeadingXZ({1, 0, 0}), 0.0f);
  EXPECT_FLOAT_EQ(GetHeadingXZ({0, 0, -1}), kHalfPiF);
  EXPECT_FLOAT_EQ(GetHeadingXZ({0, 0, 1}), -kHalfPiF);
  EXPECT_FLOAT_EQ(GetHeadingXZ({-1, 0, 0}), kPiF);
  EXPECT_EQ(GetHeadingXZ({0, 5, 0}), 0.0f);
  EXPECT_EQ(GetHeadingXZ({kNaNAngle, 0, 0}), 0.0f);
  EXPECT_FLOAT_EQ(GetPitch({0, 1, 0}), -kHalfPiF);
  EXPECT_FLOAT_EQ(GetPitch({0, -3, 0}), kHalfPiF);
  EXPECT_EQ(GetPitch({1, 0, 0}), 0.0f);
  EXPECT_EQ(GetPitch({0, 0, 0}), 0.0f);
  // The double heading keeps tiny vectors unnormalized: a zero vector gives pi/2.
  EXPECT_DOUBLE_EQ(DPoint3{}.GetHeadingXZ(), kPi / 2);
  EXPECT_DOUBLE_EQ((DPoint3{0, 0, -2}).GetHeadingXZ(), kPi / 2);
}

TEST(Angle2DAndBearing, MeasureFromTheirAxes) {
  EXPECT_FLOAT_EQ(GetAngle2D(0, 2), kHalfPiF);
  EXPECT_FLOAT_EQ(GetAngle2D(0, -2), -kHalfPiF);
  EXPECT_FLOAT_EQ(GetAngle2D(-1, 0), kPiF);
  // The float pi/2 is part of the rule: straight along +y is not exactly 0.
  EXPECT_DOUBLE_EQ(GetBearing2DDouble({0, 1}), kHalfPiF - kPi / 2);
  EXPECT_DOUBLE_EQ(GetBearing2DDouble({1, 0}), kHalfPiF);
  EXPECT_DOUBLE_EQ(GetBearing2DDouble({0, -1}), kHalfPiF + kPi / 2);
  // Bearings run from +y towards +x and are not folded into plus or minus pi, so -x gives three
  // quarters of a turn rather than minus one quarter.
  EXPECT_DOUBLE_EQ(GetBearing2DDouble({-1, 0}), kHalfPiF + kPi);
}

TEST(GetDirectionAngles, CoversLevelVerticalAndSlantedDirections) {
  float out[2];
  GetDirectionAngles(out, {1, 0, 0});  // level: heading of +X is 0
  EXPECT_FLOAT_EQ(out[0], kHalfPiF + kPiF);
  EXPECT_FLOAT_EQ(out[1], kHalfPiF + kPiF);
  GetDirectionAngles(out, {0, 1, 0});  // straight up
  EXPECT_NEAR(out[0], 0.0f, 1e-6f);
  EXPECT_EQ(out[1], 0.0f);
  GetDirectionAngles(out, {0, 0.5f, -0.5f});
  // The arcsine is pi/4, so a is pi/4 and the first angle is -pi/4.
  const double a = -std::asin(std::sqrt(0.5)) + kHalfPiF;
  EXPECT_FLOAT_EQ(out[0], static_cast<float>(-a));
  // The heading of this direction is pi/2; the three quarter turns added to the level case's
  // heading of 0 are added here too, giving an unwrapped 2 pi.
  EXPECT_FLOAT_EQ(out[1], static_cast<float>(kHalfPiF + kHalfPiF + kPiF));
}

TEST(Directions, DeviateAndPointAhead) {
  Point3 out;
  DeviateDirection(out, {3, 0, 0}, 0, 0);
  EXPECT_TRUE(Point3::IsNear(out, {3, 0, 0}, 1e-5f));
  // A quarter turn of heading relative to the direction's own frame keeps the length.
  DeviateDirection(out, {0, 0, 2}, kHalfPiF, 0);
  EXPECT_NEAR(std::sqrt(Dot(out, out)), 2.0f, 1e-5f);
  EXPECT_TRUE(Point3::IsNear(out, {2, 0, 0}, 1e-5f));
  // The point lies 10 units away, and zero angles mean +Z here, unlike GetHeadingXZ where heading
  // 0 is +X. So z goes from 3 to 13.
  PointAhead(out, {1, 2, 3}, 0, 0);
  EXPECT_TRUE(Point3::IsNear(out, {1, 2, 13}, 1e-5f));
  PointAhead(out, {0, 0, 0}, kHalfPiF, 0);
  EXPECT_TRUE(Point3::IsNear(out, {10, 0, 0}, 1e-4f));
  PointAhead(out, {0, 0, 0}, 0, -kHalfPiF);  // negative pitch looks up
  EXPECT_TRUE(Point3::IsNear(out, {0, 10, 0}, 1e-4f));
}

// The part of up that runs along the direction is removed and the rest gets length 1: (1, 1, 0)
// against +X leaves (0, 1, 0). With both along +Y nothing would remain, and +Z is the answer.
TEST(MakeOrthogonalUp, FallsBackToAnAxisWhenParallel) {
  struct Case {
    Point3 direction;
    Point3 up;
    Point3 expected;
  };
  const Case cases[] = {
      {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 1, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 2, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
      {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{kNaNAngle, 0, 0}, {0, 1, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    Point3 up = c.up;
    MakeOrthogonalUp(c.direction, up);
    EXPECT_TRUE(Point3::IsNear(up, c.expected, 1e-6f))
        << c.direction.x << "," << c.direction.y << "," << c.direction.z;
  }
}

// The second byte holds the size of y, the low and third bytes the other two sizes. The top byte
// numbers the signs of x and z from 0 to 3 and adds 4 when y is negative. A component of 0.7071 is
// stored as 180, since 0.7071 * 255 is 180.3.
TEST(PackDirection, PacksMagnitudesAndOctant) {
  const std::uint32_t down = PackDirection({0, -1, 0});
  EXPECT_EQ((down >> 8) & 0xff, 255u);
  EXPECT_EQ(down >> 24, 4u);
  EXPECT_EQ(down & 0xff, 0u);
  Point3 v{-1, 0, -1};
  v.Normalize();
  const std::uint32_t packed = PackDirection(v);
  EXPECT_EQ(packed & 0xff, 180u);
  EXPECT_EQ((packed >> 16) & 0xff, 180u);
  EXPECT_EQ(packed >> 24, 2u);
  EXPECT_EQ(PackDirection({-1, 0, 1}) >> 24, 1u);
  EXPECT_EQ(PackDirection({1, 0, -1}) >> 24, 3u);
  EXPECT_EQ(PackDirection({1, -1, 1}) >> 24, 4u);
  // Infinity and 2 are both limited to 255, and NaN is stored as 0.
  EXPECT_EQ(PackDirection({kInfAngle, kNaNAngle, 2}), 0x00FF00FFu);
}

TEST(UnpackDirection, InvertsPackingInEveryOctant) {
  for (const Point3 d : {Point3{0, 1, 0}, Point3{0, -1, 0}, Point3{1, 2, 3}, Point3{-1, 2, 3},
                         Point3{-1, 2, -3}, Point3{1, -2, -3}, Point3{-3, -1, 2}}) {
    Point3 unit = d;
    unit.Normalize();
    // A byte resolves steps of about 0.004, so the round trip is close but not exact.
    EXPECT_TRUE(Point3::IsNear(UnpackDirection(PackDirection(unit)), unit, 0.01f))
        << d.x << "," << d.y << "," << d.z;
  }
  EXPECT_EQ(UnpackDirection(0), (Point3{0, 0, 0}));
}

TEST(GetSideXZ, SignOfTheCrossTest) {
  // The line along +X: -Z lies on the negative side.
  EXPECT_EQ(GetSideXZ({0.5f, 0, -1}, {0, 0, 0}, {1, 0, 0}), -1.0f);
  EXPECT_EQ(GetSideXZ({0.5f, 0, 1}, {0, 0, 0}, {1, 0, 0}), 1.0f);
  // A point on the line counts as positive, and its height is ignored.
  EXPECT_EQ(GetSideXZ({2, 7, 0}, {0, 0, 0}, {1, 0, 0}), 1.0f);
}

TEST(Clamps, SizeAndAspect) {
  Point3 out;
  // Too large a size shrinks as a whole: 100 to 40 is a factor of 0.4, which also takes 50 to 20
  // and 10 to 4. Sizes that are too small are raised one axis at a time, and a negative minimum
  // still leaves 1e-5.
  ClampSize3(out, {100, 50, 10}, 1, 40);
  EXPECT_TRUE(Point3::IsNear(out, {40, 20, 4}, 1e-5f));
  ClampSize3(out, {0.5f, -2, 10}, 1, 40);
  EXPECT_TRUE(Point3::IsNear(out, {1, 1, 10}, 1e-6f));
  ClampSize3(out, {0, 0, 0}, -5, 40);
  EXPECT_TRUE(Point3::IsNear(out, {1e-5f, 1e-5f, 1e-5f}, 1e-9f));

  struct Case {
    int width, height;
    float ratio;
    int min, max;
    int outWidth, outHeight;
  };
  // The ratio is width over height. With a usable one the height follows from the clamped width
  // and the given height does not matter. If that height is itself too large, the width is derived
  // again: 1000 / 0.25 = 4000 is cut to 2048, and the width becomes 512.
  const Case cases[] = {
      {3000, 10, 2.0f, 16, 2048, 2048, 1024},
      {100, 10, 0.25f, 16, 2048, 100, 400},
      {1000, 10, 0.25f, 16, 2048, 512, 2048},
      {5, 10, 3.0f, 16, 2048, 16, 16},     // 16 / 3 rounds to 5, clamped up to 16
      {300, 77, 0.0f, 16, 2048, 300, 77},  // no usable ratio: inputs, clamped
      {300, 9000, kNaNAngle, 16, 2048, 300, 2048},
      {101, 10, 2.0f, 16, 2048, 101, 51},  // 50.5 rounds away from zero
  };
  for (const Case& c : cases) {
    int w = c.width;
    int h = c.height;
    ClampSizeKeepAspect(w, h, c.ratio, c.min, c.max);
    EXPECT_EQ(w, c.outWidth) << c.width << "x" << c.height << " ratio " << c.ratio;
    EXPECT_EQ(h, c.outHeight) << c.width << "x" << c.height << " ratio " << c.ratio;
  }
}

}  // namespace
}  // namespace caldrix
