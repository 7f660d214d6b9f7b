#include "view/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace caldrix {
namespace {

TEST(CameraTest, LookAtPutsThePositionAtTheOriginAndTurnsByHeadingAndPitch) {
  Camera camera;
  camera.projection.TranslateXYZ(1, 2, 3);
  camera.LookAt({10, 20, 30}, std::numbers::pi_v<float> / 2, 0.3f);
  Point3 out;
  camera.view.TransformCoord(out, {10, 20, 30});
  EXPECT_NEAR(out.x, 0, 1e-4f);
  EXPECT_NEAR(out.y, 0, 1e-4f);
  EXPECT_NEAR(out.z, 0, 1e-4f);
  // The inverse takes the view's origin and a point back.
  camera.inverseView.TransformCoord(out, {0, 0, 0});
  EXPECT_NEAR(out.x, 10, 1e-3f);
  EXPECT_NEAR(out.z, 30, 1e-3f);
  Point3 there;
  camera.view.TransformCoord(there, {15, 21, 33});
  camera.inverseView.TransformCoord(out, there);
  EXPECT_NEAR(out.x, 15, 1e-3f);
  EXPECT_NEAR(out.y, 21, 1e-3f);
  EXPECT_NEAR(out.z, 33, 1e-3f);
  // A quarter turn of heading moves a point one unit along +x off the z axis of the view.
  camera.LookAt({0, 0, 0}, std::numbers::pi_v<float> / 2, 0.0f);
  camera.view.TransformCoord(out, {1, 0, 0});
  EXPECT_NEAR(std::abs(out.z), 1, 1e-4f);
  EXPECT_NEAR(out.x, 0, 1e-4f);
  // The other matrices stay.
  EXPECT_EQ(camera.projection.m[3][0], 1);
}

}  // namespace
}  // namespace caldrix
