/*
 * Tests a single control point and the list that holds such points. Tables of handle positions
 * show when a point's type is changed to match its handles and when the point counts as a corner.
 * The remaining tests cover default values, comparison of attributes, and the inserting and
 * reversing of list entries.
 */
#include "foundation/curves/curvepoint.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

// The position stays at the origin, so the handle coordinates given here are also the offsets from
// the point.
CurvePoint Cubic(int type, Point3 in, Point3 out) {
  CurvePoint p;
  p.type = type;
  p.handleIn = in;
  p.handleOut = out;
  return p;
}

TEST(CurvePointTest, DefaultPoint) {
  const CurvePointList list(2);
  for (const CurvePoint& p : list) {
    EXPECT_EQ(p.type, CurvePoint::kAutoSmooth);
    EXPECT_EQ(p.id, 0);
    EXPECT_EQ(p.position, Point3{});
    EXPECT_EQ(p.handleIn, Point3{});
    EXPECT_EQ(p.handleOut, Point3{});
    for (float v : p.data) EXPECT_EQ(v, 0.0f);
  }
}

TEST(CurvePointTest, UpdateTypeFromHandles) {
  struct Case {
    const char* name;
    CurvePoint point;
    int type;
  };
  const Case cases[] = {
      {"equal lengths, same direction", Cubic(3, {-5, 0, 0}, {5.05f, 0, 0}), 2},
      {"lengths 5 and 5.2", Cubic(3, {-5, 0, 0}, {5.2f, 0, 0}), 3},
      {"bent by more than the limit", Cubic(3, {-5, 0, 0}, {5, 0, 1}), 3},
      {"handles on the point", Cubic(3, {0.005f, 0, 0}, {0.005f, 0, 0}), 0},
      {"smooth with handles on the point", Cubic(2, {0, 0, 0}, {0, 0, 0}), 0},
      {"coinciding handles away from the point", Cubic(3, {1, 0, 0}, {1, 0, 0}), 3},
      {"smooth stays smooth", Cubic(2, {-1, 0, 0}, {5, 0, 0}), 2},
      {"automatic points are not looked at", Cubic(1, {0, 0, 0}, {0, 0, 0}), 1},
      {"arc points are not looked at", Cubic(4, {-5, 0, 0}, {5, 0, 0}), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy is changed, because the type before the call is needed again below.
    CurvePoint p = c.point;
    p.UpdateTypeFromHandles();
    EXPECT_EQ(p.type, c.type);
    // A point that was turned into a corner must end with both handles in one place.
    if (c.type == 0 && c.point.type != 0) {
      EXPECT_EQ(p.handleIn, p.handleOut);
    }
  }
}

// Types 0, 1, 2 and 4 are decided by the type alone; for a free point the handles count. The
// sideways parts 0.0087 and 0.035 on a length of 1 are angles of about 0.5 and 2 degrees, one on
// each side of the limit.
TEST(CurvePointTest, IsCorner) {
  struct Case {
    const char* name;
    CurvePoint point;
    bool corner;
  };
  const Case cases[] = {
      {"corner", Cubic(0, {-5, 0, 0}, {5, 0, 0}), true},
      {"automatic", Cubic(1, {0, 0, 0}, {0, 0, 0}), false},
      {"smooth", Cubic(2, {0, 0, 0}, {1, 0, 1}), false},
      {"arc", Cubic(4, {0, 0, 0}, {0, 0, 0}), false},
      {"free, opposite", Cubic(3, {-5, 0, 0}, {2, 0, 0}), false},
      {"free, handleIn 0.005 away", Cubic(3, {-0.005f, 0, 0}, {5, 0, 0}), true},
      {"free, handleOut on the point", Cubic(3, {-5, 0, 0}, {0, 0, 0}), true},
      {"free, at a right angle", Cubic(3, {-5, 0, 0}, {0, 0, 5}), true},
      {"free, half a degree off", Cubic(3, {-1, 0, 0}, {1, 0, 0.0087f}), false},
      {"free, two degrees off", Cubic(3, {-1, 0, 0}, {1, 0, 0.035f}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.point.IsCorner(), c.corner);
  }
}

TEST(CurvePointTest, SameAttributes) {
  CurvePoint a;
  a.id = 1001;
  a.type = 0;
  a.data[3] = 1.0f;
  CurvePoint b = a;
  b.position = {5, 5, 5};  // geometry does not count
  EXPECT_TRUE(a.SameAttributes(b, 0.01f));
  b.data[3] = 1.005f;
  EXPECT_TRUE(a.SameAttributes(b, 0.01f));
  b.data[3] = 1.5f;
  // The difference is 0.5, the same as the tolerance, and both are exact as floats, so this tests
  // the limit itself.
  EXPECT_FALSE(a.SameAttributes(b, 0.5f));  // strictly less than the tolerance
  // Starting again from `a` leaves the id as the only difference.
  b = a;
  b.id = 1002;
  EXPECT_FALSE(a.SameAttributes(b, 1.0f));
  b = a;
  b.type = 1;
  EXPECT_FALSE(a.SameAttributes(b, 1.0f));
}

TEST(CurvePointListTest, InsertAndReverse) {
  CurvePointList list(3);
  for (int i = 0; i < 3; ++i) {
    // handleIn varies along x and handleOut along z, so a swap of the two can be seen after
    // Reverse.
    list[i].id = i;
    list[i].handleIn = {static_cast<float>(i), 0, 0};
    list[i].handleOut = {0, 0, static_cast<float>(i)};
  }
  CurvePoint extra;
  extra.id = 9;
  list.Insert(1, extra);
  list.Insert(4, extra);   // at the end: appends
  list.Insert(99, extra);  // beyond the end: appends too
  // The ids are now 0, 9, 1, 2, 9, 9.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[1].id, 9);
  EXPECT_EQ(list[2].id, 1);
  EXPECT_EQ(list[4].id, 9);
  EXPECT_EQ(list[5].id, 9);

  CurvePointList three(list.begin() + 1, list.begin() + 4);  // 9, 1, 2
  three.Reverse();
  EXPECT_EQ(three[0].id, 2);
  EXPECT_EQ(three[1].id, 1);
  EXPECT_EQ(three[2].id, 9);
  // Reversing the order also swaps the handles of each point, since the side on which the curve
  // arrives becomes the one on which it leaves. Point 2 had handleIn {2, 0, 0} and handleOut {0,
  // 0, 2}.
  EXPECT_EQ(three[0].handleIn, (Point3{0, 0, 2}));
  EXPECT_EQ(three[0].handleOut, (Point3{2, 0, 0}));
}

}  // namespace
}  // namespace caldrix
