/*
 * Checks the geometry of a falling water path: aiming one segment, finding where it lands,
 * measuring distances along the points and fading sharp bends. The path code sees the scene only
 * through a ray test callback, so a single horizontal floor that records its probes can stand in
 * for a model. A test sets the floor's height, owner and water flag, aims a segment, then reads
 * the direction, the landing record and the number of probes used.
 */
#include "watersurfaces/waterpath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"

namespace caldrix {
namespace {

// A scene of one horizontal floor at `height`, belonging to `object` (may be null) and
// reporting a water hit when `water` is set. Every probe is kept.
struct FloorScene {
  float height = 0.0f;
  Object* object = nullptr;
  bool water = false;
  std::vector<PickRecord> probes;

  // The callback captures this scene by pointer, so the scene must outlive it, and a height
  // changed later applies to the next probe.
  WaterPathRayTest Test() {
    return [this](PickRecord& pick) {
      // The copy is taken before any hit is added, so it shows the probe as the caller sent it.
      probes.push_back(pick);
      const float dy = pick.end.y - pick.start.y;
      // A level ray runs parallel to the floor and would divide by zero below.
      if (dy == 0.0f) return;
      // Fraction of the ray at which it meets the floor: from y = 0 to y = -10 with the floor at
      // -5, t is 0.5. Values outside 0 to 1 lie behind the start or past the end.
      const float t = (height - pick.start.y) / dy;
      if (t < 0.0f || t > 1.0f) return;
      const Point3 point{pick.start.x + (pick.end.x - pick.start.x) * t, height,
                         pick.start.z + (pick.end.z - pick.start.z) * t};
      if (pick.AddHit(object, point, {0, 1, 0}, t * pick.length, -1, water ? 5 : 0) && water) {
        pick.hitExtra = this;
      }
    };
  }
};

// Invented addresses that serve only as identities to compare. No Object lives there, so nothing
// may dereference them.
Object* const kOwner = reinterpret_cast<Object*>(0x10);
Object* const kOther = reinterpret_cast<Object*>(0x20);

TEST(WaterPathTest, DirectionFromPitchTiltsTheForwardAxisDown) {
  Matrix basis;
  basis.RotateY(kHalfPiF);
  const Point3 level = DirectionFromPitch(Matrix::Identity, 0.0f);
  EXPECT_NEAR(level.z, 1.0f, 1e-6f);
  const Point3 down = DirectionFromPitch(basis, kHalfPiF);
  EXPECT_NEAR(down.y, -1.0f, 1e-6f);
  const Point3 turned = DirectionFromPitch(basis, 0.3f);
  EXPECT_NEAR(GetPitch(turned), 0.3f, 1e-5f);
  // A quarter turn about y carries the forward axis onto x, leaving cos(0.3) of its length level.
  // The absolute value keeps the test independent of the sign of the turn.
  EXPECT_NEAR(std::fabs(turned.x), std::cos(0.3f), 1e-5f);
}

TEST(WaterPathTest, AFreeSegmentKeepsItsDirectionAndStraightDownStaysDown) {
  FloorScene scene;
  // Far below the 10-inch segment, so the first probe is already free and no search follows.
  scene.height = -1000.0f;
  Point3 direction{0, -1, 0};
  PickRecord landing({0, 0, 0}, {0, 1, 0}, 0);
  EXPECT_TRUE(AimWaterSegment(scene.Test(), Matrix::Identity, {0, 0, 0}, direction, 10.0f, 0.4f,
                              true, landing, kOwner));
  EXPECT_FALSE(landing.hit);
  EXPECT_FLOAT_EQ(direction.y, -1.0f);
  ASSERT_EQ(scene.probes.size(), 1u);
  EXPECT_NEAR(scene.probes[0].end.y, -10.0f, 1e-4f);
  EXPECT_NEAR(scene.probes[0].end.z, 0.0f, 1e-4f);
}

TEST(WaterPathTest, WaterLiftsOverTheOwnersModel) {
  // Level water an inch above the owner's floor, aimed 0.5 down: the lowest free pitch of a
  // 10-inch segment is asin(0.1), less the half-inch clearance at about 10 inches.
  FloorScene scene;
  scene.object = kOwner;
  Point3 direction = DirectionFromPitch(Matrix::Identity, 0.5f);
  PickRecord landing({0, 0, 0}, {0, 1, 0}, 0);
  ASSERT_TRUE(AimWaterSegment(scene.Test(), Matrix::Identity, {0, 1, 0}, direction, 10.0f, 0.0f,
                              true, landing, kOwner));
  // That is 0.1002 - 0.0500, or about 0.0502. Over 10 inches such a pitch drops about 0.5, so
  // water starting 1 above the floor ends half an inch clear of it.
  EXPECT_NEAR(GetPitch(direction), std::asin(0.1f) - std::atan(0.05f), 3e-3f);
  EXPECT_EQ(scene.probes.size(), 11u);
}

TEST(WaterPathTest, ASegmentBlockedAllTheWayUpLandsUnchanged) {
  // Every probe hits the owner's model right at the origin, whatever the pitch.
  const WaterPathRayTest wall = [](PickRecord& pick) {
    pick.AddHit(kOwner, pick.start, {0, 1, 0}, 0.0f);
  };
  // The direction is compared exactly at the end, so a failed search must hand back the given
  // vector itself and not one recomputed from its pitch.
  const Point3 given = DirectionFromPitch(Matrix::Identity, 0.2f);
  Point3 direction = given;
  PickRecord landing({0, 0, 0}, {0, 1, 0}, 0);
  EXPECT_FALSE(AimWaterSegment(wall, Matrix::Identity, {0, 0, 0}, direction, 10.0f, 0.0f, true,
                               landing, kOwner));
  EXPECT_EQ(direction.x, given.x);
  EXPECT_EQ(direction.y, given.y);
  EXPECT_EQ(direction.z, given.z);
}

TEST(WaterPathTest, WaterLandsOnOtherObjectsAndInWaterWithoutLifting) {
  struct {
    Object* floorObject;
    bool water;
    bool mayLift;
    bool free;
  } cases[] = {
      {kOther, false, true, false},   // another object: lands at once
      {nullptr, true, false, false},  // water, no lifting allowed: lands
      {nullptr, true, true, true},    // water, lifting allowed: lifted
      {kOwner, false, false, true},   // the owner's model is climbed even without lifting
  };
  for (const auto& c : cases) {
    FloorScene scene;
    scene.object = c.floorObject;
    scene.water = c.water;
    scene.height = -5.0f;
    // At pitch 0.6 a 10-inch segment falls 10 * sin(0.6), about 5.65, and so crosses the floor 5
    // below. A shallower pitch can clear it.
    const Point3 given = DirectionFromPitch(Matrix::Identity, 0.6f);
    Point3 direction = given;
    PickRecord landing({0, 0, 0}, {0, 1, 0}, 0);
    const bool free = AimWaterSegment(scene.Test(), Matrix::Identity, {0, 0, 0}, direction,
                                      10.0f, 0.0f, c.mayLift, landing, kOwner);
    EXPECT_EQ(free, c.free) << c.water << c.mayLift;
    if (c.free) continue;
    // The landing probe runs twice the segment along the unchanged direction.
    ASSERT_EQ(scene.probes.size(), 2u);
    EXPECT_NEAR(scene.probes[1].length, 20.0f, 1e-4f);
    EXPECT_TRUE(landing.hit);
    EXPECT_NEAR(landing.hitPoint.y, -5.0f, 1e-4f);
    EXPECT_NEAR(landing.hitPoint.z, 5.0f / std::tan(0.6f), 1e-3f);
    EXPECT_EQ(direction.z, given.z);
  }
}

TEST(WaterPathTest, RayTestSceneLeavesTheRecordAloneOnAMiss) {
  FloorScene scene;
  scene.height = -100.0f;
  PickRecord out({0, 0, 0}, {0, 1, 0}, 0);
  // A marker value: if a miss wrote to the record, 77 would be lost.
  out.hitValue = 77;
  EXPECT_FALSE(RayTestScene(scene.Test(), {0, 0, 0}, {0, -10, 0}, out, kOwner));
  EXPECT_EQ(out.hitValue, 77);
  ASSERT_EQ(scene.probes.size(), 1u);
  EXPECT_EQ(scene.probes[0].skipObject, kOwner);
  EXPECT_EQ(scene.probes[0].mode, 5);
  EXPECT_EQ(scene.probes[0].flags, 0x9000A);
  scene.height = -5.0f;
  EXPECT_TRUE(RayTestScene(scene.Test(), {0, 0, 0}, {0, -10, 0}, out, nullptr));
  EXPECT_TRUE(out.hit);
  EXPECT_NEAR(out.hitPoint.y, -5.0f, 1e-5f);
}

std::vector<WaterPathPoint> Path(std::initializer_list<Point3> positions) {
  std::vector<WaterPathPoint> points;
  // The red, green and blue bytes all differ, so a fade that touched more than the top alpha byte
  // would show up.
  for (const Point3& p : positions) points.push_back({p, 0xFF336699u, 0.0f, -1.0f});
  return points;
}

TEST(WaterPathTest, PathDistancesRunAlongThePath) {
  auto points = Path({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
  // Each point adds its segment's length times the scale to the start value: 1 + 3 * 0.5 = 2.5,
  // then 2.5 + 4 * 0.5 = 4.5. A scale of 0 leaves the start value everywhere.
  SetPathDistances(1.0f, points, 0.5f);
  EXPECT_FLOAT_EQ(points[0].v, 1.0f);
  EXPECT_FLOAT_EQ(points[1].v, 2.5f);
  EXPECT_FLOAT_EQ(points[2].v, 4.5f);
  SetPathDistances(7.0f, points, 0.0f);
  for (const WaterPathPoint& p : points) EXPECT_FLOAT_EQ(p.v, 7.0f);
}

TEST(WaterPathTest, SharpBendsFadeOut) {
  // The fade follows the cosine between the two segments: 0.5 or less gives alpha 0 and 0.87 or
  // more gives full alpha. At 26.6 degrees the cosine is 0.894, so nothing fades; at 45 degrees
  // the result is 142.7, rounded to 143 = 0x8F.
  struct {
    Point3 third;
    uint32_t alpha;
  } cases[] = {
      {{2, 0, 0}, 0xFF},     // straight
      {{1, 0, 1}, 0x00},     // 90 degrees
      {{3, 1, 0}, 0xFF},     // about 26.6 degrees: under the fade
      {{1, 0, 0}, 0x00},     // doubling back
      {{2, 0, 1}, 0x8F},     // 45 degrees: (0.7071 - 0.5) / 0.37 of 255
  };
  for (const auto& c : cases) {
    auto points = Path({{0, 0, 0}, {1, 0, 0}, c.third});
    FadePathBends(points);
    EXPECT_EQ(points[1].colour >> 24, c.alpha) << c.third.x << "," << c.third.z;
    EXPECT_EQ(points[1].colour & 0xFFFFFFu, 0x336699u);
    EXPECT_EQ(points[0].colour, 0xFF336699u);
    EXPECT_EQ(points[2].colour, 0xFF336699u);
  }
  // A bend needs a point with a neighbour on both sides, so a path of two points has nothing to
  // fade.
  auto two = Path({{0, 0, 0}, {0, 0, 1}});
  FadePathBends(two);
  EXPECT_EQ(two[0].colour, 0xFF336699u);
  EXPECT_EQ(two[1].colour, 0xFF336699u);
}

}  // namespace
}  // namespace caldrix
