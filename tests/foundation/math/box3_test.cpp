/*
 * Checks how a float box grows from its empty state, lists its corners and moves under a matrix.
 * Growing takes the minimum and maximum of each axis separately, and a transform bounds the eight
 * moved corners, so the result is again axis-aligned.
 */
#include "foundation/math/box3.h"

#include <gtest/gtest.h>

#include "foundation/math/matrix.h"

namespace caldrix {
namespace {

constexpr float kQuarterTurn = 1.57079632679f;

TEST(Box3, DefaultIsEmptyAndOnePointGivesAZeroBox) {
  Box3 box;
  EXPECT_TRUE(box.IsEmpty());
  box.AddPoint({1, 2, 3});
  EXPECT_FALSE(box.IsEmpty());
  EXPECT_EQ(box, (Box3{1, 2, 3, 1, 2, 3}));
  const Point3 points[] = {{-1, 5, 3}, {2, 0, 4}};
  BoundBox::AddPoints(box, points, 2);
  EXPECT_EQ(box, (Box3{-1, 0, 3, 2, 5, 4}));
  // A count of zero leaves the box as it was.
  BoundBox::AddPoints(box, points, 0);
  EXPECT_EQ(box, (Box3{-1, 0, 3, 2, 5, 4}));
}

TEST(Box3, CornersRunRoundTheBottomRingThenTheTop) {
  const Box3 box{0, 1, 2, 10, 11, 12};
  Point3 c[8];
  box.GetCorners(c);
  const Point3 expected[8] = {{0, 1, 2},  {0, 1, 12},  {10, 1, 12},  {10, 1, 2},
                              {0, 11, 2}, {0, 11, 12}, {10, 11, 12}, {10, 11, 2}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c[i], expected[i]) << i;
}

TEST(Box3, TransformBoundsTheMovedCorners) {
  Box3 box{0, 0, 0, 2, 1, 1};
  Matrix m;
  // The rotation applies first, then the translation: z from 0 to 1 becomes x from 0 to 1 and is
  // shifted to 10..11, while x from 0 to 2 becomes z from 0 to -2.
  m.RotateY(kQuarterTurn);
  m.TranslateXYZ(10, 0, 0);
  box.Transform(m);
  // A quarter turn about Y maps x to -z and z to x.
  EXPECT_NEAR(box.minX, 10, 1e-5f);
  EXPECT_NEAR(box.maxX, 11, 1e-5f);
  EXPECT_NEAR(box.minZ, -2, 1e-5f);
  EXPECT_NEAR(box.maxZ, 0, 1e-5f);
  EXPECT_NEAR(box.maxY, 1, 1e-5f);
}

// Bounding the moved corners puts the ends back in order, so emptiness is lost. Code that must
// keep an empty box empty has to test for it before transforming.
TEST(Box3, TransformOfTheEmptyBoxIsAHugeBoxNotAnEmptyOne) {
  Box3 box;
  Matrix m;
  m.TranslateXYZ(1, 0, 0);
  box.Transform(m);
  EXPECT_FALSE(box.IsEmpty());
  EXPECT_EQ(box.minY, -9999999.0f);
  EXPECT_EQ(box.maxY, 9999999.0f);
}

TEST(Box3, ExtendingByPointsTakesEachAxisOnItsOwn) {
  Box3 box;
  ExtendBoxByPoints(box, {{1, 2, 3}, {-1, 5, 0}});
  EXPECT_EQ(box.Min(), (Point3{-1, 2, 0}));
  EXPECT_EQ(box.Max(), (Point3{1, 5, 3}));
  const Box3 before = box;
  ExtendBoxByPoints(box, {});
  EXPECT_EQ(box, before);
  ExtendBoxByPoints(box, {{0, 3, 1}});  // inside: nothing changes
  EXPECT_EQ(box, before);
  ExtendBoxByPoints(box, {{4, -2, 9}});
  EXPECT_EQ(box.Min(), (Point3{-1, -2, 0}));
  EXPECT_EQ(box.Max(), (Point3{4, 5, 9}));
}

}  // namespace
}  // namespace caldrix
