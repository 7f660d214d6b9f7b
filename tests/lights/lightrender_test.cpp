#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lights/lightsettings.h"
#include "lights/lightsource.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "render/lightscene.h"
#include "render/shaders/lights/lightshaders.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

// A lamp's light in a night frame on the software renderer: a model whose "fx_light_1" marker
// sits 60 inches over the ground at x = 300, shining down, lit through its light source as the
// light object's drawing queues it.
class LightRenderTest : public test::LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    BuildTemperatureTable(TemperatureColorTable());
    night_.colour1[0] = night_.colour1[1] = night_.colour1[2] = 0.0f;
    night_.colour2[0] = night_.colour2[1] = night_.colour2[2] = 0.0f;
    night_.hourOfDay = 22.0f;
    SetCamera({300, 900, -10}, {300, 0, 0}, night_);
    model_ = std::make_unique<Model>("lamp");
    auto root = std::make_unique<ModelPart>("", model_.get());
    auto marker = std::make_unique<ModelPart>("fx_light_1", model_.get());
    const std::vector<MeshVertex> vertices = {{{-1, 0, -1}, {0, 1, 0}, 0, 0},
                                              {{1, 0, -1}, {0, 1, 0}, 1, 0},
                                              {{1, 0, 1}, {0, 1, 0}, 1, 1}};
    marker->AddMesh(Mesh::Create(std::make_shared<Material>(), {0, 1, 2}, vertices));
    marker->local.RotateX(1.5707963f);
    marker->local.TranslateXYZ(300, 60, 0);
    root->AddChild(std::move(marker));
    model_->SetRootPart(std::move(root));
  }
  void TearDown() override {
    source_.emitters.clear();
    model_.reset();
    LightSceneTest::TearDown();
  }
  void RenderLamp(bool lit) {
    SetFrameQueue([this, lit] {
      items_.Queue();
      source_.Draw(lit);
    });
    RenderFrame();
  }
  RenderPassOptions night_;
  std::unique_ptr<Model> model_;
  LightSource source_;
};

// Inside the lamp's cone the ground is at least three times as bright as outside it; switched
// off, the ground under it is as dark as elsewhere.
TEST_F(LightRenderTest, NightGroundIsBrightInsideTheLampsLight) {
  source_.Update(model_.get());
  ASSERT_EQ(source_.emitters.size(), 1u);
  RenderLamp(true);
  const int inside = Brightness({300, 0, 0});
  const int edge = Brightness({330, 0, 20});
  const int outside = Brightness({420, 0, 0});
  const int far = Brightness({300, 0, 200});
  EXPECT_GT(inside, 60);
  EXPECT_GE(inside, 3 * std::max(outside, 1));
  EXPECT_GE(inside, 3 * std::max(far, 1));
  EXPECT_GT(edge, outside);
  RenderLamp(false);
  EXPECT_LE(Brightness({300, 0, 0}), outside + 2);
}

// With a light profile the lamp is a point light drawn by the point-light programs: the profile
// that sends no light straight down darkens the ground under it.
TEST_F(LightRenderTest, PointLightsFollowTheirProfile) {
  source_.Update(model_.get());
  ASSERT_EQ(source_.emitters.size(), 1u);
  LightEmitter& e = *source_.emitters.front();
  const Point3 colour = e.colour;
  e.Set(kEmitterPoint, e.position, e.direction, {0, 1, 0}, colour, e.angle, 400, true, 0, false,
        nullptr);
  RenderLamp(true);
  const int plain = Brightness({300, 0, 0});
  EXPECT_GT(plain, 30);
  auto* points = dynamic_cast<PointLightShaderBase*>(GetShader(41));
  ASSERT_NE(points, nullptr);
  // A profile dark down the beam (the top rows), bright sideways.
  test::SolidTexture dark(0xFF000000u);
  e.record.profile = &dark.view;
  SetFrameQueue([&] {
    items_.Queue();
    for (int i = 0; i < 2; ++i) points->AddItem(e.record);
  });
  RenderFrame();
  EXPECT_LT(Brightness({300, 0, 0}), plain / 4 + 1);
  EXPECT_EQ(points->profileBinds, 1);  // two lights with the same profile bind it once
}

}  // namespace
}  // namespace caldrix
