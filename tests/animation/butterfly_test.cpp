#include "animation/butterfly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "animation/animservices.h"
#include "foundation/math/angles.h"
#include "foundation/math/random.h"
#include "scene/scenefixture.h"

namespace caldrix::test {
namespace {

class ButterflyTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    SetAnimServices({[this] { return now; }, {}, [this] { return step; }});
    RandomState = 3;
    butterfly = std::make_unique<Butterfly>(table.AllocHandle());
    butterfly->scene = scene.get();
  }
  void TearDown() override {
    butterfly.reset();
    SetAnimServices({});
    SceneTest::TearDown();
  }
  // Flies for `seconds`, calling `check` after every step.
  void Fly(float seconds, const std::function<void()>& check) {
    for (float t = 0; t < seconds; t += step) {
      now += step;
      butterfly->Step(now, step);
      check();
    }
  }

  std::unique_ptr<Butterfly> butterfly;
  float now = 0.0f;
  float step = 1.0f / 30.0f;
};

TEST_F(ButterflyTest, TheWildlifeAmountGivesTheButterflies) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 0}, {-2, 0}};
  for (const auto& [amount, count] : cases) EXPECT_EQ(Butterfly::CountFor(amount), count);
}

// Without visible objects the butterflies roam the default box, cut to the terrain.
TEST_F(ButterflyTest, AnEmptyDesignGivesTheDefaultRoamingBoxCutToTheTerrain) {
  FakeTerrain* terrain = MakeTerrain();
  terrain->tilesX = 8;  // 800 inches
  terrain->tilesZ = 20;
  scene->AddObject(terrain);
  butterfly->Init();
  const Box3& box = butterfly->roamBox;
  EXPECT_FLOAT_EQ(box.minX, 0);
  EXPECT_FLOAT_EQ(box.minZ, 0);
  EXPECT_FLOAT_EQ(box.maxX, 800);
  EXPECT_FLOAT_EQ(box.maxZ, 1200);
  EXPECT_FLOAT_EQ(box.minY, -10);
  EXPECT_FLOAT_EQ(box.maxY, 120);
  // It starts in the middle half, 12 to 72 inches above the ground (0 here: no ground hit).
  EXPECT_GE(butterfly->position.x, 200);
  EXPECT_LE(butterfly->position.x, 600);
  EXPECT_GE(butterfly->position.y, 12);
  EXPECT_LE(butterfly->position.y, 72);
  EXPECT_GE(butterfly->climbSpeed, 12);
  EXPECT_LE(butterfly->climbSpeed, 24);
}

// Heading into a hill it turns back by about 180 degrees before it reaches the slope.
TEST_F(ButterflyTest, AButterflyTurnsBackFromAHill) {
  scene->AddObject(MakeTerrain());
  scene->BuildGrid();
  AddClean(MakeBox(0, 0, 300, 1200, 100, 600));
  butterfly->roamBox = MakeBox(0, 0, 0, 1200, 120, 1200);
  butterfly->position = {600, 30, 250};
  butterfly->heading = butterfly->targetHeading = 0.0f;  // towards +z
  butterfly->speed = 36.0f;
  butterfly->climbSpeed = butterfly->targetClimb = 0.0f;
  butterfly->nextWander = 100.0f;
  butterfly->delay = 0.0f;
  butterfly->state = 1;
  float before = 0.0f;
  bool turned = false;
  Fly(3.0f, [&] {
    EXPECT_LT(butterfly->position.z, 300.0f);
    if (!turned && std::fabs(GetAngleDelta(before, butterfly->heading)) > 2.8f) turned = true;
  });
  EXPECT_TRUE(turned);
}

// Low over the ground (or under the box) its target climb turns upward at the next steering.
TEST_F(ButterflyTest, ALowButterflyClimbsAway) {
  scene->AddObject(MakeTerrain());
  scene->BuildGrid();
  butterfly->roamBox = MakeBox(0, 0, 0, 1200, 120, 1200);
  for (float height : {2.0f, 6.0f, 11.0f}) {
    butterfly->position = {600, height, 600};
    butterfly->velocity = {0, -12, 20};
    butterfly->climbSpeed = butterfly->targetClimb = -12.0f;
    butterfly->nextWander = now + 100.0f;
    butterfly->Steer(now);
    EXPECT_GT(butterfly->targetClimb, 0.0f) << height;
  }
  butterfly->position = {600, 200, 600};
  butterfly->velocity = {0, 12, 20};
  butterfly->Steer(now);
  EXPECT_LT(butterfly->targetClimb, 0.0f);
}

}  // namespace
}  // namespace caldrix::test
