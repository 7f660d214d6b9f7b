#include "render/shaders/post/posteffects.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/lightscene.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/shadertable.h"
#include "render/textures/pictureops.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;
using test::LightSceneTest;

TEST(PostEffectsRulesTest, FocusBandAndBlurCounts) {
  const DofShaderParms narrow = DofShaderParms::For(500.0f, 60.0f, 0.5f);
  EXPECT_FLOAT_EQ(narrow.half, 48.0f);
  EXPECT_FLOAT_EQ(narrow.nearLimit, 452.0f);
  EXPECT_FLOAT_EQ(narrow.range, 60.0f);
  EXPECT_FLOAT_EQ(narrow.strength, 0.5f);
  const DofShaderParms wide = DofShaderParms::For(500.0f, 200.0f, 1.0f);
  EXPECT_FLOAT_EQ(wide.half, 100.0f);
  EXPECT_FLOAT_EQ(wide.nearLimit, 400.0f);
  const std::pair<int, int> counts[] = {{1920, 2},  {2000, 2},   {2001, 4}, {3840, 8},
                                        {7680, 16}, {10000, 32}, {1, 2}};
  for (const auto& [side, count] : counts) EXPECT_EQ(DofBlurCount(side), count) << side;
}

class PostEffectsTest : public test::DeviceTest {
 protected:
  static constexpr int kSize = 32;
  static void SetUpTestSuite() {
    DeviceTest::SetUpTestSuite();
    GetRenderInputs().environmentReady = true;  // passes carry their options' constants
    CreateShaders();
  }
  static void TearDownTestSuite() {
    GetRenderInputs().environmentReady = false;
    ReleaseShaders();
    DeviceTest::TearDownTestSuite();
  }
  void TearDown() override {
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
  }
  // A current 3D view pass over a white picture whose view depth grows from 10 inches in the
  // left column to 10,000 in the right one.
  void MakeScene(uint32_t effects) {
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderInteractive;
    params.targetSet = set_.get();
    options_.passSwitches = effects;
    params.options = &options_;
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
    const float white[4] = {1, 1, 1, 1};
    gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, white);
    std::vector<float> depth(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) depth[y * kSize + x] = 10.0f + 10000.0f * x / (kSize - 1);
    ASSERT_TRUE(gpu::WritePixels(set_->LinearDepth().texture, 0, 0, kSize, kSize,
                                 std::as_bytes(std::span(depth))));
  }
  float Red(int x, int y) { return Channel(x, y, 0); }
  float Channel(int x, int y, int channel) {
    std::vector<std::byte> texel(8);
    EXPECT_TRUE(gpu::ReadPixels(set_->sceneColour.renderTargetView, static_cast<uint32_t>(x),
                                static_cast<uint32_t>(y), 1, 1, texel));
    uint16_t half;
    std::memcpy(&half, texel.data() + 2 * channel, sizeof(half));
    return HalfToFloat(half);
  }

  std::unique_ptr<RenderTargetSet> set_;
  RenderPassOptions options_;
  RenderPass pass_;
};

// Black fog from 100 inches: the picture darkens with distance; near pixels keep their colour,
// and every pixel its alpha.
TEST_F(PostEffectsTest, FogDarkensWithDistance) {
  options_.atmosphere[0] = 100.0f;          // start
  options_.atmosphere[1] = 1.0f / 2000.0f;  // falloff
  options_.atmosphere[2] = 1.0f;            // amount
  MakeScene(kEffectFog);
  const float whiteQuarterAlpha[4] = {1.0f, 1.0f, 1.0f, 0.25f};
  gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, whiteQuarterAlpha);
  ASSERT_TRUE(GetShader(kShaderFog)->IsEnabled());
  ASSERT_TRUE(GetShader(kShaderFog)->program);
  GetShader(kShaderFog)->Draw();
  EXPECT_NEAR(Red(0, 16), 1.0f, 0.01f);
  EXPECT_LT(Red(16, 16), Red(4, 16));
  EXPECT_LT(Red(31, 16), Red(16, 16));
  EXPECT_LT(Red(31, 16), 0.1f);
  for (int x : {0, 16, 31}) EXPECT_FLOAT_EQ(Channel(x, 16, 3), 0.25f) << x;
}

// No fog without the effect switch, at density 0 or at a damaged (not a number) density.
TEST_F(PostEffectsTest, NoFogWhenOff) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    uint32_t effects;
    float amount;
  } cases[] = {{0u, 1.0f}, {kEffectFog, 0.0f}, {kEffectFog, nan}, {kEffectFog, -1.0f}};
  for (const auto& c : cases) {
    options_.atmosphere[0] = 0.0f;
    options_.atmosphere[1] = 1.0f;
    options_.atmosphere[2] = c.amount;
    MakeScene(c.effects);
    EXPECT_FALSE(GetShader(kShaderFog)->IsEnabled()) << c.amount;
    GetShader(kShaderFog)->Draw();
    EXPECT_FLOAT_EQ(Red(31, 16), 1.0f) << c.amount;
  }
}

// The vignette darkens the corners toward black and leaves the middle; amount 0 draws nothing.
TEST_F(PostEffectsTest, VignetteDarkensTheCorners) {
  options_.atmosphere[7] = 0.3f;  // size
  options_.atmosphere[8] = 1.0f;  // intensity; black tint
  MakeScene(kEffectVignette);
  GetShader(kShaderVignette)->Draw();
  EXPECT_NEAR(Red(16, 16), 1.0f, 0.01f);
  EXPECT_LT(Red(0, 0), 0.2f);
  options_.atmosphere[8] = 0.0f;
  MakeScene(kEffectVignette);
  GetShader(kShaderVignette)->Draw();
  EXPECT_FLOAT_EQ(Red(0, 0), 1.0f);
}

