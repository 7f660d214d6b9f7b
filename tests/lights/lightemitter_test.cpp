#include "lights/lightemitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace caldrix {
namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

LightEmitter DownSpot(float angleDegrees, float range, bool rangeSet, float penumbra = 1.0f,
                      bool shadows = false) {
  LightEmitter e(1, {0, 100, 0}, {0, -1, 0}, {0, 1, 0});
  e.Set(1, {0, 100, 0}, {0, -1, 0}, {0, 1, 0}, {1, 1, 1}, angleDegrees * kDeg, range, rangeSet,
        penumbra, shadows, nullptr);
  return e;
}

// Without a set range the drawn cone is a short one that only shows the beam's shape: its base
// lies 1.4 inches from the light at 160 degrees and 21.65 at 10; with a set range it reaches
// the range.
TEST(LightEmitterTest, ConeOutlineLength) {
  struct Case {
    float angle;
    bool rangeSet;
    float baseDistance;
  };
  for (const Case c : {Case{160, false, 1.4f}, Case{10, false, 21.65f}, Case{90, true, 99.0f}}) {
    const LightEmitter e = DownSpot(c.angle, 100, c.rangeSet);
    std::vector<OutlineVertex> lines;
    e.AddConeOutline(lines);
    ASSERT_GE(lines.size(), 8u);
    ASSERT_EQ(lines.size() % 2, 0u);
    // The apex is the light; the base circle's points lie `baseDistance` below it.
    const OutlineVertex& apex = lines[lines.size() - 8];
    EXPECT_NEAR(apex.y, 100.0f, 0.01f) << c.angle;
    EXPECT_NEAR(100.0f - lines.front().y, c.baseDistance, 0.02f) << c.angle;
    EXPECT_EQ(lines.front().colour, 0x80FFFFFFu);
    // The base circle's radius follows the half angle (the volume begins an inch out).
    const float radius = std::hypot(lines.front().x, lines.front().z);
    EXPECT_NEAR(radius, (c.baseDistance + 1.0f) * std::tan(c.angle * kDeg / 2),
                0.05f + 0.02f * radius)
        << c.angle;
  }
}

// Penumbra 100 % fades from the axis to the edge; 0 % gives a hard edge; a full sphere has no
// cone at all.
TEST(LightEmitterTest, ConeFactors) {
  const LightEmitter soft = DownSpot(90, 100, false, 1.0f);
  EXPECT_NEAR(soft.coneScale, 1.0f / (1.0f - std::cos(45 * kDeg)), 1e-3f);
  EXPECT_NEAR(std::cos(0.0f) * soft.coneScale + soft.coneBias, 1.0f, 1e-4f);
  EXPECT_NEAR(std::cos(45 * kDeg) * soft.coneScale + soft.coneBias, 0.0f, 1e-4f);
  const LightEmitter hard = DownSpot(90, 100, false, 0.0f);
  EXPECT_FLOAT_EQ(hard.coneScale, 10000.0f);
  const LightEmitter round = DownSpot(360, 100, false);
  EXPECT_EQ(round.coneScale, 0.0f);
  EXPECT_EQ(round.coneBias, 1.0f);
}

