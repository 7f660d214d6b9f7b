/*
 * Checks the record that follows a pick ray and keeps its nearest hit. The constructor derives
 * direction, length and bounding box from the two end points; AddHit then accepts or refuses
 * candidates by distance, and HitBox finds a candidate itself by testing the ray against a box
 * that must also be visible. The water rule is shared by all records, so a test that replaces it
 * has to restore it.
 */
#include "foundation/math/pickrecord.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/box3.h"
#include "foundation/math/forwardview.h"

namespace caldrix {
namespace {

// Stand-ins for objects: the rule below only compares addresses.
Object* const kGroundObject = reinterpret_cast<Object*>(0x1000);
Object* const kPlainObject = reinterpret_cast<Object*>(0x2000);

TEST(PickRecordTest, ConstructionSetsTheRay) {
  PickRecord pick({0, 10, 0}, {0, 10, 20}, 0x80000);
  EXPECT_FLOAT_EQ(pick.length, 20.0f);
  EXPECT_EQ(pick.direction, (Point3{0, 0, 1}));
  EXPECT_FALSE(pick.hit);
  EXPECT_EQ(pick.bestDistance, 9999999.0f);
  EXPECT_EQ(pick.hitNormal, (Point3{0, 1, 0}));
  EXPECT_EQ(pick.rayBox.minZ, 0.0f);
  EXPECT_EQ(pick.rayBox.maxZ, 20.0f);
  EXPECT_EQ(pick.mode, 2);
  EXPECT_EQ(pick.subObjectId, -1);
}

TEST(PickRecordTest, AcceptanceRule) {
  PickRecord pick({0, 0, 0}, {0, 0, 100}, 0);
  struct Case {
    float t;
    bool accepted;
  } cases[] = {
      {50, true},  {50, false},  // equal to the best: refused
      {60, false}, {0, true},    // nearer, down to 0
      {-1, false},
  };
  // The cases share one record, so their order matters: each is judged against the best distance
  // left by those before it. The -1 is refused although it is smaller than the best of 0.
  for (const Case& c : cases) {
    EXPECT_EQ(pick.AddHit(kPlainObject, {0, 0, c.t}, {0, 1, 0}, c.t, 3), c.accepted) << c.t;
  }
  EXPECT_EQ(pick.bestDistance, 0.0f);
  EXPECT_EQ(pick.subObjectId, 3);
  PickRecord shortRay({0, 0, 0}, {0, 0, 100}, 0);
  // The ray's length is an exclusive limit: a hit at exactly 100 is refused.
  EXPECT_FALSE(shortRay.AddHit(kPlainObject, {}, {}, 100.0f));
  EXPECT_FALSE(shortRay.AddHit(kPlainObject, {}, {}, NAN));
}

TEST(PickRecordTest, WaterLimitHidesOnlyWhatTheRuleNames) {
  const PickWaterRule saved = GetPickWaterRule();
  SetPickWaterRule([](Object* o) { return o == kGroundObject; });
  PickRecord pick({0, 0, 0}, {0, 0, 1000}, 0);
  pick.waterLimit = 100;
  EXPECT_FALSE(pick.AddHit(kGroundObject, {}, {}, 150));
  // Accepted at 150 only because the refused ground hit at the same distance left the best
  // distance untouched.
  EXPECT_TRUE(pick.AddHit(kPlainObject, {}, {}, 150));
  EXPECT_TRUE(pick.AddHit(kGroundObject, {}, {}, 50));
  SetPickWaterRule(saved);
}

TEST(PickRecordTest, NotFiniteRayHitsNothing) {
  PickRecord pick({NAN, 0, 0}, {0, 0, 10}, 0);
  EXPECT_EQ(pick.length, 0.0f);
  // A length of 0 leaves no distance below it, so even a hit at 0 is refused. The ray with equal
  // end points ends up the same way.
  EXPECT_FALSE(pick.AddHit(kPlainObject, {}, {}, 0.0f));
  PickRecord empty({1, 2, 3}, {1, 2, 3}, 0);
  EXPECT_FALSE(empty.AddHit(kPlainObject, {}, {}, 0.0f));
}

TEST(PickRecordTest, CopyWithAnotherMaskStartsWithoutAHit) {
  int calls = 0;
  PickRecord pick({0, 0, 0}, {0, 0, 10}, 0x80000, &calls,
                  [](PickRecord& p) { ++*static_cast<int*>(p.userData); });
  pick.AddHit(kPlainObject, {0, 0, 5}, {1, 0, 0}, 5.0f);
  EXPECT_EQ(calls, 1);
  // The copy keeps the ray, the callback and its user data, but not the hit. That is why 7 is
  // accepted below although the original already holds 5, and why the same counter goes up to 2.
  PickRecord ground(pick, 0x10000);
  EXPECT_FALSE(ground.hit);
  EXPECT_EQ(ground.flags, 0x10000);
  EXPECT_EQ(ground.hitObject, nullptr);
  EXPECT_EQ(ground.length, 10.0f);
  EXPECT_TRUE(ground.AddHit(kPlainObject, {}, {}, 7.0f));
  EXPECT_EQ(calls, 2);
}

TEST(PickRecordTest, HitBoxTakesTheEntryPointWhereTheBoxIsSeen) {
  const ScreenView pass = test::ForwardView();
  const Box3 inView{-2, -2, 20, 2, 2, 24};
  const Box3 mostlyRight{5, -2, 10, 2000, 2, 20};  // only its left end is in view
  const Box3 behind{-2, -2, -24, 2, 2, -20};
  struct Case {
    const char* name;
    Point3 start, end;
    Box3 box;
    bool hit;
    float distance;
  } cases[] = {
      {"in view", {0, 0, 0}, {0, 0, 100}, inView, true, 20},
      {"starting inside", {0, 0, 22}, {0, 0, 100}, inView, true, 0},
      {"entry seen on screen", {6, 0, -10}, {6, 0, 100}, mostlyRight, true, 20},
      {"entry off screen", {1500, 0, -10}, {1500, 0, 100}, mostlyRight, false, 0},
      {"behind the eye", {0, 0, -100}, {0, 0, 100}, behind, false, 0},
      {"missed", {10, 10, 0}, {10, 10, 100}, inView, false, 0},
  };
  for (const Case& c : cases) {
    PickRecord pick(c.start, c.end, 0);
    // A leftover id that an accepted box hit must reset to -1.
    pick.subObjectId = 5;
    EXPECT_EQ(pick.HitBox(pass, c.box, kPlainObject), c.hit) << c.name;
    EXPECT_EQ(pick.hit, c.hit) << c.name;
    if (!c.hit) continue;
    EXPECT_NEAR(pick.bestDistance, c.distance, 1e-4f) << c.name;
    EXPECT_EQ(pick.hitNormal, (Point3{0, 1, 0}));
    EXPECT_EQ(pick.subObjectId, -1);
    EXPECT_EQ(pick.hitObject, kPlainObject);
  }
}

}  // namespace
}  // namespace caldrix