// Depth of field blurs only away from the focus band: a stripe picture stays sharp where its
// depth is in focus and is smoothed far behind it; the picture's alpha stays everywhere.
TEST_F(PostEffectsTest, DepthOfFieldBlursOutsideTheFocusBand) {
  options_.atmosphere[12] = 10.0f;   // focus distance
  options_.atmosphere[13] = 200.0f;  // range
  options_.atmosphere[14] = 1.0f;    // strength
  MakeScene(kEffectDepthOfField);
  // Alternate black and white rows.
  std::vector<uint16_t> rows(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      for (int c = 0; c < 4; ++c)
        rows[(y * kSize + x) * 4 + c] = FloatToHalf(c == 3 ? 0.25f : y % 2 == 0 ? 1.0f : 0.0f);
  ASSERT_TRUE(gpu::WritePixels(set_->sceneColour.texture, 0, 0, kSize, kSize,
                               std::as_bytes(std::span(rows))));
  GetShader(kShaderDof)->Draw();
  EXPECT_NEAR(Red(0, 16), 1.0f, 0.01f);
  EXPECT_NEAR(Red(0, 17), 0.0f, 0.01f);
  EXPECT_GT(Red(31, 17), 0.2f);
  EXPECT_LT(Red(31, 16), 0.8f);
  for (const auto& [x, y] : {std::pair{0, 16}, {31, 16}, {31, 17}})
    EXPECT_FLOAT_EQ(Channel(x, y, 3), 0.25f) << x << "," << y;
}

// The occlusion blur evens out the per-pixel noise of the raw result but does not cross a depth
// edge: a noisy near surface (0.2 and 0.6 in turn) beside an open far one (1) becomes 0.4 up to
// the edge, and the far side stays 1.
TEST_F(PostEffectsTest, AmbientOcclusionBlurStopsAtDepthEdges) {
  MakeScene(kEffectAmbientOcclusion);
  std::vector<float> depth(kSize * kSize);
  std::vector<uint16_t> raw(kSize * kSize * 4, FloatToHalf(0.0f));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const bool near = x < kSize / 2;
      depth[y * kSize + x] = near ? 100.0f : 1000.0f;
      raw[(y * kSize + x) * 4 + 2] = FloatToHalf(near ? ((x + y) % 2 ? 0.2f : 0.6f) : 1.0f);
    }
  ASSERT_TRUE(gpu::WritePixels(set_->LinearDepth().texture, 0, 0, kSize, kSize,
                               std::as_bytes(std::span(depth))));
  ASSERT_TRUE(
      gpu::WritePixels(set_->Glow(0).texture, 0, 0, kSize, kSize, std::as_bytes(std::span(raw))));
  const float clear[4] = {0.25f, 0.5f, 0.0f, 0.75f};
  gpu::ClearRenderTarget(set_->Mask().renderTargetView, clear);
  auto* ssao = dynamic_cast<SSAOShader*>(GetShader(kShaderSSAO));
  ASSERT_NE(ssao, nullptr);
  ssao->Blur(*set_);
  const auto mask = [&](int x, int y) {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(gpu::ReadPixels(set_->Mask().renderTargetView, static_cast<uint32_t>(x),
                                static_cast<uint32_t>(y), 1, 1,
                                std::as_writable_bytes(std::span(rgba))));
    return rgba;
  };
  // Away from the picture's border, where the clamped neighbours repeat the border pixels.
  for (int y : {1, 7, 16, 30})
    for (int x : {1, 5, 6, 14, 15, 16, 17, 31}) {
      const auto rgba = mask(x, y);
      EXPECT_NEAR(rgba[2], x < kSize / 2 ? 102 : 255, 1) << x << "," << y;
      // Only the blue channel is written.
      EXPECT_EQ(rgba[0], 64);
      EXPECT_EQ(rgba[1], 128);
      EXPECT_EQ(rgba[3], 191);
    }
}

// Ambient occlusion darkens the ground where it meets the box and leaves open ground (within
// 2 %); it needs a device of the newest class and the pass's switch.
TEST_F(LightSceneTest, AmbientOcclusionDarkensTheInnerCorner) {
  const Point3 eye{0, 300, -900};
  const Point3 target{0, 50, 0};
  const Point3 corner{0, 0, -53};
  const Point3 open{-200, 0, -250};
  RenderPassOptions options = test::SunOptions(10.0f);
  options.passSwitches &= ~kEffectAmbientOcclusion;
  const int savedType = device().deviceType;
  device().deviceType = kDeviceDx11Class;
  SetCamera(eye, target, options);
  RenderFrame();
  const int cornerBefore = Brightness(corner);
  const int openBefore = Brightness(open);
  options.passSwitches |= kEffectAmbientOcclusion;
  SetCamera(eye, target, options);
  ASSERT_TRUE(GetShader(kShaderSSAO)->IsEnabled());
  RenderFrame();
  const int cornerAfter = Brightness(corner);
  const int openAfter = Brightness(open);
  // A device of an older class draws none.
  device().deviceType = kDeviceSoftware;
  EXPECT_FALSE(GetShader(kShaderSSAO)->IsEnabled());
  device().deviceType = savedType;
  EXPECT_LT(cornerAfter, cornerBefore * 0.95) << cornerBefore;
  EXPECT_NEAR(openAfter, openBefore, openBefore * 0.02 + 1);
}

}  // namespace
}  // namespace caldrix
