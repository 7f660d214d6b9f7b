#include "render/shaders/sky/backdropshaders.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>

#include "render/lightscene.h"
#include "render/textures/pictureops.h"

namespace caldrix {
namespace {

using test::LightSceneTest;

TEST(BackdropRulesTest, PreviewGroundLiesInTheGroundPlaneScaledToTheFarDistance) {
  const Matrix unscaled = BackgroundShader::GroundMatrix(1.0f);
  Matrix rotation;
  rotation.RotateX(3.14159265358979f / 2.0f);
  EXPECT_EQ(unscaled, rotation);
  const Matrix scaled = BackgroundShader::GroundMatrix(48000.0f);
  Point3 corner{1.0f, 1.0f, 0.0f};
  scaled.TransformNormal(corner, false);
  EXPECT_NEAR(corner.x, 48000.0f, 1e-2f);
  EXPECT_NEAR(corner.y, 0.0f, 1e-2f);
  EXPECT_NEAR(std::fabs(corner.z), 48000.0f, 1e-2f);
}

TEST(BackdropRulesTest, HorizonWallStandsInFrontOfTheCamera) {
  // A camera looking along +x from (100, 50, 200): the wall's centre lies 95 % of the far
  // distance ahead, on the ground.
  const float heading = std::atan2(1.0f, 0.0f) - 3.14159265f / 2.0f;
  const Matrix wall = HorizonShader::WallMatrix(1000.0f, 1.0f, heading, {100, 50, 200});
  Point3 centre;
  wall.TransformCoord(centre, {0, 0, 0});
  EXPECT_NEAR(centre.x, 100.0f + 950.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 200.0f, 1e-2f);
}

// A skyline of one quad standing far in front of the camera, in three layers.
class TestSkyline : public SkylineSource {
 public:
  TestSkyline() : plain_(0xFF4080A0u), snow_(0xFFFFFFFFu) {
    struct Vertex {
      float x, y, z;
      uint32_t colour;
      float u, v;
    };
    const Vertex quad[4] = {{-30000, 0, 15000, 0xFFFFFFFFu, 0, 1},
                            {-30000, 1500, 15000, 0xFFFFFFFFu, 0, 0},
                            {30000, 1500, 15000, 0xFFFFFFFFu, 1, 0},
                            {30000, 0, 15000, 0xFFFFFFFFu, 1, 1}};
    for (auto& layer : layers_)
      layer = std::make_unique<test::BytesGeom>(quad, sizeof(quad), 24,
                                                std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
  }
  bool IsDirty() override { return dirty; }
  void Rebuild() override {
    dirty = false;
    ++rebuilds;
  }
  const platform::gpu::View* GetTexture(int index) override {
    return index < 2 ? &plain_.view : &snow_.view;
  }
  const RenderGeom* GetLayer(int index) override {
    return layers_[static_cast<size_t>(index)].get();
  }
  bool GetFlag() override { return false; }
  float GetValue() override { return 1.0f; }
  bool dirty = true;
  int rebuilds = 0;

 private:
  test::SolidTexture plain_;
  test::SolidTexture snow_;
  std::array<std::unique_ptr<test::BytesGeom>, 3> layers_;
};

// The sky, skyline and horizon fill the pixels no geometry covers and leave every covered
// pixel exactly as it was.
TEST_F(LightSceneTest, BackdropsNeverCoverPixelsWithStencil) {
  test::TestSky sky;
  TestSkyline skyline;
  test::SolidTexture ground(0xFF30A040u);
  // Looking slightly down over the box towards the horizon.
  const Point3 eye{0, 300, -900};
  const Point3 target{0, 150, 0};
  SetCamera(eye, target, test::SunOptions(10.0f));
  // Anti-aliasing would blend the covered pixels along the horizon with the new sky. (The
  // settings made last are the program's: these, made after the camera's.)
  Settings settings;
  settings.AA = false;
  RenderFrame();
  std::vector<std::array<int, 4>> before;
  for (int y = 0; y < kSize; y += 4)
    for (int x = 0; x < kSize; x += 4) before.push_back(Pixel(x, y));
  const std::array<int, 4> skyBefore = Pixel(kSize / 2, 2);
  ASSERT_EQ(skyBefore, (std::array<int, 4>{0, 0, 0, 255})) << "nothing drawn up there yet";

  GetSkyInputs().sky = &sky;
  GetSkyInputs().skyline = &skyline;
  GetSkyInputs().groundTexture = &ground.view;
  SetCamera(eye, target, test::SunOptions(10.0f));
  settings.LoadProgramSettings();
  settings.AA = false;
  RenderFrame();
  // Every pixel the ground or the box covered is exactly as it was.
  size_t covered = 0;
  size_t i = 0;
  for (int y = 0; y < kSize; y += 4)
    for (int x = 0; x < kSize; x += 4, ++i) {
      if (before[i] == skyBefore) continue;
      ++covered;
      ASSERT_EQ(Pixel(x, y), before[i]) << "pixel " << x << ", " << y;
    }
  EXPECT_GT(covered, before.size() / 2);
  EXPECT_NE(Pixel(kSize / 2, 2), skyBefore) << "the sky shows above the horizon";
  EXPECT_EQ(skyline.rebuilds, 1);
  EXPECT_EQ(static_cast<SkylineShader*>(GetShader(kShaderSkyline))->layersDrawn, 3);
  EXPECT_TRUE(static_cast<HorizonShader*>(GetShader(kShaderHorizon))->drewWall);
}

// No horizon wall with a headset, with the pass's switch cleared, or without a ground picture;
// no skyline when the design has it off.
TEST_F(LightSceneTest, HorizonAndSkylineSwitches) {
  TestSkyline skyline;
  test::SolidTexture ground(0xFF30A040u);
  GetSkyInputs().skyline = &skyline;
  GetSkyInputs().groundTexture = &ground.view;
  auto* horizon = static_cast<HorizonShader*>(GetShader(kShaderHorizon));
  auto* skylineShader = static_cast<SkylineShader*>(GetShader(kShaderSkyline));
  SetCamera({0, 300, -900}, {0, 150, 0}, test::SunOptions(10.0f));
  RenderFrame();
  EXPECT_TRUE(horizon->drewWall);
  EXPECT_EQ(skylineShader->layersDrawn, 3);

  GetSkyInputs().headsetActive = true;
  RenderFrame();
  EXPECT_FALSE(horizon->drewWall);
  GetSkyInputs().headsetActive = false;

  pass_.horizon = false;
  RenderFrame();
  EXPECT_FALSE(horizon->drewWall);
  SetCamera({0, 300, -900}, {0, 150, 0}, test::SunOptions(10.0f));
  EXPECT_TRUE(pass_.horizon) << "every new pass starts with the horizon on";

  GetSkyInputs().groundTexture = nullptr;
  GetSkyInputs().addSkyline = false;
  RenderFrame();
  EXPECT_FALSE(horizon->drewWall);
  EXPECT_EQ(skylineShader->layersDrawn, 0);
}

// The masked clear keeps the channels the mask leaves out.
TEST_F(LightSceneTest, ClearMaskClearsOnlyItsChannels) {
  SetCamera({0, 300, -900}, {0, 150, 0}, test::SunOptions(10.0f));
  const float full[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  platform::gpu::ClearRenderTarget(set_->Mask().renderTargetView, full);
  const float mask[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  static_cast<ClearMaskShader*>(GetShader(kShaderClearMask))
      ->Clear(set_->Mask().renderTargetView, mask);
  std::array<uint8_t, 4> texel{};
  ASSERT_TRUE(platform::gpu::ReadPixels(set_->Mask().renderTargetView, 10, 10, 1, 1,
                                        std::as_writable_bytes(std::span(texel))));
  EXPECT_EQ(texel, (std::array<uint8_t, 4>{0, 255, 255, 0}));
}

// A library preview shows the backdrop picture where no geometry is, and a ground that takes
// the box's shadow from the frame's own sun cascades.
TEST_F(LightSceneTest, PreviewShowsTheBackdropAndAShadowedGround) {
  test::MeshCasterScene boxCasts;
  boxCasts.Add(*box_);
  SetSubPassScene(&boxCasts);
  test::MeshListItems boxOnly;
  boxOnly.meshes = {box_.get()};
  SetCamera({0, 400, -700}, {0, 150, 0}, test::SunOptions(9.0f));
  pass_.mask = kRenderPreviewFirst;
  device().noAccumulation = true;
  const bool rendered = device().RenderFrame(&boxOnly, 0xFF000000u, nullptr);
  device().noAccumulation = false;
  SetSubPassScene(&casters_);
  ASSERT_TRUE(rendered);
  EXPECT_TRUE(GetSunShadowShader()->drewMask) << "the preview's own cascades are in use";

  const Point3 sun = TowardsSun();
  const float across = std::sqrt(sun.x * sun.x + sun.z * sun.z);
  const Point3 away{-sun.x / across, 0.0f, -sun.z / across};
  const int shadowed = Brightness({away.x * 100.0f, 0.0f, away.z * 100.0f});
  const int lit = Brightness({-away.x * 100.0f, 0.0f, -away.z * 100.0f});
  EXPECT_LT(shadowed * 4, lit * 3) << "shadow " << shadowed << ", lit ground " << lit;
  EXPECT_GT(shadowed, 0);
  EXPECT_NE(Pixel(kSize / 2, 2), (std::array<int, 4>{0, 0, 0, 255}))
      << "the backdrop picture shows above the ground";
}

// The plan previews' background fills the albedo target with the picture; in a stamp pass
// (mask 0x8000) the final colour instead, and the albedo stays.
TEST_F(LightSceneTest, PlanBackgroundFillsTheAlbedoOrTheStampedColour) {
  SetCamera({0, 400, -700}, {0, 150, 0}, test::SunOptions(9.0f));
  pass_.kind = kPassPlan;
  Shader* background = GetShader(kShaderPlanBackground);
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  auto albedo = [&](int x, int y) {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(platform::gpu::ReadPixels(set_->colour.renderTargetView, static_cast<uint32_t>(x),
                                          static_cast<uint32_t>(y), 1, 1,
                                          std::as_writable_bytes(std::span(rgba))));
    return rgba;
  };
  auto final = [&](int x, int y) {
    std::array<uint16_t, 4> rgba{};
    EXPECT_TRUE(platform::gpu::ReadPixels(set_->sceneColour.renderTargetView,
                                          static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, 1,
                                          std::as_writable_bytes(std::span(rgba))));
    return std::array<float, 3>{HalfToFloat(rgba[0]), HalfToFloat(rgba[1]), HalfToFloat(rgba[2])};
  };
  const int points[][2] = {{5, 5}, {128, 128}, {250, 40}};
  for (const uint32_t mask : {kRenderInteractive, kRenderLogoStamp}) {
    pass_.mask = mask;
    platform::gpu::ClearRenderTarget(set_->colour.renderTargetView, black);
    platform::gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
    background->Draw();
    for (const auto& [x, y] : points) {
      const std::array<uint8_t, 4> stored = albedo(x, y);
      const std::array<float, 3> linear = final(x, y);
      if (mask == kRenderLogoStamp) {
        EXPECT_EQ(stored, (std::array<uint8_t, 4>{0, 0, 0, 255})) << x << "," << y;
        EXPECT_GT(linear[0] + linear[1] + linear[2], 0.05f) << x << "," << y;
      } else {
        EXPECT_GT(stored[0] + stored[1] + stored[2], 10) << x << "," << y;
        EXPECT_EQ(linear, (std::array<float, 3>{0.0f, 0.0f, 0.0f})) << x << "," << y;
      }
    }
  }
  pass_.kind = kPassPerspective;
  pass_.mask = kRenderInteractive;
}

}  // namespace
}  // namespace caldrix
