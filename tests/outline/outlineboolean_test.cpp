#include "outline/outlineboolean.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/polylines/polylinemeasure.h"
#include "outline/shape.h"
#include "shapetesting.h"

namespace caldrix {
namespace {

using test::FacesUp;

// The closed outline of the rectangle [x0, x1] x [z0, z1] as corner points, facing up.
void MakeRectangle(Shape& shape, float x0, float z0, float x1, float z1) {
  const std::vector<Point3> corners = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
  ASSERT_TRUE(shape.SetFromPoints(Matrix::Identity, corners, {0, 0, 0, 0}, true));
}

std::vector<Point2> SortedXZ(const Curve& curve) {
  std::vector<Point2> out;
  for (const CurvePoint& p : curve.points) {
    out.push_back({std::round(p.position.x * 1000) / 1000, std::round(p.position.z * 1000) / 1000});
  }
  std::sort(out.begin(), out.end(), [](const Point2& a, const Point2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  return out;
}

double Area(const Curve& curve) {
  std::vector<Point3> outline;
  curve.Tessellate(outline);
  return std::abs(GetPolygonAreaXZ(outline));
}

struct OverlapCase {
  int32_t operation;
  std::vector<Point2> points;  // sorted by x, then z
  double area;
};

// Two overlapping squares: the union is one outline of eight points (the corners of each
// square outside the other and two new free cubic points where they cross), the difference
// the first square with a notch, the intersection the overlap.
TEST(OutlineBooleanTest, OverlappingSquares) {
  const OverlapCase cases[] = {
      {kBooleanAdd,
       {{0, 0}, {0, 10}, {5, 10}, {5, 15}, {10, 0}, {10, 5}, {15, 5}, {15, 15}},
       175.0},
      {kBooleanSubtract, {{0, 0}, {0, 10}, {5, 5}, {5, 10}, {10, 0}, {10, 5}}, 75.0},
      {kBooleanIntersect, {{5, 5}, {5, 10}, {10, 5}, {10, 10}}, 25.0},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.operation);
    Shape a, b;
    MakeRectangle(a, 0, 0, 10, 10);
    MakeRectangle(b, 5, 5, 15, 15);
    BooleanContext context;
    std::vector<CurveList> groups;
    ASSERT_TRUE(OutlineBoolean(context, groups, a, b, c.operation, nullptr, nullptr));
    EXPECT_EQ(context.operation, c.operation);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 1u);
    const Curve& curve = *groups[0][0];
    EXPECT_TRUE(curve.closed);
    EXPECT_TRUE(FacesUp(curve));
    EXPECT_EQ(SortedXZ(curve), c.points);
    EXPECT_NEAR(Area(curve), c.area, 1e-3);
    // Straight sides stay straight: the corners keep their handles on them, the crossings are
    // free cubic points with their handles along the sides that meet there.
    for (const CurvePoint& p : curve.points) {
      const bool crossing = Point3::IsNear(p.position, {10, 0, 5}, 1e-3f) ||
                            Point3::IsNear(p.position, {5, 0, 10}, 1e-3f);
      EXPECT_EQ(p.type, crossing ? CurvePoint::kFreeCubic : CurvePoint::kCorner);
      for (const Point3& h : {p.handleIn, p.handleOut}) {
        EXPECT_TRUE(std::abs(h.x - p.position.x) < 1e-3f || std::abs(h.z - p.position.z) < 1e-3f);
      }
    }
  }
}

// A corner on the other outline's edge cannot be trusted: the first outline moves by 0.1 in x
// and z and the search runs again, so the union joins the moved square and the unmoved one.
TEST(OutlineBooleanTest, TouchingCornersRetryMoved) {
  Shape a, b;
  MakeRectangle(a, 0, 0, 10, 10);
  MakeRectangle(b, 10, 10, 20, 20);
  BooleanContext context;
  std::vector<CurveList> groups;
  ASSERT_TRUE(OutlineBoolean(context, groups, a, b, kBooleanAdd, nullptr, nullptr));
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].size(), 1u);
  const std::vector<Point2> points = SortedXZ(*groups[0][0]);
  // Sorted by x, then z: the crossing near (10, 10.1) lies a little right of x = 10.
  const std::vector<Point2> expected = {{0.1f, 0.1f},  {0.1f, 10.1f}, {10, 20}, {10, 10.1f},
                                        {10.1f, 0.1f}, {10.1f, 10},   {20, 10}, {20, 20}};
  ASSERT_EQ(points.size(), expected.size());
  // The new points lie where the curves are split, at the crossing's share of its tessellated
  // edge: within a few hundredths of the true crossing.
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].x, expected[i].x, 0.02f) << i;
    EXPECT_NEAR(points[i].y, expected[i].y, 0.02f) << i;
  }
}

