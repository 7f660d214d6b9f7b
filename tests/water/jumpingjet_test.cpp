#include "water/jumpingjet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/math/pickrecord.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "persist/datapaths.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "water/watertest.h"

namespace caldrix::test {
namespace {

// The jet's own fixture as the model library tool wrote it; the instances outlive the jets
// (the object table deletes them after the test).
std::vector<std::unique_ptr<Model>> g_jetModels;

class JumpingJetTest : public WaterTest {
 protected:
  void SetUp() override {
    WaterTest::SetUp();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    RegisterMaterials();
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      // Every request makes and loads a new instance. The list may move its unique_ptrs as it
      // grows, but the Model addresses handed out stay good.
      g_jetModels.push_back(std::make_unique<Model>(MakeRelativeDataPath(path)));
      g_jetModels.back()->Load();
      return g_jetModels.back().get();
    };
    SetModelCacheHooks(hooks);
  }
  void TearDown() override {
    // Waiting deletes run first, while the materials and model hooks that the jets were built with
    // are still in place. `files` is a member, so the global pointer to it is cleared before the
    // fixture goes.
    table.FlushDeletes();
    SetModelCacheHooks({});
    UnregisterMaterials();
    SetSuperFileMgr(nullptr);
    platform::SetProgramFolder({});
    WaterTest::TearDown();
  }
  // With the default ground nothing is ever hit: 60 s of fall at 384 in/s^2 is about 691,200
  // inches, far above -1e9.
  JumpingJet* NewJet(float groundAt = -1e9f) {
    auto* jet = dynamic_cast<JumpingJet*>(table.CreateObject(JumpingJet::TypeId));
    EXPECT_NE(jet, nullptr);
    if (!jet) return nullptr;
    jet->clock = [this] { return now; };
    // The water lands where the arc falls below `groundAt`.
    jet->rayTest = [groundAt](PickRecord& pick) {
      // The hit lies at the segment's end with an upward normal, and half the segment's length
      // stands in as its distance.
      if (pick.end.y < groundAt) pick.AddHit(nullptr, pick.end, {0, 1, 0}, pick.length * 0.5f);
    };
    jet->InitFromTemplate({10, 0, 20});
    jet->Update();
    return jet;
  }
  // Steps the frames up to `until`, 0.025 s apart.
  static void RunTo(JumpingJet& jet, float& clock, float until) {
    // Half a step of slack absorbs the rounding of repeated additions: for 0.95 the clock goes
    // from 0.925 to 0.95 and stops. The clock must move before PostUpdate because the jet reads it
    // through its hook, and an `until` already reached steps nothing.
    while (clock + 0.0125f < until) {
      clock += 0.025f;
      jet.PostUpdate();
    }
  }
  float now = 0.0f;
  SuperFileMgr files;
};

TEST_F(JumpingJetTest, NewJetsTakeTheKindsDefaults) {
  JumpingJet* jet = NewJet();
  ASSERT_NE(jet, nullptr);
  EXPECT_FLOAT_EQ(jet->onTime, 1.0f);
  EXPECT_FLOAT_EQ(jet->offTime, 1.0f);
  EXPECT_FLOAT_EQ(jet->startDelay, 0.0f);
  EXPECT_FLOAT_EQ(jet->flowRate, 50.0f);
  EXPECT_FLOAT_EQ(jet->angles.x, 60.0f);
  EXPECT_TRUE(jet->showFixture);
  EXPECT_EQ(jet->lightOnTime, 0);
  EXPECT_NE(jet->basePart, nullptr);
}

TEST_F(JumpingJetTest, KeysSaveLoadAndSaveAgainByteForByte) {
  JumpingJet* a = NewJet();
  ASSERT_NE(a, nullptr);
  // The times, flow rate, light setting and fixture switch all differ from a new jet's defaults,
  // so a key that is lost in saving or loading shows up below.
  a->onTime = 2.5f;
  a->offTime = 0.75f;
  a->startDelay = 3.0f;
  a->flowRate = 80.0f;
  a->color = 0x00224466u;
  a->lightOnTime = 3;
  a->brightness = 55.0f;
  a->temperature = 2700.0f;
  a->effect = 2;
  a->effectSpeed = 150.0f;
  a->effectOffset = 4.0f;
  a->showFixture = false;
  const std::string first = SavedKeys(*a);
  auto* b = dynamic_cast<JumpingJet*>(table.CreateObject(JumpingJet::TypeId));
  ASSERT_NE(b, nullptr);
  LoadKeys(*b, first);
  EXPECT_EQ(SavedKeys(*b), first);
  EXPECT_EQ(b->color, 0x00224466u);
  EXPECT_FALSE(b->showFixture);
  bool colour = false;
  // The file holds the colour with its outer bytes exchanged: 0x00224466 in memory is written as
  // 0x00664422, in decimal.
  for (const std::string& line : KeyLines(first))
    if (line == "Color=" + std::to_string(0x00664422u)) colour = true;
  EXPECT_TRUE(colour);
}

TEST_F(JumpingJetTest, TheArcLeavesAtFourTimesTheFlowRateAndLandsOnTheGround) {
  JumpingJet* jet = NewJet(-0.5f);
  ASSERT_NE(jet, nullptr);
  for (float flow : {50.0f, 100.0f}) {
    jet->flowRate = flow;
    jet->BuildJet();
    ASSERT_GT(jet->arc.size(), 2u) << flow;
    // The first step is speed times step time: 4 * 50 * 0.025 = 5 inches, and 10 inches at a flow
    // rate of 100.
    const Point3 step = jet->arc[1] - jet->arc[0];
    EXPECT_NEAR(std::sqrt(Dot(step, step)), 4.0f * flow * JumpingJet::kTimeStep, 1e-3f) << flow;
    EXPECT_LT(jet->arc.back().y, 0.0f);
    // Travel time is the steps taken, 0.025 s each.
    EXPECT_NEAR(jet->travelTime, static_cast<float>(jet->arc.size() - 1) * 0.025f, 1e-4f);
    // Each arc point has a ring of 9 vertices, and two neighbouring rings are joined by 8 quads of
    // 6 indices, which makes 48. The single water entry shows that a rebuild replaces the old
    // water.
    EXPECT_EQ(jet->tube.size(), 9u * jet->arc.size());
    EXPECT_EQ(jet->tubeIndices.size(), 48u * (jet->arc.size() - 1));
    EXPECT_EQ(jet->water.Size(), 1u);
  }
  // A 60-degree throw at 200 in/s lands about v^2 sin(120) / g away (a little further: the
  // nozzle stands 3.5 inches up and the steps are 5 inches long).
  jet->flowRate = 50.0f;
  jet->BuildJet();
  const Point3 reach = jet->arc.back() - jet->arc.front();
  // The formula gives 40000 * 0.866 / 384, about 90 inches.
  EXPECT_NEAR(std::sqrt(reach.x * reach.x + reach.z * reach.z),
              200.0f * 200.0f * std::sin(2.0f * 60.0f * 3.14159265f / 180.0f) / 384.0f, 10.0f);
}

TEST_F(JumpingJetTest, AJetThatMeetsNothingFliesFor2400Steps) {
  JumpingJet* jet = NewJet();
  ASSERT_NE(jet, nullptr);
  EXPECT_EQ(jet->arc.size(), 2400u);
  // Here all 2400 steps count, 2400 * 0.025 = 60 s. The 2399 gaps between the points would give
  // 59.975 and miss the tolerance.
  EXPECT_NEAR(jet->travelTime, 60.0f, 1e-3f);
}

TEST_F(JumpingJetTest, PulsesSwitchOnTheirTimes) {
  JumpingJet* jet = NewJet(-0.5f);
  ASSERT_NE(jet, nullptr);
  struct Case {
    float onTime;
    float offTime;
    std::vector<std::pair<float, bool>> states;
  };
  const Case cases[] = {
      {1.0f, 1.0f, {{0.95f, true}, {1.06f, false}, {1.95f, false}, {2.1f, true}, {3.1f, false}}},
      // Off 0: never off. On 0: off at the first frame and never on again.
      {1.0f, 0.0f, {{1.5f, true}, {5.0f, true}}},
      {0.0f, 1.0f, {{0.1f, false}, {3.0f, false}}},
  };
  for (const Case& c : cases) {
    // One jet serves all cases, so the clock returns to 0 before Update. Within a case RunTo
    // carries on from the last time, so the times must ascend.
    now = 0.0f;
    jet->onTime = c.onTime;
    jet->offTime = c.offTime;
    jet->Update();
    for (const auto& [at, on] : c.states) {
      RunTo(*jet, now, at);
      EXPECT_EQ(jet->jetOn, on) << c.onTime << "/" << c.offTime << " at " << at;
    }
  }
}

TEST_F(JumpingJetTest, WaterTravelsAlongTheArcAndALongPauseMovesItAtMostOnce) {
  JumpingJet* jet = NewJet(-0.5f);
  ASSERT_NE(jet, nullptr);
  const size_t count = jet->samples.size();
  ASSERT_GT(count, 10u);
  now = 0.1f;
  jet->AdvanceWater(now);
  // Four steps of water entered at the nozzle: the last samples, drawn on the first rings.
  EXPECT_EQ(jet->samples[count - 1], 0xFF);
  EXPECT_EQ(jet->samples[count - 5], 0);
  EXPECT_EQ(jet->tube[0].colour >> 24, 0xFFu);
  EXPECT_EQ(jet->tube.back().colour >> 24, 0u);
  now = 1000.0f;
  jet->AdvanceWater(now);
  // The pause of almost 1000 s is cut to count - 1 steps, and the stored time moves on by those
  // steps only, not to `now`.
  EXPECT_NEAR(jet->lastAdvanceTime, 0.1f + static_cast<float>(count - 1) * 0.025f, 1e-3f);
}

TEST_F(JumpingJetTest, TheScaleToolChangesOnlyTheFlowRate) {
  JumpingJet* jet = NewJet();
  ASSERT_NE(jet, nullptr);
  const Point3 size = jet->size;
  for (const auto& [delta, flow] :
       {std::pair{1.0f, 100.0f}, std::pair{-0.9f, 25.0f}, std::pair{0.2f, 60.0f}}) {
    // Each result is 50 * (1 + delta), from the starting scale passed in and not from the last
    // call's result: 100, then 5 raised to the minimum of 25, then 60 rather than 30.
    jet->ScaleAbout(Matrix::Identity, {0, 0, 0}, {0, 0, 0}, {50, 50, 50}, {delta, delta, delta});
    EXPECT_FLOAT_EQ(jet->flowRate, flow) << delta;
    EXPECT_EQ(jet->size, size);
  }
  EXPECT_FLOAT_EQ(jet->GetScale().x, 60.0f);
}

}  // namespace
}  // namespace caldrix::test
