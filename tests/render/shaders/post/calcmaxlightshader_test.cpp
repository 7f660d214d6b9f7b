#include "render/shaders/post/calcmaxlightshader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/rendertest.h"
#include "render/textures/pictureops.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// A pass over a target set of an odd size with an 8-bit output, its scene colour filled with
// a dim grey and one brighter texel.
class CalcMaxLightTest : public test::ShaderDeviceTest {
 protected:
  static constexpr int kWidth = 37;
  static constexpr int kHeight = 23;

  void SetUp() override {
    ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, kWidth, kHeight, &output_,
                                     &outputView_, &outputRead_, nullptr, false, 0, nullptr, 0, 0),
              gpu::Status::kOk);
    set_ = std::make_unique<RenderTargetSet>(kWidth, kHeight, &outputView_, false);
    RenderPass::InitDefault(pass_, kPassPerspective, kWidth, kHeight);
    pass_.targetSet = set_.get();
    RenderPass::Apply(&pass_);
  }
  void TearDown() override {
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
  }

  // Every texel (grey, grey, grey, 0.5), the one at `x`, `y` (red, green, blue) instead.
  void Fill(float grey, int x, int y, std::array<float, 3> bright) {
    std::vector<uint16_t> texels;
    for (int row = 0; row < kHeight; ++row) {
      for (int column = 0; column < kWidth; ++column) {
        const bool lit = column == x && row == y;
        for (int c = 0; c < 3; ++c) texels.push_back(FloatToHalf(lit ? bright[c] : grey));
        texels.push_back(FloatToHalf(0.5f));
      }
    }
    ASSERT_TRUE(gpu::WritePixels(set_->sceneColour.texture, 0, 0, kWidth, kHeight,
                                 std::as_bytes(std::span(texels))));
  }
  std::array<int, 4> Output(int x, int y) {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(gpu::ReadPixels(outputRead_, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1,
                                1, std::as_writable_bytes(std::span(rgba))));
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  gpu::Texture output_;
  gpu::View outputView_;
  gpu::View outputRead_;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPass pass_;
};

// The brightest channel becomes full wherever it lies (the last row and column sit in blocks
// the search clips), every other channel in proportion, and the picture opaque.
TEST_F(CalcMaxLightTest, TheBrightestChannelBecomesWhiteWhereverItLies) {
  ASSERT_NE(GetCalcMaxLightShader(), nullptr);
  struct Case {
    int x;
    int y;
    std::array<float, 3> bright;
    int brightChannel;  // the channel that becomes 255
  };
  for (const Case& c : {Case{0, 0, {0.4f, 0.1f, 0.0f}, 0}, Case{36, 22, {0.0f, 0.4f, 0.2f}, 1},
                        Case{17, 22, {0.1f, 0.0f, 0.4f}, 2}, Case{36, 5, {0.4f, 0.4f, 0.4f}, 0}}) {
    Fill(0.1f, c.x, c.y, c.bright);
    ASSERT_TRUE(GetCalcMaxLightShader()->Run());
    EXPECT_EQ(CurrentPass(), &pass_);
    const std::array<int, 4> lit = Output(c.x, c.y);
    EXPECT_NEAR(lit[static_cast<size_t>(c.brightChannel)], 255, 1) << c.x << "," << c.y;
    EXPECT_EQ(lit[3], 255);
    // The grey is a quarter of the brightest channel everywhere else.
    const std::array<int, 4> grey = Output(c.x == 0 ? 20 : 0, 10);
    for (size_t channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(grey[channel], 64, 2) << c.x << "," << c.y;
    EXPECT_EQ(grey[3], 255);
  }
}

// A black picture stays black (nothing to divide by) and becomes opaque.
TEST_F(CalcMaxLightTest, ABlackPictureStaysBlack) {
  ASSERT_NE(GetCalcMaxLightShader(), nullptr);
  Fill(0.0f, 0, 0, {0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(GetCalcMaxLightShader()->Run());
  EXPECT_EQ(Output(5, 5), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(Output(36, 22), (std::array<int, 4>{0, 0, 0, 255}));
}

}  // namespace
}  // namespace caldrix
