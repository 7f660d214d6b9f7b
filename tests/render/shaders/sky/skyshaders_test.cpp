#include "render/shaders/sky/skyshaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "render/device/renderpass.h"
#include "render/lightscene.h"
#include "render/shaders/terrain/tileshaders.h"

namespace caldrix {
namespace {

using test::LightSceneTest;

TEST(SkyRulesTest, MoonAtNightAndRaysByDay) {
  const std::pair<float, bool> night[] = {{0.0f, true},   {5.0f, true},    {5.01f, false},
                                          {12.0f, false}, {18.99f, false}, {19.0f, true},
                                          {23.5f, true}};
  for (const auto& [hour, moon] : night) EXPECT_EQ(MoonShader::IsNight(hour), moon) << hour;
  const std::pair<float, bool> day[] = {
      {6.99f, false}, {7.0f, true}, {12.0f, true}, {17.0f, true}, {17.01f, false}};
  for (const auto& [hour, rays] : day) EXPECT_EQ(SunrayShader::IsRayHour(hour), rays) << hour;
}

TEST(SkyRulesTest, DomeFollowsTheEyeHorizontallyOnly) {
  const Matrix atOrigin = SkydomeShader::DomeMatrix(0.5f, 1.0f, {0, 300, 0});
  EXPECT_EQ(atOrigin.m[3][0], 0.0f);
  EXPECT_EQ(atOrigin.m[3][1], 0.0f);
  EXPECT_EQ(atOrigin.m[3][2], 0.0f);
  const Matrix moved = SkydomeShader::DomeMatrix(0.0f, 2.0f, {10, 300, -20});
  EXPECT_FLOAT_EQ(moved.m[0][0], 2.0f);
  EXPECT_FLOAT_EQ(moved.m[3][0], 10.0f);
  EXPECT_FLOAT_EQ(moved.m[3][1], 0.0f);
  EXPECT_FLOAT_EQ(moved.m[3][2], -20.0f);
}

// The settings reach the passes; the local hour follows the design's sun times.
TEST(SkyRulesTest, ReadsTheSettingsAndTheSunTimes) {
  Settings settings;
  settings.AddSkyline = false;
  settings.AddSnow = true;
  settings.SnowLevel = 40;
  settings.ShadowQual = 2;
  settings.Location.enabled = true;
  settings.Location.sunrise = 8.0f;
  settings.Location.sunset = 20.0f;
  ReadSunSkySettings(settings);
  EXPECT_FALSE(GetSkyInputs().addSkyline);
  EXPECT_FLOAT_EQ(SnowAmount(GetSkyInputs()), 0.4f);
  EXPECT_EQ(GetLightingInputs().shadowQuality, 2);
  RenderPass pass;
  pass.options.hourOfDay = 8.0f;  // sunrise maps to the 6:00 of the lighting presets
  EXPECT_FLOAT_EQ(LocalHour(pass), 6.0f);
  SetHourMapping(nullptr);
  EXPECT_FLOAT_EQ(LocalHour(pass), 8.0f);
  GetSkyInputs() = SkyInputs();
  GetLightingInputs() = LightingInputs();
}

// The sky above the horizon is brighter looking towards the sun than away from it.
TEST_F(LightSceneTest, SkyIsBrighterTowardsTheSun) {
  test::TestSky sky;
  GetSkyInputs().sky = &sky;
  SetCamera({0, 100, 0}, {1, 100, 0}, test::SunOptions(10.0f));
  const Point3 sun = TowardsSun();
  ASSERT_GT(sun.y, 0.0f);
  const float h = std::sqrt(sun.x * sun.x + sun.z * sun.z);
  const Point3 eye{0, 100, 0};
  int brightness[2] = {};
  for (int i = 0; i < 2; ++i) {
    const float sign = i == 0 ? 1.0f : -1.0f;
    SetCamera(eye, {sign * sun.x / h, 100.3f, sign * sun.z / h}, test::SunOptions(10.0f));
    RenderFrame(false);
    const std::array<int, 4> centre = Pixel(kSize / 2, kSize / 2);
    brightness[i] = centre[0] + centre[1] + centre[2];
  }
  EXPECT_GT(brightness[0], brightness[1] + 30)
      << "towards " << brightness[0] << ", away " << brightness[1];
  EXPECT_GT(brightness[1], 0) << "the sky's own colour away from the sun";
}

// Below the horizon the terrain's material runs on past the lot to the horizon, lit like the
// ground; without a material the dome's sky shows there, and above the horizon it always does.
TEST_F(LightSceneTest, TheGroundRunsOutToTheHorizonBelowIt) {
  test::TestSky sky;
  GetSkyInputs().sky = &sky;
  test::SolidTexture red(0xFF2020E0u);
  struct ClearTerrain {
    ~ClearTerrain() { GetTerrainDrawInputs() = TerrainDrawInputs(); }
  } clear;
  // Looking a little down from 100 units up: the horizon lies above the picture's centre.
  const Point3 eye{0, 100, 0};
  const Point3 ahead{1000, 40, 0};
  for (const bool withMaterial : {false, true}) {
    SCOPED_TRACE(withMaterial ? "a material" : "no material");
    GetTerrainDrawInputs().material =
        withMaterial ? TextureRef(&red.view, [](const platform::gpu::View*) {}) : nullptr;
    SetCamera(eye, ahead, test::SunOptions(12.0f));
    RenderFrame(false);
    const std::array<int, 4> below = Pixel(kSize / 2, kSize - 20);
    const std::array<int, 4> above = Pixel(kSize / 2, 10);
    EXPECT_GT(above[2], above[0] + 20) << "the sky's blue above the horizon";
    if (withMaterial) {
      EXPECT_GT(below[0], below[2] + 40) << "the material's red below it";
      EXPECT_GT(below[0], 40) << "lit by the sun";
    } else {
      EXPECT_GT(below[2], below[0] + 20) << "the sky's blue below it";
    }
  }
}

// The moon shows only at night and only for a moon style.
TEST_F(LightSceneTest, MoonOnlyAtNightWithAStyle) {
  test::TestSky sky;
  GetSkyInputs().sky = &sky;
  auto* moon = static_cast<MoonShader*>(GetShader(kShaderMoon));
  const struct {
    float hour;
    int style;
    bool drawn;
  } cases[] = {{22.0f, 1, true}, {4.0f, 5, true}, {12.0f, 1, false}, {22.0f, 0, false}};
  for (const auto& c : cases) {
    GetRenderInputs().moonStyle = c.style;
    SetCamera({0, 100, 0}, {1, 100, 0}, test::SunOptions(c.hour));
    RenderFrame(false);
    EXPECT_EQ(moon->drewMoon, c.drawn) << c.hour << " h, style " << c.style;
  }
  GetRenderInputs().moonStyle = 0;
}

// Sun rays by day with the pass's ray effect only, and only while the sun is in front of the
// camera: with the sun behind it the frame skips them and the picture is the one without them.
TEST_F(LightSceneTest, SunRaysNeedDaylightTheirEffectAndTheSunInView) {
  test::TestSky sky;
  GetSkyInputs().sky = &sky;
  auto* rays = static_cast<SunrayShader*>(GetShader(kShaderSunray));
  RenderPassOptions options = test::SunOptions(12.0f);
  SetCamera({0, 100, 0}, {0, 200, 1}, options);
  const Point3 sun = TowardsSun();
  const Point3 eye{-sun.x * 600.0f, 100.0f - sun.y * 600.0f, -sun.z * 600.0f};
  const Point3 towards{0.0f, 100.0f, 0.0f};
  const Point3 away{eye.x * 2.0f, eye.y * 2.0f - 100.0f, eye.z * 2.0f};
  SetCamera(eye, towards, options);
  RenderFrame();
  EXPECT_TRUE(rays->drewRays);
  options.passSwitches &= ~kEffectSunRays;
  SetCamera(eye, towards, options);
  RenderFrame();
  EXPECT_FALSE(rays->drewRays);
  SetCamera(eye, towards, test::SunOptions(18.0f));
  RenderFrame();
  EXPECT_FALSE(rays->drewRays);

  const auto output = [&] {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4);
    EXPECT_TRUE(platform::gpu::ReadPixels(outputRead_, 0, 0, kSize, kSize,
                                          std::as_writable_bytes(std::span(rgba))));
    return rgba;
  };
  SetCamera(eye, away, test::SunOptions(12.0f));
  RenderFrame();
  EXPECT_FALSE(rays->drewRays) << "the sun is behind the camera";
  const std::vector<uint8_t> skipped = output();
  SetCamera(eye, away, options);
  RenderFrame();
  EXPECT_TRUE(skipped == output()) << "the same picture as without the rays";
}

// The rays are blurred at half size before they are added: the sharp edge of the box's shaft
// in the march is spread over several texels.
TEST_F(LightSceneTest, SunRaysAreBlurredBeforeTheAdd) {
  test::TestSky sky;
  GetSkyInputs().sky = &sky;
  SetCamera({0, 100, 0}, {0, 100, 1}, test::SunOptions(8.0f));
  const Point3 sun = TowardsSun();
  // Low over the ground towards the morning sun, the box standing before it.
  const float across = std::sqrt(sun.x * sun.x + sun.z * sun.z);
  const Point3 eye{-sun.x / across * 700.0f, 60.0f, -sun.z / across * 700.0f};
  SetCamera(eye, {sun.x * 200.0f, 100.0f + sun.y * 200.0f, sun.z * 200.0f}, test::SunOptions(8.0f));
  // The largest step between neighbouring texels of the rays, and their total.
  const int w = set_->halfWidth;
  const int h = set_->halfHeight;
  auto steepest = [&](long& total) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
    EXPECT_TRUE(platform::gpu::ReadPixels(set_->HalfOutput(0).renderTargetView, 0, 0,
                                          static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                                          std::as_writable_bytes(std::span(rgba))));
    int step = 0;
    total = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t at = static_cast<size_t>((y * w + x) * 4);
        for (size_t c = 0; c < 3; ++c) {
          total += rgba[at + c];
          if (x + 1 < w) step = std::max(step, std::abs(rgba[at + c] - rgba[at + 4 + c]));
        }
      }
    return step;
  };
  auto* rays = static_cast<SunrayShader*>(GetShader(kShaderSunray));
  RenderFrame();
  ASSERT_TRUE(rays->drewRays);
  long blurredTotal = 0;
  const int blurred = steepest(blurredTotal);
  rays->RenderRays();
  long marchedTotal = 0;
  const int marched = steepest(marchedTotal);
  ASSERT_GE(marched, 6) << "the shaft has a sharp edge in the march";
  EXPECT_LE(blurred * 3, marched) << "blurred " << blurred << ", marched " << marched;
  EXPECT_GT(blurredTotal * 10, marchedTotal * 8) << "the blur keeps the rays' light";
}

