#include "animation/birdflock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "animation/animservices.h"
#include "foundation/math/angles.h"
#include "foundation/math/random.h"
#include "persist/settings.h"
#include "scene/scenefixture.h"

namespace caldrix::test {
namespace {

// A design of posts with a perch on each, and its flock on a test clock.
class BirdFlockTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    settings_ = std::make_unique<Settings>();
    settings_->LoadProgramSettings();
    SetAnimServices({[this] { return now; }, {}, [this] { return step; }});
    RandomState = 7;
    // The scene's ray picks need ground under them.
    scene->AddObject(MakeTerrain());
    scene->BuildGrid();
    flock = std::make_unique<BirdFlock>(*scene);
    flock->eye = [this] { return eye; };
    flock->wallClock = [this] { return now; };
  }
  void TearDown() override {
    flock.reset();
    SetAnimServices({});
    settings_.reset();
    SceneTest::TearDown();
  }

  // A post 40 inches tall at (x, z) and the perch on its top.
  SceneTestObject* AddPost(float x, float z) {
    SceneTestObject* post = AddClean(MakeBox(x - 2, 0, z - 2, x + 2, 40, z + 2));
    flock->AddPendingPerch(post->handle, {x, 40, z});
    return post;
  }
  void Frames(int count, const std::function<void()>& check = {}) {
    for (int i = 0; i < count; ++i) {
      now += step;
      flock->Update();
      if (check) check();
    }
  }

  std::unique_ptr<Settings> settings_;
  std::unique_ptr<BirdFlock> flock;
  float now = 0.0f;
  float step = 1.0f / 30.0f;
  Point3 eye{-5000, 60, -5000};
};

TEST_F(BirdFlockTest, TheWildlifeAmountGivesTheBirds) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 2}, {2, 8}, {3, 16}, {4, 0}, {-1, 0}};
  for (const auto& [amount, birds] : cases) {
    settings_->WildlifeAmt = amount;
    flock->Start();
    EXPECT_EQ(flock->birds().size(), static_cast<size_t>(birds)) << amount;
    for (const auto& bird : flock->birds()) EXPECT_EQ(bird->state, Bird::kWaiting);
  }
}

// Sixteen birds over a grid of perches 30 inches apart: a perch never holds two birds and the
// perches held at one time lie at least 48 inches apart.
TEST_F(BirdFlockTest, HeldPerchesAreNeverSharedAndStayApart) {
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 4; ++j) AddPost(100.0f + 30.0f * i, 100.0f + 30.0f * j);
  settings_->WildlifeAmt = 3;
  flock->Start();
  ASSERT_EQ(flock->birds().size(), 16u);
  ASSERT_EQ(flock->perches().size(), 24u);
  int perchedFrames = 0;
  Frames(30 * 120, [&] {
    std::vector<const Bird*> holding;
    for (const auto& bird : flock->birds()) {
      if (bird->state != Bird::kFlyingIn && bird->state != Bird::kPerched) continue;
      ASSERT_NE(bird->perch, nullptr);
      EXPECT_EQ(bird->perch->occupant, bird.get());
      holding.push_back(bird.get());
      if (bird->state == Bird::kPerched) ++perchedFrames;
    }
    for (size_t a = 0; a < holding.size(); ++a)
      for (size_t b = a + 1; b < holding.size(); ++b) {
        ASSERT_NE(holding[a]->perch, holding[b]->perch);
        const Point3 d = holding[a]->perch->position - holding[b]->perch->position;
        ASSERT_GE(d.x * d.x + d.y * d.y + d.z * d.z, BirdFlock::kPerchSpacing2);
      }
  });
  EXPECT_GT(perchedFrames, 0);
}

// Walking up to a perched bird makes it leave at once on the free heading nearest its yaw.
TEST_F(BirdFlockTest, TheWalkerMakesAPerchedBirdTakeOff) {
  AddPost(300, 300);
  settings_->WildlifeAmt = 1;
  flock->Start();
  Bird* perched = nullptr;
  for (int i = 0; i < 30 * 120 && !perched; ++i) {
    Frames(1);
    for (const auto& bird : flock->birds())
      if (bird->state == Bird::kPerched) perched = bird.get();
  }
  ASSERT_NE(perched, nullptr);
  const BirdPerch& perch = *perched->perch;
  ASSERT_NE(perch.directions, 0u);
  float expected = 0.0f;
  float best = 99.0f;
  for (uint32_t k = 0; k < 4; ++k) {
    if (!(perch.directions & (1u << k))) continue;
    const float h = perch.heading + static_cast<float>(k) * kHalfPiF;
    const float delta = std::fabs(GetAngleDelta(perched->yaw, h));
    if (delta < best) {
      best = delta;
      expected = h;
    }
  }
  // Eye height, 20 inches away on the ground plane.
  eye = {perch.position.x + 20, 60, perch.position.z};
  Frames(1);
  EXPECT_EQ(perched->state, Bird::kFlyingAway);
  EXPECT_TRUE(perched->spotted);
  ASSERT_FALSE(perched->path.empty());
  const Point3 away = perched->path.back() - perch.position;
  EXPECT_NEAR(GetAngleDelta(std::atan2(away.x, away.z), expected), 0.0f, 1e-3f);
}

TEST_F(BirdFlockTest, APerchBoxedInOnEveryHeadingIsNeverUsed) {
  AddPost(300, 300);
  // A roof over the post meets every test ray.
  AddClean(MakeBox(-2000, 60, -2000, 2600, 80, 2600));
  settings_->WildlifeAmt = 1;
  flock->Start();
  Frames(30 * 90, [&] {
    for (const auto& bird : flock->birds()) ASSERT_EQ(bird->state, Bird::kWaiting);
  });
  ASSERT_EQ(flock->perches().size(), 1u);
  EXPECT_EQ(flock->perches()[0]->directions, 0u);
}

TEST_F(BirdFlockTest, PerchesGoWithARebuiltOrRemovedHostAndMissesAreDropped) {
  SceneTestObject* post = AddPost(100, 100);
  SceneTestObject* other = AddPost(300, 100);
  // Nothing under this candidate, and one that floats 20 inches above its host.
  flock->AddPendingPerch(post->handle, {900, 40, 900});
  flock->AddPendingPerch(other->handle, {300, 60, 100});
  flock->ValidatePerches();
  EXPECT_EQ(flock->perches().size(), 2u);
  EXPECT_TRUE(flock->pendingPerches().empty());
  // The same place again is not a second perch.
  flock->AddPendingPerch(post->handle, {100.5f, 40, 100});
  flock->ValidatePerches();
  EXPECT_EQ(flock->perches().size(), 2u);
  ++host.frame;
  post->MarkDirty(Object::kDirtyFull);
  scene->Tick();
  scene->RemoveObject(other);
  flock->ValidatePerches();
  EXPECT_TRUE(flock->perches().empty());
  table.QueueDelete(other);
}

TEST_F(BirdFlockTest, BirdsStandStillWhileTheClockIsPaused) {
  AddPost(300, 300);
  settings_->WildlifeAmt = 1;
  flock->Start();
  Bird* flying = nullptr;
  for (int i = 0; i < 30 * 120 && !flying; ++i) {
    Frames(1);
    for (const auto& bird : flock->birds())
      if (bird->state == Bird::kFlyingIn) flying = bird.get();
  }
  ASSERT_NE(flying, nullptr);
  const float travelled = flying->travelled;
  step = 0.0f;
  Frames(30);
  EXPECT_EQ(flying->travelled, travelled);
  EXPECT_EQ(flying->state, Bird::kFlyingIn);
}

}  // namespace
}  // namespace caldrix::test
