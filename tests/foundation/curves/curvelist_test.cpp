/*
 * Checks how curve lists copy, move, borrow and split their curves, using squares laid out on the
 * x-z plane. The lists hold raw pointers, so each test also depends on which list deletes them;
 * the split tests free the resulting curves by hand.
 */
#include "foundation/curves/curvelist.h"

#include <gtest/gtest.h>

#include <vector>

namespace caldrix {
namespace {

// The result is heap-allocated: the list it is pushed into must own it, or the test must delete
// it.
Curve* NewSquare(float x0, float z0, float size, bool closed = true) {
  Curve* curve = new Curve;
  curve->SetFromPolyline(
      {{x0, 0, z0}, {x0 + size, 0, z0}, {x0 + size, 0, z0 + size}, {x0, 0, z0 + size}});
  curve->closed = closed;
  return curve;
}

TEST(CurveListTest, CopyCurvesIsDeep) {
  CurveList source;
  source.curves.push_back(NewSquare(0, 0, 10));
  source[0]->nextId = 1234;
  CurveList copy;
  CopyCurves(copy, source);
  // A second copy into the same list appends, hence two curves below.
  CopyCurves(copy, source);
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_NE(copy[0], source[0]);
  EXPECT_EQ(copy[0]->nextId, 1234);
  EXPECT_TRUE(copy[1]->closed);
  source[0]->points[0].position.x = 99;
  EXPECT_EQ(copy[0]->points[0].position.x, 0.0f);
}

TEST(CurveListTest, MovingHandsTheCurvesOver) {
  CurveList a;
  a.curves.push_back(NewSquare(0, 0, 10));
  CurveList b(std::move(a));
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(b.size(), 1u);
  // With false the list only borrows; b still owns the curve, and a second delete would be fatal.
  CurveList borrowed(false);
  borrowed.curves.push_back(b[0]);
  borrowed.Clear();  // does not delete what it borrows
  EXPECT_EQ(b[0]->points.size(), 4u);
}

TEST(CurveListTest, SplitIntoOutlinesFindsHolesOneLevelDeep) {
  CurveList list;
  Curve* tiny = NewSquare(45, 45, 10);
  Curve* large = NewSquare(0, 0, 100);
  Curve* small = NewSquare(20, 20, 60);
  // tiny (45 to 55) lies inside small (20 to 80), itself a hole of large, so it starts an outline
  // of its own.
  list.curves = {tiny, large, small};
  std::vector<CurveList> out;
  list.SplitIntoOutlines(out);
  EXPECT_TRUE(list.empty());
  ASSERT_EQ(out.size(), 2u);
  ASSERT_EQ(out[0].size(), 2u);
  EXPECT_EQ(out[0][0], large);
  EXPECT_EQ(out[0][1], small);
  ASSERT_EQ(out[1].size(), 1u);
  EXPECT_EQ(out[1][0], tiny);
  for (CurveList& l : out) {
    EXPECT_FALSE(l.ownsCurves);
    for (Curve* c : l.curves) delete c;
  }
}

TEST(CurveListTest, SplitIntoOutlinesSeparateAndDegenerateCurves) {
  CurveList list;
  Curve* left = NewSquare(0, 0, 10);
  Curve* right = NewSquare(50, 0, 20);
  Curve* holeOfRight = NewSquare(55, 5, 5);
  Curve* openAround = NewSquare(-100, -100, 300, false);  // open: holds no holes
  Curve* degenerate = new Curve;
  degenerate->SetFromPolyline({{1, 0, 1}, {2, 0, 2}});
  list.curves = {left, degenerate, right, holeOfRight, openAround};
  std::vector<CurveList> out;
  list.SplitIntoOutlines(out);  // the list owns its curves: the degenerate one is deleted
  ASSERT_EQ(out.size(), 3u);
  ASSERT_EQ(out[0].size(), 2u);
  // right, with sides of 20, precedes openAround, with sides of 300, because it has a hole.
  EXPECT_EQ(out[0][0], right);
  EXPECT_EQ(out[0][1], holeOfRight);
  EXPECT_EQ(out[1][0], openAround);  // longest first among the rest
  EXPECT_EQ(out[2][0], left);
  for (CurveList& l : out) {
    for (Curve* c : l.curves) delete c;
  }
}

}  // namespace
}  // namespace caldrix