// Queries several owners asked for: only the first is measured, and it sees the open sun.
class QueryItems : public RenderItems {
 public:
  void Queue() override {
    auto* shader = static_cast<SunQueryShader*>(GetShader(kShaderSunQuery));
    shader->AddQuery(&first, 1000.0f, 20.0f);
    shader->AddQuery(&second, 1000.0f, 20.0f);
  }
  platform::gpu::OcclusionQuery first;
  platform::gpu::OcclusionQuery second;
};

TEST_F(LightSceneTest, OnlyTheFirstSunQueryIsMeasured) {
  QueryItems items;
  SetCamera({0, 100, 0}, {0, 100, 1}, test::SunOptions(12.0f));
  // Look straight at the noon sun.
  const Point3 sun = TowardsSun();
  SetCamera({0, 100, 0}, {sun.x, 100 + sun.y, sun.z}, test::SunOptions(12.0f));
  ASSERT_TRUE(device().RenderFrame(&items, 0xFF000000u, nullptr));
  EXPECT_TRUE(items.first.HasRun());
  EXPECT_FALSE(items.second.HasRun());
  EXPECT_GT(items.first.WaitResult(), 0u);
  EXPECT_TRUE(GetShader(kShaderSunQuery)->Queue().Empty()) << "flushed at the end of the frame";
}

}  // namespace
}  // namespace caldrix
