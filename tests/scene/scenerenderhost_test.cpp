#include "scene/scenerenderhost.h"

#include <gtest/gtest.h>

#include <memory>

#include "persist/settings.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/sky/skyshaders.h"
#include "scenefixture.h"

namespace caldrix::test {
namespace {

// A sky that only counts its lens-flare calls.
class FlareCountingSky : public SkySource {
 public:
  float GetDomeState(const std::string&, float, SkyDomeState*) override { return 0.0f; }
  const platform::gpu::View* GetMoonTexture(int) override { return nullptr; }
  const RenderGeom* GetDomeGeometry() override { return nullptr; }
  float GetDomeScale() override { return 1.0f; }
  void DrawLensFlare() override { ++flares; }
  int flares = 0;
};

class SceneRenderHostTest : public TerrainSceneTest {
 protected:
  void SetUp() override {
    TerrainSceneTest::SetUp();
    GetSkyInputs().sky = &sky;
  }
  void TearDown() override {
    GetSkyInputs().sky = nullptr;
    TerrainSceneTest::TearDown();
  }
  // Draws the scene into a 64 x 64 interactive pass of `kind`.
  void DrawPass(int kind) {
    RenderPassScope restore;
    RenderPass pass;
    RenderPass::InitDefault(pass, kind, 64, 64);
    pass.mask = kRenderInteractive;
    RenderPass::Apply(&pass);
    scene->Draw();
  }

  Settings settings;
  FlareCountingSky sky;
};

// The terrain draws first in every pass; the sky's lens flare is asked for in 3D passes only.
TEST_F(SceneRenderHostTest, ThreeDPassesAskTheSkysLensFlare) {
  DrawPass(kPassPerspective);
  EXPECT_EQ(sky.flares, 1);
  DrawPass(kPassPlan);
  EXPECT_EQ(sky.flares, 1);
  // Without a current pass nothing is queued.
  scene->Draw();
  EXPECT_EQ(sky.flares, 1);
}

// A plan pass with "ShowGrid" queues the grid first on the plan; without it, nothing.
TEST_F(SceneRenderHostTest, ThePlanGridFollowsShowGrid) {
  GetRenderInputs() = RenderInputs();
  RenderDevice device;
  device.Create(nullptr, 64, 64);
  CreateShaders();
  PlanShader* plan = GetPlanShader();
  ASSERT_NE(plan, nullptr);
  for (bool show : {false, true}) {
    settings.ShowGrid = show;
    BeginShaderFrame();
    DrawPass(kPassPlan);
    EXPECT_EQ(plan->List(0).Count(), show ? 1u : 0u) << show;
    EndShaderFrame();
  }
  ReleaseShaders();
}

}  // namespace
}  // namespace caldrix::test
