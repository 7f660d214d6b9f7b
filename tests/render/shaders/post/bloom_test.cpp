/*
 * Checks how a bloom amount and a target size turn into threshold and weights, then draws the
 * effect on a real device and reads pixels back. The drawing tests build a black scene with one
 * bright square, make its pass current, run the shader and sample red beside the square. MakeScene
 * has to come before Draw and Red, because both depend on the target set it creates.
 */
#include "render/shaders/post/bloom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/shadertable.h"
#include "render/textures/pictureops.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

TEST(BloomStrengthTest, AmountGivesThresholdAndWeights) {
  struct Case {
    float amount;
    int width;
    int height;
    bool on;
    float threshold;
    float upWeight;
    float finalWeight;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The rows just above the cut-off pin the low end: at -99, t = 1 - 0.99 = 0.01, and the expected
  // values equal 2 - t = 1.99, 0.5 + 0.2t = 0.502 and 0.01t = 0.0001.
  const Case cases[] = {
      {0.0f, 1280, 720, true, 1.0f, 0.7f, 0.01f},
      {100.0f, 1280, 720, true, 0.2f, 0.9f, 0.04f},
      {-100.0f, 1280, 720, false, 0, 0, 0},
      {-99.0f, 1280, 720, true, 1.99f, 0.502f, 0.0001f},
      {nan, 1280, 720, false, 0, 0, 0},
      // Sets of 255 pixels or less either way get none; 256 is large enough.
      {0.0f, 255, 720, false, 0, 0, 0},
      {0.0f, 720, 255, false, 0, 0, 0},
      {0.0f, 256, 256, true, 1.0f, 0.7f, 0.01f},
      {0.0f, 1, 1, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const BloomStrength s = MakeBloomStrength(c.amount, c.width, c.height);
    EXPECT_EQ(s.on, c.on) << c.amount << " " << c.width << "x" << c.height;
    // The zeros in the rows that are off only fill the table; they are not compared.
    if (!c.on) continue;
    EXPECT_NEAR(s.threshold, c.threshold, 1e-5f) << c.amount;
    EXPECT_NEAR(s.upWeight, c.upWeight, 1e-5f) << c.amount;
    // The tolerance is tighter here because the smallest expected weight is only 0.0001.
    EXPECT_NEAR(s.finalWeight, c.finalWeight, 1e-6f) << c.amount;
  }
}

class BloomTest : public test::ShaderDeviceTest {
 protected:
  // The default pass is made current first, since pass_ still points at the set that is about to
  // be destroyed.
  void TearDown() override {
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
  }

  // A set of `size` whose scene colour is black but for a bright square of `kSpot` pixels in
  // the middle; the pass is current with the given bloom amount and effects.
  void MakeScene(int size, int32_t amount, uint32_t effects) {
    set_ = std::make_unique<RenderTargetSet>(size, size, nullptr, false);
    options_.bloom = amount;
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderInteractive;
    params.targetSet = set_.get();
    params.options = &options_;
    pass_.Setup(params);
    // Written after Setup so that the case's own amount and switches are in the pass when it is
    // applied.
    pass_.options.bloom = amount;
    pass_.options.passSwitches = effects;
    RenderPass::Apply(&pass_);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
    std::vector<uint16_t> spot(kSpot * kSpot * 4, FloatToHalf(kBright));
    // The fill also put kBright into alpha, so every fourth value is set back to 1.
    for (size_t i = 3; i < spot.size(); i += 4) spot[i] = FloatToHalf(1.0f);
    // For size 256 this is 128 - 4 = 124, so the square covers 124 to 131 on both axes.
    const uint32_t at = static_cast<uint32_t>(size) / 2 - kSpot / 2;
    ASSERT_TRUE(gpu::WritePixels(set_->sceneColour.texture, at, at, kSpot, kSpot,
                                 std::as_bytes(std::span(spot))));
  }
  float Red(int x, int y) {
    const gpu::View& view = set_->sceneColour.renderTargetView;
    std::vector<std::byte> texel(gpu::ReadBytesPerTexel(gpu::Format::kR16G16B16A16Float));
    EXPECT_TRUE(
        gpu::ReadPixels(view, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, 1, texel));
    // Sixteen bytes per texel means the read gives four 32-bit floats; otherwise the first two
    // bytes are red as a half.
    if (texel.size() == 16) {
      float red;
      std::memcpy(&red, texel.data(), sizeof(red));
      return red;
    }
    uint16_t half;
    std::memcpy(&half, texel.data(), sizeof(half));
    return HalfToFloat(half);
  }

  static constexpr uint32_t kSpot = 8;
  static constexpr float kBright = 50.0f;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPassOptions options_;
  RenderPass pass_;
};

// Bright light spreads into the dark around it; far corners and the light itself keep their
// values within the small final weight.
TEST_F(BloomTest, BrightSpotGlowsIntoItsSurroundings) {
  MakeScene(256, 100, kEffectBloom);
  ASSERT_NE(GetBloomShader(), nullptr);
  GetBloomShader()->Draw();
  EXPECT_EQ(CurrentPass(), &pass_);
  EXPECT_GT(Red(128 + 8, 128), 0.01f);
  // Pixel 136 lies 5 pixels past the square's last column and 152 lies 21 past it, so the glow
  // must fall off with distance.
  EXPECT_GT(Red(128 + 8, 128), Red(128 + 24, 128));
  EXPECT_NEAR(Red(2, 2), 0.0f, 1e-3f);
  EXPECT_NEAR(Red(128, 128), kBright, kBright * 0.05f);
}

TEST_F(BloomTest, NoBloomWithoutTheEffectAtMinus100OrOnSmallSets) {
  struct Case {
    int size;
    int32_t amount;
    uint32_t effects;
  };
  // Each row breaks exactly one condition: the effect switch, the amount, then the size.
  const Case cases[] = {{256, 100, 0}, {256, -100, kEffectBloom}, {255, 100, kEffectBloom}};
  for (const Case& c : cases) {
    MakeScene(c.size, c.amount, c.effects);
    GetBloomShader()->Draw();
    // The sampled pixel lies outside the square and was cleared to black, so exact zero shows that
    // nothing was added.
    EXPECT_EQ(Red(c.size / 2 + 8, c.size / 2), 0.0f) << c.size << " " << c.amount;
  }
}

}  // namespace
}  // namespace caldrix
