#include "foundation/math/projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/box3.h"

namespace caldrix {
namespace {

// A camera at (0, 0, -10) looking along +Z with a 90° view on an 800 × 600 window at (100, 50).
struct CameraFixture : testing::Test {
  Matrix view;
  Matrix projection;
  Matrix viewProjection;
  const ViewRect rect{100, 50, 800, 600};

  void SetUp() override {
    view.SetLookAt({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    projection.SetPerspective(kHalfPiF, 800.0f / 600.0f, 1.0f, 1000.0f);
    viewProjection = view;
    viewProjection.Multiply(projection);
  }

  float Depth(const Matrix& vp, const Point3& p) const {
    Float4 h{p.x, p.y, p.z, 1};
    vp.TransformFloat4(h);
    return h.z / h.w;
  }
};

TEST_F(CameraFixture, ProjectsTheCentreToTheCentreOfTheRectangle) {
  Point2 screen;
  EXPECT_EQ(ProjectToScreen({0, 0, 5}, screen, rect, viewProjection), 0);
  EXPECT_FLOAT_EQ(screen.x, 500.0f);
  EXPECT_FLOAT_EQ(screen.y, 350.0f);
  // Up on the screen is smaller y.
  EXPECT_EQ(ProjectToScreen({0, 5, 10}, screen, rect, viewProjection), 0);
  EXPECT_NEAR(screen.x, 500.0f, 1e-3f);
  EXPECT_NEAR(screen.y, 350.0f - 0.25f * 300.0f, 1e-3f);
}

TEST_F(CameraFixture, ClipBitsAndBorderPositionsBehindTheEye) {
  struct Case {
    Point3 p;
    int bits;
  };
  const Case cases[] = {
      {{-100, 0, 0}, kClipLeft},   {{100, 0, 0}, kClipRight}, {{0, 100, 0}, kClipTop},
      {{0, -100, 0}, kClipBottom}, {{0, 0, 5000}, kClipFar},
  };
  Point2 screen;
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectToScreen(c.p, screen, rect, viewProjection), c.bits) << c.p.x << c.p.y;
  }
  // Behind the eye: put on the border by the signs of the clip coordinates.
  EXPECT_TRUE(ProjectToScreen({-3, 2, -20}, screen, rect, viewProjection) & kClipNear);
  EXPECT_EQ(screen.x, 100.0f);
  EXPECT_EQ(screen.y, 50.0f);
  EXPECT_TRUE(ProjectToScreen({3, -2, -20}, screen, rect, viewProjection) & kClipNear);
  EXPECT_EQ(screen.x, 900.0f);
  EXPECT_EQ(screen.y, 650.0f);
}

TEST_F(CameraFixture, ObliqueClipPutsThePlaneAtDepthZeroAndKeepsItsPositiveSide) {
  // A reflection camera below a water plane at y = 2 that keeps what lies above the water.
  view.SetLookAt({0, -3, -20}, {0, 5, 0}, {0, 1, 0});
  const Plane water{0, 1, 0, -2};
  Matrix oblique;
  EXPECT_EQ(&BuildObliqueClipProjection(oblique, view, projection, water), &oblique);
  Matrix vp = view;
  vp.Multiply(oblique);
  EXPECT_NEAR(Depth(vp, {0, 2, 0}), 0.0f, 1e-6f);
  EXPECT_NEAR(Depth(vp, {7, 2, 30}), 0.0f, 1e-6f);
  EXPECT_LT(Depth(vp, {0, 1, 0}), 0.0f);
  // A view ray crosses the water at t = 5/8: below it depths are negative, above they are
  // positive and grow along the ray.
  EXPECT_LT(Depth(vp, Point3{0, -3, -20} + Point3{0, 8, 20} * 0.5f), 0.0f);
  float previous = 0.0f;
  for (float t : {0.7f, 1.0f, 3.0f, 10.0f}) {
    const float depth = Depth(vp, Point3{0, -3, -20} + Point3{0, 8, 20} * t);
    EXPECT_GT(depth, previous) << t;
    previous = depth;
  }
  // Only column 2 changes.
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(oblique.m[r][0], projection.m[r][0]);
    EXPECT_EQ(oblique.m[r][1], projection.m[r][1]);
    EXPECT_EQ(oblique.m[r][3], projection.m[r][3]);
  }
}

TEST_F(CameraFixture, FitDistanceFramesTheBox) {
  const Box3 box{-10, -10, -10, 10, 10, 10};
  Point3 eye;
  Point3 target;
  ComputeFitDistance(box, view, {0, 0, 200, 100}, kHalfPiF, 1.0f, 1.0f, eye, target);
  // In view space the box spans 20 × 20 and starts at z = 0 (the box's near face at
  // world z = -10): half = max(10 / 2, 10) = 10, distance = 10 / tan(45°) = 10.
  EXPECT_TRUE(Point3::IsNear(target, {0, 0, -10}, 1e-4f));
  EXPECT_TRUE(Point3::IsNear(eye, {0, 0, -20}, 1e-4f));
  // The minimum distance and the factor.
  ComputeFitDistance(box, view, {0, 0, 200, 100}, kHalfPiF, 50.0f, 2.0f, eye, target);
  EXPECT_TRUE(Point3::IsNear(eye, {0, 0, -110}, 1e-3f));
  // A zero-height rectangle counts as one pixel high, so nothing divides by zero.
  ComputeFitDistance(box, view, {0, 40, 10, 40}, kHalfPiF, 1.0f, 1.0f, eye, target);
  EXPECT_TRUE(std::isfinite(eye.z));
  EXPECT_TRUE(Point3::IsNear(eye, {0, 0, -20}, 1e-4f));  // aspect 10: the height decides
}

}  // namespace
}  // namespace caldrix
