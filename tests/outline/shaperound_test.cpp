#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/figures.h"
#include "foundation/subobjectid.h"
#include "objects/sceneservices.h"
#include "outline/arcrecord.h"
#include "outline/shape.h"

namespace caldrix {
namespace {

class ShapeRoundTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSceneServices(&scene); }
  void TearDown() override { SetSceneServices(nullptr); }

  void Make(Shape& shape, const std::vector<Point3>& points, bool closed) {
    ASSERT_TRUE(shape.SetFromPoints(Matrix::Identity, points,
                                    std::vector<int32_t>(points.size(), 0), closed));
  }
  static void SelectAll(Shape& shape) {
    for (size_t k = 0; k < shape.curves[0]->points.size(); ++k) {
      shape.SelectPoint(SubObjectId::Make(static_cast<int>(k), 0), true);
    }
  }
  // The radii of the fillets whose middle points the curve holds.
  static std::vector<float> FilletRadii(const Shape& shape) {
    std::vector<ArcRecord> arcs;
    shape.CollectArcs(nullptr, arcs, false);
    std::vector<float> radii;
    for (const ArcRecord& arc : arcs) radii.push_back(arc.radius);
    return radii;
  }
  BasicSceneServices scene;
};

const std::vector<Point3> kSquare = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};

TEST_F(ShapeRoundTest, RoundingAgainReplacesTheFillets) {
  Shape shape;
  Make(shape, kSquare, true);
  SelectAll(shape);
  shape.RoundCorners(10.0f, false, false);
  EXPECT_EQ(shape.curves[0]->points.size(), 12u);
  std::vector<float> radii = FilletRadii(shape);
  ASSERT_EQ(radii.size(), 4u);
  for (float r : radii) EXPECT_NEAR(r, 10.0f, 0.05f);
  EXPECT_EQ(shape.selection.size(), 12u);

  shape.RoundCorners(20.0f, false, false);
  EXPECT_EQ(shape.curves[0]->points.size(), 12u);
  radii = FilletRadii(shape);
  ASSERT_EQ(radii.size(), 4u);
  for (float r : radii) EXPECT_NEAR(r, 20.0f, 0.1f);
}

TEST_F(ShapeRoundTest, RelativeRoundingChangesTheFilletsRadius) {
  struct Case {
    float value;
    size_t points;
    float radius;
  };
  for (const Case& c : {Case{5.0f, 12, 15.0f}, Case{-20.0f, 4, 0.0f}}) {
    Shape shape;
    Make(shape, kSquare, true);
    SelectAll(shape);
    shape.RoundCorners(10.0f, false, false);
    shape.RoundCorners(c.value, true, false);
    EXPECT_EQ(shape.curves[0]->points.size(), c.points) << c.value;
    for (float r : FilletRadii(shape)) EXPECT_NEAR(r, c.radius, 0.1f);
  }
}

TEST_F(ShapeRoundTest, TwoCornersShareTheirEdge) {
  Shape shape;
  Make(shape, {{0, 0, 0}, {0, 0, 100}, {10, 0, 100}, {10, 0, 0}}, true);
  shape.SelectPoint(SubObjectId::Make(1, 0), true);
  shape.SelectPoint(SubObjectId::Make(2, 0), true);
  shape.RoundCorners(100.0f, false, false);
  // Each rounding may use half of the 10-unit edge: tangent points at most 5 from its corner.
  for (const CurvePoint& p : shape.curves[0]->points) {
    if (p.position.z > 90.0f) {
      const float toCorner = std::min(std::hypot(p.position.x - 0, p.position.z - 100),
                                      std::hypot(p.position.x - 10, p.position.z - 100));
      EXPECT_LE(toCorner, 5.0f * std::sqrt(2.0f) + 0.01f);
      EXPECT_GE(p.position.z, 94.99f);
    }
  }
  for (float r : FilletRadii(shape)) EXPECT_NEAR(r, 5.0f, 0.05f);
}

TEST_F(ShapeRoundTest, TheEndsOfAnOpenCurveAreNotRounded) {
  Shape shape;
  Make(shape, {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}}, false);
  SelectAll(shape);
  shape.RoundCorners(10.0f, false, false);
  const CurvePointList& points = shape.curves[0]->points;
  ASSERT_EQ(points.size(), 8u);
  EXPECT_EQ(points.front().position, (Point3{0, 0, 0}));
  EXPECT_EQ(points.back().position, (Point3{100, 0, 0}));
  EXPECT_EQ(shape.selection.size(), 6u);
  for (int32_t id : shape.selection) {
    EXPECT_NE(SubObjectId::PointIndex(id), 0);
    EXPECT_NE(SubObjectId::PointIndex(id), 7);
  }
}

TEST_F(ShapeRoundTest, ACircleStaysACircle) {
  struct Case {
    bool relative;
    float radius;
  };
  for (const Case& c : {Case{true, 60.0f}, Case{false, 10.0f}}) {
    Shape shape;
    Box3 square;
    square.AddPoint({-50, 0, -50});
    square.AddPoint({50, 0, 50});
    std::vector<CurvePoint> circle;
    BuildEllipseCurve(square, circle);
    auto* curve = new Curve();
    curve->points.assign(circle.begin(), circle.end());
    curve->closed = true;
    curve->RenumberIds(Curve::kFirstId);
    shape.curves.curves.push_back(curve);
    SelectAll(shape);
    std::vector<ArcRecord> arcs;
    shape.CollectArcs(nullptr, arcs, true);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].ids.size(), 4u);
    EXPECT_NEAR(arcs[0].radius, 50.0f, 0.5f);
    EXPECT_EQ(arcs[0].start, 0.0f);
    EXPECT_FLOAT_EQ(arcs[0].end, 6.2831853f);

    shape.RoundCorners(10.0f, c.relative, false);
    Point3 centre, first;
    float radius = 0.0f;
    ASSERT_TRUE(shape.curves[0]->IsCircle(centre, first, radius));
    EXPECT_NEAR(radius, c.radius, c.radius * 0.02f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
  }
}

TEST_F(ShapeRoundTest, SetbackCutsTheCornersWithCornerPoints) {
  Shape shape;
  Make(shape, kSquare, true);
  shape.SelectPoint(SubObjectId::Make(0, 0), true);
  shape.RoundCorners(10.0f, false, true);
  const CurvePointList& points = shape.curves[0]->points;
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[0].type, CurvePoint::kCorner);
  EXPECT_NEAR(std::hypot(points[0].position.x, points[0].position.z), 10.0f, 1e-3f);
  EXPECT_NEAR(std::hypot(points[1].position.x, points[1].position.z), 10.0f, 1e-3f);
}

TEST_F(ShapeRoundTest, NothingSelectedOrTooFewPointsChangesNothing) {
  Shape shape;
  Make(shape, kSquare, true);
  shape.RoundCorners(10.0f, false, false);
  EXPECT_EQ(shape.curves[0]->points.size(), 4u);
  Shape line;
  Make(line, {{0, 0, 0}, {10, 0, 0}}, false);
  SelectAll(line);
  line.RoundCorners(10.0f, false, false);
  EXPECT_EQ(line.curves[0]->points.size(), 2u);
}

}  // namespace
}  // namespace caldrix