// Corners that stay on the other outline's diagonal edge however far the square moves along
// it: every attempt is degenerate and the call fails.
TEST(OutlineBooleanTest, CornersOnAnEdgeEveryTimeFail) {
  Shape a, b;
  MakeRectangle(a, -10, -10, 10, 10);
  ASSERT_TRUE(b.SetFromPoints(Matrix::Identity, {{-50, 0, -50}, {50, 0, 50}, {50, 0, -50}},
                              {0, 0, 0}, true));
  BooleanContext context;
  std::vector<CurveList> groups;
  EXPECT_FALSE(OutlineBoolean(context, groups, a, b, kBooleanAdd, nullptr, nullptr));
  EXPECT_TRUE(groups.empty());
}

struct NestedCase {
  int32_t operation;
  bool innerFirst;
  // Per group, the area of each curve (the first faces up, holes down).
  std::vector<std::vector<double>> areas;
};

// One square wholly inside another, and two squares apart: the result is chosen whole.
TEST(OutlineBooleanTest, OutlinesThatDoNotCross) {
  const NestedCase nested[] = {
      {kBooleanAdd, false, {{400}}},      {kBooleanSubtract, false, {{400, 16}}},
      {kBooleanIntersect, false, {{16}}}, {kBooleanSubtract, true, {}},
      {kBooleanAdd, true, {{400}}},       {kBooleanIntersect, true, {{16}}},
  };
  for (const NestedCase& c : nested) {
    SCOPED_TRACE(c.operation);
    SCOPED_TRACE(c.innerFirst);
    Shape outer, inner;
    MakeRectangle(outer, 0, 0, 20, 20);
    MakeRectangle(inner, 8, 8, 12, 12);
    BooleanContext context;
    std::vector<CurveList> groups;
    ASSERT_TRUE(OutlineBoolean(context, groups, c.innerFirst ? inner : outer,
                               c.innerFirst ? outer : inner, c.operation, nullptr, nullptr));
    ASSERT_EQ(groups.size(), c.areas.size());
    for (size_t g = 0; g < groups.size(); ++g) {
      ASSERT_EQ(groups[g].size(), c.areas[g].size());
      for (size_t k = 0; k < groups[g].size(); ++k) {
        EXPECT_NEAR(Area(*groups[g][k]), c.areas[g][k], 1e-3);
        EXPECT_EQ(FacesUp(*groups[g][k]), k == 0);
      }
    }
  }

  struct ApartCase {
    int32_t operation;
    size_t groups;
  };
  for (const ApartCase& c : {ApartCase{kBooleanAdd, 2}, ApartCase{kBooleanSubtract, 1},
                             ApartCase{kBooleanIntersect, 0}}) {
    SCOPED_TRACE(c.operation);
    Shape a, b;
    MakeRectangle(a, 0, 0, 10, 10);
    MakeRectangle(b, 30, 0, 40, 10);
    BooleanContext context;
    std::vector<CurveList> groups;
    ASSERT_TRUE(OutlineBoolean(context, groups, a, b, c.operation, nullptr, nullptr));
    ASSERT_EQ(groups.size(), c.groups);
    for (const CurveList& group : groups) EXPECT_EQ(group.size(), 1u);
  }
}

// A circle of arc points cut out of a square keeps arc-shaped pieces: the points carry the
// cubic handles of the split arcs.
TEST(OutlineBooleanTest, ArcsKeepTheirHandles) {
  Shape square, circle;
  MakeRectangle(square, 0, 0, 20, 20);
  // Radius 6 about (21, 10): it reaches 5 into the square.
  ASSERT_TRUE(circle.SetFromPoints(
      Matrix::Identity, {{27, 0, 10}, {21, 0, 16}, {15, 0, 10}, {21, 0, 4}}, {4, 4, 4, 4}, true));
  BooleanContext context;
  std::vector<CurveList> groups;
  ASSERT_TRUE(OutlineBoolean(context, groups, square, circle, kBooleanSubtract, nullptr, nullptr));
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0].size(), 1u);
  const Curve& curve = *groups[0][0];
  int bite = 0;
  int curved = 0;
  for (const CurvePoint& p : curve.points) {
    if (p.position.x < 14.9f || p.position.z < 0.01f || p.position.z > 19.99f) continue;
    ++bite;
    EXPECT_NEAR(std::hypot(p.position.x - 21, p.position.z - 10), 6.0, 0.02);
    for (const Point3& h : {p.handleIn, p.handleOut}) {
      if (std::abs(h.x - p.position.x) > 0.01f && std::abs(h.z - p.position.z) > 0.01f) ++curved;
    }
  }
  EXPECT_GE(bite, 3);
  EXPECT_GT(curved, 0);
  // The square less the circular segment of the disc that reaches into it.
  const double segment = 36 * std::acos(1.0 / 6.0) - std::sqrt(35.0);
  EXPECT_NEAR(Area(curve), 400.0 - segment, 0.2);
}

