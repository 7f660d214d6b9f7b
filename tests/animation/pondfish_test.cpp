#include "animation/pondfish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "animation/animservices.h"
#include "animation/fishfood.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "persist/settings.h"
#include "scene/scenefixture.h"

namespace caldrix::test {
namespace {

// A rectangular pond on flat ground: its bed at `bed`, its water at `level`; rays that leave
// the rectangle meet its banks.
class FixturePond : public FishPond {
 public:
  FixturePond(float width, float depth) : width_(width), depth_(depth) {}
  bool FishOutlineClosed() const override { return true; }
  bool FishOutlineContains(float x, float z) const override {
    return x > 0 && x < width_ && z > 0 && z < depth_;
  }
  Box3 FishOutlineBounds() const override { return MakeBox(0, 0, 0, width_, 0, depth_); }
  Box3 FishPondBox() override { return MakeBox(0, bed, 0, width_, level, depth_); }
  float FishWaterLevel() const override { return level; }
  int32_t FishWaterEffect() const override { return effect; }
  void FishRayTest(PickRecord& pick) const override {
    if (pick.direction.y < -0.99f) {
      const float t = pick.start.y - bed;
      if (FishOutlineContains(pick.start.x, pick.start.z)) pick.AddHit(nullptr, {pick.start.x, bed, pick.start.z}, {0, 1, 0}, t);
      return;
    }
    // A bank: where the ray leaves the rectangle.
    for (float t = 0; t <= pick.length; t += 0.25f) {
      const Point3 p = pick.start + t * pick.direction;
      if (!FishOutlineContains(p.x, p.z)) {
        pick.AddHit(nullptr, p, -pick.direction, t);
        return;
      }
    }
  }
  void AddFishRipple(const Point3&, float, float) override { ++ripples; }
  PondFishSchool* FishSchool() override { return school; }

  float level = 30.0f;
  float bed = 0.0f;
  int32_t effect = 2;
  int ripples = 0;
  PondFishSchool* school = nullptr;

 private:
  float width_;
  float depth_;
};

class PondFishTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(FishFood::TypeId, &GetCreatorFishFood()));
    settings_ = std::make_unique<Settings>();
    settings_->LoadProgramSettings();
    SetAnimServices({[this] { return now; }, {}, [this] { return step; }});
    RandomState = 11;
  }
  void TearDown() override {
    for (FishFood* pellet : pellets) table.QueueDelete(pellet);
    table.FlushDeletes();
    SetAnimServices({});
    settings_.reset();
    SceneTest::TearDown();
  }
  FishFood* Pellet(const Point3& at, float expiry = 1000.0f) {
    auto* pellet = static_cast<FishFood*>(table.CreateObject(FishFood::TypeId));
    pellet->SetPosition(at);
    pellet->expiry = expiry;
    pellets.push_back(pellet);
    return pellet;
  }

  std::unique_ptr<Settings> settings_;
  std::vector<FishFood*> pellets;
  float now = 0.0f;
  float step = 1.0f / 30.0f;
};

// The pond's size and depth and "WildlifeAmt" decide how many fish it takes and how big.
TEST_F(PondFishTest, ThePondDecidesHowManyFishAndHowBig) {
  struct Case {
    float width, depth, bed;
    int amount;
    size_t most, least;
    float smallest, largest;
  } cases[] = {
      {40, 200, 0, 3, 2, 1, 0.4f, 0.6f},   // narrow: the first two only
      {50, 30, 0, 3, 0, 0, 0, 0},          // too small
      {300, 300, 29.5f, 3, 0, 0, 0, 0},    // too shallow everywhere
      {300, 300, 0, 3, 6, 6, 0.6f, 1.0f},  // large
      {120, 120, 0, 3, 4, 1, 0.5f, 0.8f},  // middling: t = 0.5
      {300, 300, 0, 0, 0, 0, 0, 0},        // no wildlife
  };
  for (const Case& c : cases) {
    FixturePond pond(c.width, c.depth);
    pond.bed = c.bed;
    settings_->WildlifeAmt = c.amount;
    PondFish school(pond);
    school.Populate();
    EXPECT_LE(school.fish.size(), c.most) << c.width << " x " << c.depth;
    EXPECT_GE(school.fish.size(), c.least) << c.width << " x " << c.depth;
    for (const auto& fish : school.fish) {
      EXPECT_GE(fish->scale, c.smallest);
      EXPECT_LE(fish->scale, c.largest);
      EXPECT_TRUE(pond.FishOutlineContains(fish->position.x, fish->position.z));
      EXPECT_FLOAT_EQ(fish->position.y, pond.level - 1);
    }
  }
}

