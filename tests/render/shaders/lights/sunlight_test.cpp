#include "render/shaders/lights/sunlight.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "render/device/renderpass.h"
#include "render/lightscene.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {
namespace {

using test::LightSceneTest;

TEST(SunShadowParmsTest, FillsTransposedCascadesAndMapConstants) {
  SunShadowCascades cascades;
  for (int i = 0; i < 4; ++i) {
    cascades.matrices[static_cast<size_t>(i)].m[3][0] = static_cast<float>(i + 1);  // x offset
    cascades.matrices[static_cast<size_t>(i)].m[0][1] = 0.5f;
  }
  SunShadowParms parms{};
  SunShadowParms::Fill(parms, cascades, 2048);
  EXPECT_FLOAT_EQ(parms.margin, 1.0f / 512.0f);
  EXPECT_FLOAT_EQ(parms.edge, 2043.0f / 2048.0f);
  EXPECT_FLOAT_EQ(parms.size, 2048.0f);
  EXPECT_FLOAT_EQ(parms.texel, 1.0f / 2048.0f);
  for (int i = 0; i < 4; ++i) {
    // Transposed: row 3, column 0 lands at column 3, row 0.
    EXPECT_FLOAT_EQ(parms.cascades[i][3], static_cast<float>(i + 1));
    EXPECT_FLOAT_EQ(parms.cascades[i][4], 0.5f);
    EXPECT_FLOAT_EQ(parms.cascades[i][15], 1.0f);
  }
}

TEST(SunLightParmsTest, ExposureFactorAndBlurTaps) {
  EXPECT_FLOAT_EQ(ExposureFactor(-50), 0.5f);
  EXPECT_FLOAT_EQ(ExposureFactor(0), 1.0f);
  EXPECT_FLOAT_EQ(ExposureFactor(100), 2.0f);
  const int taps[][2] = {{0, 3}, {1, 1}, {2, 0}, {7, 0}, {-1, 0}};
  for (const auto& row : taps)
    EXPECT_EQ(SunShadowBlurShader::TapCount(row[0]), row[1]) << "quality " << row[0];
}

// A box lit by the morning sun casts a shadow on the ground away from the sun, much darker
// than the ground on the sunny side; the mask passes draw and the mask is blurred.
TEST_F(LightSceneTest, LitBoxCastsAShadowDarkerThanTheLitGround) {
  SetCamera({0, 1400, -10}, {0, 0, 0}, test::SunOptions(9.0f));
  ASSERT_GT(TowardsSun().y, 0.3f) << "the 9:00 sun stands above the horizon";
  RenderFrame();
  const Point3 sun = TowardsSun();
  const float horizontal = std::sqrt(sun.x * sun.x + sun.z * sun.z);
  const Point3 away{-sun.x / horizontal, 0.0f, -sun.z / horizontal};
  const int shadowed = Brightness({away.x * 100.0f, 0.0f, away.z * 100.0f});
  const int lit = Brightness({-away.x * 100.0f, 0.0f, -away.z * 100.0f});
  EXPECT_LT(shadowed * 4, lit * 3) << "shadow " << shadowed << ", lit ground " << lit;
  EXPECT_GT(shadowed, 0) << "the sky light still reaches the shadow";
  EXPECT_TRUE(GetSunShadowShader()->drewMask);
  EXPECT_EQ(static_cast<SunShadowBlurShader*>(GetShader(kShaderSunShadowBlur))->passesDrawn, 2);
}

// Materials give metallic, smoothness and emission: how smooth a matte surface is changes its
// sheen, not how much sky light reaches it, so the ground in the box's shadow stays about as
// bright at every smoothness; an emitting surface shows its own colour even in the shadow.
TEST_F(LightSceneTest, MaterialValuesShadeAsMetallicSmoothnessAndEmission) {
  SetCamera({0, 1400, -10}, {0, 0, 0}, test::SunOptions(9.0f));
  const Point3 sun = TowardsSun();
  const float horizontal = std::sqrt(sun.x * sun.x + sun.z * sun.z);
  const Point3 shadowed{-sun.x / horizontal * 100.0f, 0.0f, -sun.z / horizontal * 100.0f};
  const auto shadowBrightness = [&](float smoothness, float emission) {
    shading_.pbr[0] = 0.0f;
    shading_.pbr[1] = smoothness;
    shading_.pbr[2] = emission;
    RenderFrame();
    return Brightness(shadowed);
  };
  const int usual = shadowBrightness(0.4f, 0.0f);
  ASSERT_GT(usual, 30) << "the sky light reaches the shadow";
  for (float smoothness : {0.0f, 0.9f}) {
    const int brightness = shadowBrightness(smoothness, 0.0f);
    EXPECT_GT(brightness * 3, usual * 2) << "smoothness " << smoothness;
    EXPECT_LT(brightness * 2, usual * 3) << "smoothness " << smoothness;
  }
  EXPECT_GT(shadowBrightness(0.4f, 1.0f), usual * 3 / 2 + 30) << "an emitting surface glows";
}

// The shadow follows the time of day: the morning's shadowed side is lit in the afternoon.
TEST_F(LightSceneTest, TimeOfDayMovesTheShadowToTheOtherSide) {
  std::array<int, 2> west{};
  std::array<int, 2> east{};
  const float hours[] = {9.0f, 15.0f};
  for (int i = 0; i < 2; ++i) {
    SetCamera({0, 1400, -10}, {0, 0, 0}, test::SunOptions(hours[i]));
    RenderFrame();
    west[static_cast<size_t>(i)] = Brightness({-100, 0, 0});
    east[static_cast<size_t>(i)] = Brightness({100, 0, 0});
  }
  // One side is dark in the morning and lit in the afternoon, the other the other way round.
  EXPECT_NE(west[0] < east[0], west[1] < east[1]);
  EXPECT_LT(std::min(west[0], east[0]) * 4, std::max(west[0], east[0]) * 3);
  EXPECT_LT(std::min(west[1], east[1]) * 4, std::max(west[1], east[1]) * 3);
}

// Without sun shadows in the pass's effects no cascades are rendered and no mask is drawn, and
// the scene is still lit: the ground is no darker behind the box than before it. Before the
// frame hands over any maps the mask pass draws nothing either.
TEST_F(LightSceneTest, NoMaskWithoutSunShadowsOrMaps) {
  RenderPassOptions options = test::SunOptions(9.0f);
  options.passSwitches &= ~kEffectSunShadows;
  SetCamera({0, 1400, -10}, {0, 0, 0}, options);
  const uint32_t cascadePass = device().cascadePassNumber;
  RenderFrame();
  EXPECT_EQ(device().cascadePassNumber, cascadePass);
  EXPECT_FALSE(GetSunShadowShader()->drewMask);
  const int litFront = Brightness({0, 0, -100});
  EXPECT_GT(litFront, 0);
  const Point3 sun = TowardsSun();
  const int behind = Brightness({-sun.x * 150.0f, 0.0f, -sun.z * 150.0f});
  EXPECT_GT(behind * 10, litFront * 9);

  SetCamera({0, 1400, -10}, {0, 0, 0}, test::SunOptions(9.0f));
  SunShadowShader* shadow = GetSunShadowShader();
  shadow->shadowReady = false;
  shadow->DrawMask();
  EXPECT_FALSE(shadow->drewMask);
}

// A sun below the horizon or at angles that are not numbers (a damaged design) still gives a
// picture: the ground keeps its sky light and nothing turns black.
TEST_F(LightSceneTest, DamagedOrLowSunStillLightsTheGround) {
  test::TestSky sky;
  GetSkyInputs().sky = &sky;
  const float nan = std::nanf("");
  const std::pair<float, float> angles[] = {{-0.6f, -1.57f}, {nan, nan}, {nan, 0.0f}};
  for (const auto& [x, y] : angles) {
    RenderPassOptions options = test::SunOptions(12.0f);
    options.sunAngleX = x;
    options.sunAngleY = y;
    SetCamera({0, 1400, -10}, {0, 0, 0}, options);
    RenderFrame();
    EXPECT_GT(Brightness({300, 0, 300}), 20) << x << ", " << y;
    EXPECT_GT(Brightness({0, 100, 0}), 20) << "box top " << x << ", " << y;
  }
}

// "ShadowQual" 2 copies the mask unblurred; 0 and 1 blur in two passes.
TEST_F(LightSceneTest, ShadowQualityChoosesBlurOrCopy) {
  SetCamera({0, 1400, -10}, {0, 0, 0}, test::SunOptions(9.0f));
  auto* blur = static_cast<SunShadowBlurShader*>(GetShader(kShaderSunShadowBlur));
  for (const int quality : {0, 1, 2}) {
    GetLightingInputs().shadowQuality = quality;
    RenderFrame();
    EXPECT_EQ(blur->passesDrawn, quality == 2 ? 0 : 2) << "quality " << quality;
  }
}

// The blur and its copy back run on covered pixels only; the mask they leave is the one the
// blur over the whole screen left, byte for byte, in a view of the box against the sky.
TEST_F(LightSceneTest, CoveredPixelBlurLeavesTheFullScreenBlursMask) {
  test::TestSky sky;
  GetSkyInputs().sky = &sky;
  GetLightingInputs().shadowQuality = 0;
  SetCamera({300, 80, -600}, {0, 120, 0}, test::SunOptions(9.0f));
  const auto mask = [&] {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4);
    EXPECT_TRUE(platform::gpu::ReadPixels(set_->Mask().renderTargetView, 0, 0, kSize, kSize,
                                          std::as_writable_bytes(std::span(rgba))));
    return rgba;
  };
  Shader* blur = GetShader(kShaderSunShadowBlur);
  Shader* copy = GetShader(kShaderCopySunShadow);
  RenderFrame();
  const std::vector<uint8_t> limited = mask();
  const platform::gpu::StencilState covered = blur->stencilState;
  blur->stencilState = copy->stencilState = platform::gpu::StencilState{};
  RenderFrame();
  blur->stencilState = copy->stencilState = covered;
  const std::vector<uint8_t> full = mask();
  int shaded = 0;
  int open = 0;
  for (size_t i = 0; i < full.size(); i += 4) {
    shaded += full[i] > 0 && full[i] < 255 ? 1 : 0;
    open += full[i] == 255 ? 1 : 0;
  }
  ASSERT_GT(shaded, 0) << "the blur softens the shadow's edge";
  ASSERT_GT(open, 0);
  int differing = 0;
  for (size_t i = 0; i < full.size(); ++i) differing += full[i] != limited[i] ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

// The lighting writes the covered pixels and the albedo goes into the others: the scene colour
// is the one a full-screen albedo copy under the lighting gave, byte for byte, in a view of the
// box against the sky.
TEST_F(LightSceneTest, SunLightKeepsTheAlbedoWhereItDoesNotLight) {
  test::TestSky sky;
  GetSkyInputs().sky = &sky;
  SetCamera({300, 80, -600}, {0, 120, 0}, test::SunOptions(9.0f));
  RenderFrame();
  auto* sun = static_cast<SunLightShader*>(GetShader(kShaderSunLight));
  const float junk[4] = {0.25f, 0.5f, 0.75f, 0.125f};
  const auto light = [&](bool copyFirst) {
    RenderPass::Apply(&pass_);
    platform::gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, junk);
    if (copyFirst)
      GetCopyShader()->Copy(set_->sceneColour.renderTargetView, set_->colour.shaderResourceView,
                            kSize, kSize);
    sun->Draw();
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 8);
    EXPECT_TRUE(platform::gpu::ReadPixels(set_->sceneColour.renderTargetView, 0, 0, kSize, kSize,
                                          std::as_writable_bytes(std::span(rgba))));
    return rgba;
  };
  const std::vector<uint8_t> written = light(false);
  platform::gpu::Program albedo = std::move(sun->albedoProgram);
  const std::vector<uint8_t> copied = light(true);
  const std::vector<uint8_t> litOnly = light(false);
  sun->albedoProgram = std::move(albedo);
  EXPECT_NE(litOnly, copied) << "the view has pixels the lighting leaves";
  EXPECT_EQ(written, copied);
}

