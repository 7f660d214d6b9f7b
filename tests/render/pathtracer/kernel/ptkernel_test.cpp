/*
 * Checks the path tracer's kernel functions directly, with small inputs built by hand. The cases
 * cover finding a light's cell, weighing a local light, making a camera ray, choosing lobes and
 * survival chances, and looking for cut-out pixels. The tests share no state, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "render/pathtracer/kernel/ptbsdf.h"
#include "render/pathtracer/kernel/ptpath.h"
#include "render/pathtracer/kernel/ptsampling.h"

// The kernel on a few numbers: no scene, no device.

namespace caldrix::test {
namespace {

TEST(PtKernelTest, LightCellsAreRowByRowAndNoneOutside) {
  // Each cell is 360 by 360: x 700 is in column 1 and z 1070 in row 2, so the index is 2 * 2 + 1 =
  // 5.
  const std::array<float, 4> box{0.0f, 0.0f, 720.0f, 1080.0f};  // 2 columns, 3 rows
  const struct {
    Point3 point;
    int cell;
  } cases[] = {{{10, 0, 10}, 0},     {{400, 0, 10}, 1},   {{10, 0, 400}, 2},
               {{700, 50, 1070}, 5}, {{-400, 0, 10}, -1}, {{10, 0, 1100}, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(PtLightCell(box, 2, 3, c.point), c.cell) << c.point.x << " " << c.point.z;
}

TEST(PtKernelTest, LocalLightsReachOnlyTheFrontWithinConeAndProfile) {
  PtHit hit;
  hit.normal = {0.0f, 1.0f, 0.0f};
  PtLocalLight light;
  light.position = {0.0f, 40.0f, 0.0f};
  // Positions are in inches but the range is in metres here: 100 inches are 2.54 m.
  light.inverseRangeSquared = 1.0f / (2.54f * 2.54f);  // 100 inches
  Point3 toLight;
  float distance = 0.0f;
  EXPECT_FLOAT_EQ(PtLocalLightFactor(light, hit, {}, toLight, distance),
                  PtWindowedFalloff(40.0f, light.inverseRangeSquared));
  EXPECT_FLOAT_EQ(distance, 40.0f);
  EXPECT_FLOAT_EQ(toLight.y, 1.0f);
  EXPECT_EQ(PtLocalLightFactor(light, hit, {0, 80, 0}, toLight, distance), 0.0f);  // behind
  PtLocalLight spot = light;
  spot.kind = 1;
  spot.direction = {0.0f, 1.0f, 0.0f};  // pointing away
  spot.coneScale = 4.0f;
  spot.coneBias = -3.0f;
  EXPECT_EQ(PtLocalLightFactor(spot, hit, {}, toLight, distance), 0.0f);
  PtLocalLight profiled = light;
  profiled.profiled = true;  // a profile without pixels lets nothing through
  EXPECT_EQ(PtLocalLightFactor(profiled, hit, {}, toLight, distance), 0.0f);
}

TEST(PtKernelTest, CameraRayThroughTheCentreLooksAlongTheAxis) {
  PtCamera camera;
  camera.width = 2.0f;
  camera.height = 2.0f;
  camera.eye = {0.0f, 0.0f, -1.0f};
  // Pixel 1 of 2 falls on the middle of the picture, and (0, 0, 1) minus the eye is (0, 0, 2),
  // which normalises to +z.
  const PtRay ray = PtCameraRay(camera, 1, 1);  // identity: the far point is (0, 0, 1)
  EXPECT_FLOAT_EQ(ray.direction.z, 1.0f);
  EXPECT_FLOAT_EQ(ray.origin.z, -1.0f);
  EXPECT_EQ(ray.farDistance, kPtFar);
}

TEST(PtKernelTest, LobeChoiceStaysWithinItsBoundsAndSmoothHitsSampleMore) {
  PtHit hit;
  PtFillHit(hit, {0, -1, 0}, {}, {0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0.0f, 0.5f, 0.0f});
  // Head on, then almost grazing, with a cosine of about 0.045.
  for (const Point3 direction : {Point3{0, -1, 0}, Point3{0.999f, -0.0447f, 0}}) {
    const float p = PtSpecularProbability(hit, direction);
    EXPECT_GE(p, 0.1f);
    EXPECT_LE(p, 0.9f);
  }
  EXPECT_EQ(PtSurvivalProbability({0, 0, 0}), 0.01f);
  EXPECT_EQ(PtSurvivalProbability({1, 1, 1}), 0.95f);
  const std::pair<float, int> samples[] = {{0.05f, 200}, {0.15f, 150}, {0.45f, 25}, {0.5f, 1}};
  for (const auto& [roughness, count] : samples)
    EXPECT_EQ(PtSmoothSurfaceSamples(roughness), count) << roughness;
}

TEST(PtKernelTest, CutOutNeedsALowAlphaInAnRgbaFormat) {
  // The limit lies between alpha 242 and 243, about 0.95 of 255. The first pixel is opaque in both
  // arrays, so the search has to go on to the second.
  const uint8_t opaque[8] = {0, 0, 0, 255, 9, 9, 9, 243};
  const uint8_t cut[8] = {0, 0, 0, 255, 9, 9, 9, 242};
  EXPECT_FALSE(PtFindCutOut({opaque, 2, 1, 8, kPtRGBA8}));
  EXPECT_TRUE(PtFindCutOut({cut, 2, 1, 8, kPtRGBA8Srgb}));
  EXPECT_FALSE(PtFindCutOut({cut, 2, 1, 8, kPtFloatR}));  // no alpha
  EXPECT_FALSE(PtFindCutOut({}));
}

}  // namespace
}  // namespace caldrix::test
