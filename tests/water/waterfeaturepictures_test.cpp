// The pictures of a rain curtain and of a jumping jet's arc, as a view draws them on the
// software renderer, against the golden pictures of this folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "materials/familyfixture.h"
#include "platform/testing/testkit.h"
#include "render/lightscene.h"
#include "render/renderinputs.h"
#include "water/jumpingjet.h"
#include "water/registertypes.h"
#include "water/watercurtain.h"
#include "watersurfaces/waterjet.h"

namespace caldrix::test {
namespace {

class WaterFeaturePictureTest : public FamilyTest<RegisterWater, LightSceneTest> {
 protected:
  void SetUp() override {
    FamilyTest<RegisterWater, LightSceneTest>::SetUp();
    items_.meshes = {ground_.get()};
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    FamilyTest<RegisterWater, LightSceneTest>::TearDown();
  }
  // The ground of the light scene lies at height 0.
  static void HitGround(PickRecord& pick) {
    if (pick.end.y < 0.0f && pick.start.y >= 0.0f) {
      const float t = pick.start.y / (pick.start.y - pick.end.y) * pick.length;
      pick.AddHit(nullptr, pick.start + pick.direction * t, {0, 1, 0}, t);
    }
  }
};

TEST_F(WaterFeaturePictureTest, RainFallsFromThePipeToTheGround) {
  auto* curtain = dynamic_cast<WaterCurtain*>(table.CreateObject(WaterCurtain::TypeId));
  ASSERT_NE(curtain, nullptr);
  curtain->InitFromTemplate({{-60, 0, 0}, {60, 0, 0}}, {0, 0}, false, 80.0f);
  curtain->spacing = 4.0f;
  curtain->flowRate = 10.0f;
  curtain->rayTest = &HitGround;
  curtain->Update();
  // The same jitter and the same moment of the falling streaks at every run.
  RandomState = 12345u;
  GetRenderInputs().animationClock = 1.0f;
  curtain->BuildWater();
  ASSERT_NE(curtain->rainGeometry, nullptr);
  ASSERT_TRUE(curtain->rainGeometry->vertices);
  SetFrameQueue([this, curtain] {
    items_.Queue();
    curtain->Draw();
  });
  SetCamera({0, 70, -220}, {0, 40, 0}, SunOptions(10.0f));
  RenderFrame();
  // Streams brighten the view between the pipe and the ground; beside the curtain the view
  // stays as it was.
  int brightest = 0;
  for (float x = -50.0f; x <= 50.0f; x += 1.0f)
    brightest = std::max(brightest, Brightness({x, 40, 4}));
  EXPECT_GT(brightest, Brightness({100, 40, 4}));
  platform::testkit::ExpectGolden(
      Picture(), std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "raincurtain.png", 12, 0.02);
}

TEST_F(WaterFeaturePictureTest, AJetsTubeArcsOntoTheGround) {
  auto* jet = dynamic_cast<JumpingJet*>(table.CreateObject(JumpingJet::TypeId));
  ASSERT_NE(jet, nullptr);
  // A jet's arc without its fixture: 60 degrees up at 200 in/s from 4 inches up.
  const float speed = 200.0f;
  Point3 p{0, 4, -40};
  Point3 v{0, speed * 0.866f, speed * 0.5f};
  while (p.y >= 0.0f && jet->arc.size() < 200) {
    jet->arc.push_back(p);
    p = p + v * JumpingJet::kTimeStep;
    v.y -= JumpingJet::kGravity * JumpingJet::kTimeStep;
  }
  JumpingJet::BuildTube(jet->arc, JumpingJet::kTubeRadius, 0.0f, jet->tube, jet->tubeIndices);
  jet->samples.assign(jet->arc.size(), 0xFF);
  jet->jetOn = true;
  jet->AdvanceWater(0.0f);
  jet->water.Add(std::make_unique<WaterJet>(
      jet->tube.data(), static_cast<int32_t>(jet->tube.size()), jet->tubeIndices.data(),
      static_cast<int32_t>(jet->tubeIndices.size())));
  jet->water.UpdateAll();
  SetFrameQueue([this, jet] {
    items_.Queue();
    jet->water.DrawAll();
  });
  SetCamera({-160, 60, 0}, {0, 30, 0}, SunOptions(10.0f));
  RenderFrame();
  platform::testkit::ExpectGolden(
      Picture(), std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "jumpingjet.png", 12, 0.02);
}

}  // namespace
}  // namespace caldrix::test