// In a top-down pass only the top-down light draws; in a 3D pass only the sun light; the
// path-traced light only with a path tracer.
TEST_F(LightSceneTest, EachSunLightDrawsInItsPassKind) {
  Shader* sun = GetShader(kShaderSunLight);
  Shader* topDown = GetShader(kShaderTDSunLight);
  Shader* traced = GetShader(kShaderPtSunLight);
  SetCamera({0, 1400, -10}, {0, 0, 0}, test::SunOptions(12.0f));
  EXPECT_TRUE(sun->IsEnabled());
  EXPECT_FALSE(topDown->IsEnabled());
  EXPECT_FALSE(traced->IsEnabled());
  GetLightingInputs().pathTracer = true;
  EXPECT_TRUE(traced->IsEnabled());
  pass_.kind = kPassTopDown;
  EXPECT_FALSE(sun->IsEnabled());
  EXPECT_TRUE(topDown->IsEnabled());
  EXPECT_FALSE(traced->IsEnabled());
  pass_.kind = kPassPerspective;
}

// With a path tracer the frame's sun-light entry draws the path-traced light in its place: the
// traced image shows where the tracer has covered the pixels.
TEST_F(LightSceneTest, PathTracedLightTakesTheSunLightsPlace) {
  SetCamera({0, 1400, -10}, {0, 0, 0}, test::SunOptions(12.0f));
  RenderFrame();
  const int rasterised = Brightness({300, 0, 300});
  test::SolidTexture traced(0xFFFFFFFFu);
  LightingInputs& inputs = GetLightingInputs();
  inputs.pathTracer = true;
  inputs.pathTraced = {&traced.view, &traced.view};
  inputs.pathTracerState[0] = 1.0f;
  inputs.pathTracerState[1] = 1.0f;
  RenderFrame();
  EXPECT_GT(Brightness({300, 0, 300}), rasterised + 30);
}

}  // namespace
}  // namespace caldrix