// Every result point gets fresh ids after both shapes' largest, and data values of 1 exactly
// where more than half of the first shape's points hold 1 (within 1e-5).
TEST(OutlineBooleanTest, IdsAndDataOfTheResult) {
  Shape a, b;
  MakeRectangle(a, 0, 0, 10, 10);
  MakeRectangle(b, 5, 5, 15, 15);
  a.curves[0]->points[0].id = 1500;
  b.curves[0]->points[0].id = 2100;
  const float slot0[] = {1, 1, 1, 0};          // 3 of 4: more than half
  const float slot1[] = {1, 1, 0, 0};          // 2 of 4: not more
  const float slot2[] = {0.999999f, 1, 1, 1};  // near enough to 1
  for (int i = 0; i < 4; ++i) {
    CurvePoint& p = a.curves[0]->points[i];
    p.data[0] = slot0[i];
    p.data[1] = slot1[i];
    p.data[2] = slot2[i];
    p.data[3] = 5;
  }
  BooleanContext context;
  std::vector<CurveList> groups;
  ASSERT_TRUE(OutlineBoolean(context, groups, a, b, kBooleanAdd, nullptr, nullptr));
  ASSERT_EQ(groups.size(), 1u);
  const Curve& curve = *groups[0][0];
  std::vector<int32_t> ids;
  for (const CurvePoint& p : curve.points) {
    ids.push_back(p.id);
    for (int k = 0; k < CurvePoint::kDataCount; ++k) {
      EXPECT_EQ(p.data[k], k == 0 || k == 2 ? 1.0f : 0.0f) << k;
    }
  }
  std::sort(ids.begin(), ids.end());
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], 2101 + static_cast<int>(i));
  EXPECT_EQ(curve.nextId, 2101 + static_cast<int>(ids.size()));
}

// Each shape's matrix places it in the world before the operation; the shapes stay as they
// were.
TEST(OutlineBooleanTest, MatricesPlaceTheShapes) {
  Shape a, b;
  MakeRectangle(a, 0, 0, 10, 10);
  MakeRectangle(b, 0, 0, 10, 10);
  Matrix ma, mb;
  ma.TranslateXYZ(100, 0, 0);
  mb.TranslateXYZ(105, 0, 5);
  BooleanContext context;
  std::vector<CurveList> groups;
  ASSERT_TRUE(OutlineBoolean(context, groups, a, b, kBooleanIntersect, &ma, &mb));
  ASSERT_EQ(groups.size(), 1u);
  const std::vector<Point2> expected = {{105, 5}, {105, 10}, {110, 5}, {110, 10}};
  EXPECT_EQ(SortedXZ(*groups[0][0]), expected);
  EXPECT_EQ(a.curves[0]->points[2].position.x, 10.0f);
  EXPECT_EQ(b.curves[0]->points.size(), 4u);
}

TEST(OutlineBooleanTest, RefusesOpenOrMissingCurves) {
  Shape square, open, empty;
  MakeRectangle(square, 0, 0, 10, 10);
  ASSERT_TRUE(open.SetFromPoints(Matrix::Identity, {{5, 0, -5}, {5, 0, 15}}, {0, 0}, false));
  struct Case {
    const Shape* a;
    const Shape* b;
  };
  for (const Case& c :
       {Case{&square, &open}, Case{&open, &square}, Case{&empty, &square}, Case{&square, &empty}}) {
    BooleanContext context;
    std::vector<CurveList> groups;
    groups.emplace_back();
    EXPECT_FALSE(OutlineBoolean(context, groups, *c.a, *c.b, kBooleanAdd, nullptr, nullptr));
    EXPECT_EQ(groups.size(), 1u);
  }
}

}  // namespace
}  // namespace caldrix