// A spot's volume is its cone from the light to the range; its bounds hold the apex and the far
// corners. Shadow maps grow with the cone's reach, from 64 to 1024 texels.
TEST(LightEmitterTest, VolumeBoundsAndShadowMaps) {
  const LightEmitter e = DownSpot(90, 100, true, 1.0f, true);
  EXPECT_NEAR(e.bounds.maxY, 99.0f, 0.01f);  // the volume starts an inch out
  EXPECT_NEAR(e.bounds.minY, 0.0f, 0.01f);
  EXPECT_NEAR(e.bounds.maxX, 100.0f, 0.05f);
  EXPECT_EQ(e.record.volumeKind, kLightVolumeSpot);
  EXPECT_EQ(e.shadowMapSize, 128);
  EXPECT_FLOAT_EQ(e.shadowDistance, 1000.0f);
  EXPECT_FLOAT_EQ(e.shadowFadeStart, 900.0f);
  EXPECT_FLOAT_EQ(DownSpot(90, 10, true).shadowDistance, 240.0f);
  struct Case {
    float reach;
    int32_t size;
  };
  for (const Case c : {Case{10, 64}, Case{70.7f, 128}, Case{200, 256}, Case{5000, 1024}})
    EXPECT_EQ(SpotShadowMapSize(45 * kDeg, c.reach), c.size) << c.reach;
  // A cone of a half turn (a beam angle read from a file) or no number at all stays bounded.
  EXPECT_EQ(SpotShadowMapSize(89.9f * kDeg, 1200), 1024);
  const int32_t halfTurn = SpotShadowMapSize(90 * kDeg, 1200);
  EXPECT_TRUE(halfTurn >= 64 && halfTurn <= 1024) << halfTurn;
  EXPECT_EQ(SpotShadowMapSize(NAN, 100), 64);
}

// An emitter with a light profile is a point light: a cube volume of the range, no cone, no
// shadows, and the range outline only.
TEST(LightEmitterTest, ProfiledEmitterIsAPointLight) {
  LightEmitter e(0, {0, 100, 0}, {0, -1, 0}, {0, 1, 0});
  e.Set(0, {0, 100, 0}, {0, -1, 0}, {0, 1, 0}, {1, 1, 1}, 90 * kDeg, 50, true, 0, true, nullptr);
  EXPECT_EQ(e.record.volumeKind, kLightVolumePoint);
  EXPECT_FALSE(e.castShadows);
  EXPECT_NEAR(e.bounds.minY, 50.0f, 0.01f);
  EXPECT_NEAR(e.bounds.maxY, 150.0f, 0.01f);
  std::vector<OutlineVertex> lines;
  e.AddRangeOutline(lines);
  ASSERT_FALSE(lines.empty());
  for (const OutlineVertex& v : lines)
    EXPECT_NEAR(std::hypot(v.x, v.y - 100.0f, v.z), 50.0f, 0.05f);
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// A shadowed spot 50 inches over flat ground pointing down with a 90 degree beam: with range
// 100 its cone edge meets the ground at 70.7, so its map needs only 128 texels; with range 60
// the range stays; a beam that is not pointing down, or a ray that hits nothing, keeps it.
TEST(LightEmitterTest, ShadowRangeFitsTheGround) {
  const ShadowRayProbe ground = [](const Point3& from, const Point3& to) {
    if (to.y >= 0.0f) return -1.0f;
    const Point3 d = to - from;
    return from.y / (from.y - to.y) * std::sqrt(Dot(d, d));
  };
  struct Case {
    Point3 direction;
    float range;
    float shadowRange;
    int32_t map;
  };
  for (const Case c : {Case{{0, -1, 0}, 100, 70.71f, 128}, Case{{0, -1, 0}, 60, 60, 64},
                       Case{{1, 0, 0}, 100, 100, 128}}) {
    LightEmitter e(1, {0, 50, 0}, c.direction, {0, 1, 0});
    e.Set(1, {0, 50, 0}, c.direction, {0, 1, 0}, {1, 1, 1}, 90 * kDeg, c.range, true, 1, true,
          nullptr, &ground);
    EXPECT_NEAR(e.shadowRange, c.shadowRange, 0.05f) << c.range;
    EXPECT_EQ(e.shadowMapSize, c.map) << c.range;
  }
  const ShadowRayProbe nothing = [](const Point3&, const Point3&) { return -1.0f; };
  LightEmitter e(1, {0, 50, 0}, {0, -1, 0}, {0, 1, 0});
  e.Set(1, {0, 50, 0}, {0, -1, 0}, {0, 1, 0}, {1, 1, 1}, 90 * kDeg, 100, true, 1, true, nullptr,
        &nothing);
  EXPECT_FLOAT_EQ(e.shadowRange, 100.0f);
}

}  // namespace
}  // namespace caldrix