// A hungry fish 20 inches from a pellet straight ahead swims to it at 12 and eats it once it
// is 9 inches away or nearer; a fish floating belly up ignores it.
TEST_F(PondFishTest, AHungryFishSwimsToAPelletAndEatsIt) {
  for (int effect : {2, 5}) {
    FixturePond pond(200, 200);
    pond.effect = effect;
    settings_->WildlifeAmt = 1;
    PondFish school(pond);
    school.Populate();
    ASSERT_FALSE(school.fish.empty());
    school.fish.resize(1);
    Fish& fish = *school.fish[0];
    fish.position = {100, fish.position.y, 100};
    fish.heading = fish.targetHeading = 0.0f;
    fish.speed = fish.targetSpeed = 0.0f;
    fish.nextDecision = 0.0f;
    fish.Move(0.0f);
    FishFood* pellet = Pellet({100, pond.level + 0.25f, 120});
    school.food.push_back(pellet->handle);
    float fastest = 0.0f;
    float eatenAt = -1.0f;
    for (int i = 0; i < 90 && eatenAt < 0.0f; ++i) {
      now += step;
      school.Update();
      fastest = std::max(fastest, fish.speed);
      if (fish.eating) eatenAt = pellet->position.z - fish.position.z;
    }
    if (effect == 5) {
      EXPECT_TRUE(fish.bellyUp);
      EXPECT_LT(eatenAt, 0.0f);
      EXPECT_TRUE(pellet->enabled);
      EXPECT_FLOAT_EQ(fish.position.z, 100.0f);
      continue;
    }
    EXPECT_FLOAT_EQ(fastest, 12.0f);
    EXPECT_LE(eatenAt, 9.0f);
    // It eats at its decision and swims on for that frame.
    EXPECT_GT(eatenAt, 9.0f - 2 * 12.0f * step - 0.01f);
    EXPECT_TRUE(pellet->taken);
    EXPECT_FALSE(pellet->enabled);
    EXPECT_NEAR(fish.hunger, 0.9f, 0.01f);
  }
}

TEST_F(PondFishTest, AFishThatMetABankIgnoresFoodForTwoSeconds) {
  FixturePond pond(200, 200);
  settings_->WildlifeAmt = 1;
  PondFish school(pond);
  school.Populate();
  ASSERT_FALSE(school.fish.empty());
  Fish& fish = *school.fish[0];
  fish.avoidTime = now;
  school.food.push_back(Pellet({fish.position.x, pond.level, fish.position.z + 5})->handle);
  EXPECT_FALSE(fish.SeekFood());
  now += 2.1f;
  EXPECT_TRUE(fish.SeekFood());
}

// With 31 live pellets on the pond the next one takes the place of the one expiring first.
TEST_F(PondFishTest, ThePelletExpiringFirstMakesRoom) {
  FixturePond pond(200, 200);
  PondFish school(pond);
  std::vector<FishFood*> live;
  for (int i = 0; i < 31; ++i) {
    live.push_back(Pellet({10.0f + i, 30, 10}, 50.0f - static_cast<float>(i)));
    school.AddFood(*live.back());
  }
  ASSERT_EQ(school.LiveFood().size(), 31u);
  FishFood* late = Pellet({50, 30, 50}, 100.0f);
  school.AddFood(*late);
  EXPECT_EQ(school.LiveFood().size(), 31u);
  EXPECT_FALSE(live.back()->enabled);
  EXPECT_TRUE(live.front()->enabled);
  EXPECT_EQ(school.food.back(), late->handle);
}

// A pellet that misses the water falls, bounces off the ground, slows and is gone.
TEST_F(PondFishTest, APelletOnTheGroundBouncesAndEnds) {
  scene->AddObject(MakeTerrain());
  scene->BuildGrid();
  FishFood* pellet = Pellet({500, 60, 500});
  pellet->scene = scene.get();
  pellet->velocity = {0, -120, 40};
  pellet->flying = true;
  bool bounced = false;
  int steps = 0;
  while (pellet->Step(now, step) && steps < 300) {
    now += step;
    ++steps;
    bounced = bounced || pellet->velocity.y > 0.0f;
    EXPECT_GE(pellet->position.y, -0.01f);
  }
  EXPECT_TRUE(bounced);
  EXPECT_FALSE(pellet->enabled);
  EXPECT_LT(steps, 300);
}

}  // namespace
}  // namespace caldrix::test
