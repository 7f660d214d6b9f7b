/*
 * Checks on a real device that a selected silhouette gets a coloured outline, and that two mask
 * shaders grow and shrink a shape by the right number of pixels. These tests paint a red square
 * into a glow target, run a shader on it and read single pixels back. The fixture makes its own
 * pass current first, and the shaders must leave that pass current when they finish. The colour
 * conversion is tested alone, without a device.
 */
#include "render/selglow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "render/pictureops.h"
#include "render/renderpass.h"
#include "render/rendertarget.h"
#include "render/shadertable.h"
#include "rendertest.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// The low byte is red and the high byte alpha: 0xFF10A5FF holds red 255, green 0xA5 = 165 and blue
// 0x10 = 16. The colour channels are scaled to 0..1 and raised to 2.2.
TEST(SelGlowEdgeParmsTest, PackedColoursBecomeLinear) {
  const SelGlowEdgeParms parms = MakeSelGlowEdgeParms(0xFF10A5FFu, 0x80F5DA9Au);
  EXPECT_FLOAT_EQ(parms.litColour[0], 1.0f);
  EXPECT_NEAR(parms.litColour[1], std::pow(165.0f / 255.0f, 2.2f), 1e-6f);
  EXPECT_NEAR(parms.litColour[2], std::pow(16.0f / 255.0f, 2.2f), 1e-6f);
  EXPECT_FLOAT_EQ(parms.litColour[3], 1.0f);
  EXPECT_NEAR(parms.colour[0], std::pow(154.0f / 255.0f, 2.2f), 1e-6f);
  EXPECT_NEAR(parms.colour[2], std::pow(245.0f / 255.0f, 2.2f), 1e-6f);
  EXPECT_NEAR(parms.colour[3], 128.0f / 255.0f, 1e-6f);  // alpha is not curved
}

class SelGlowTest : public test::DeviceTest {
 protected:
  static void SetUpTestSuite() {
    DeviceTest::SetUpTestSuite();
    // Shaders are made once the device exists and released before it is deleted.
    CreateShaders();
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    DeviceTest::TearDownTestSuite();
  }
  void SetUp() override {
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    RenderPassParams params;
    params.targetSet = set_.get();
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
  }
  void TearDown() override {
    // The current pass is pass_, which was set up with this target set. The default pass has to
    // take over before the set is freed and pass_ goes away with the fixture.
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
  }
  // A square of red (the selected marker) from `from` to `to` (exclusive) in `target`.
  static void PaintSquare(const RenderTarget& target, int from, int to) {
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Clears the whole target, so nothing of an earlier mask remains around the new square.
    gpu::ClearRenderTarget(target.renderTargetView, clear);
    const uint32_t side = static_cast<uint32_t>(to - from);
    // Four half floats per texel, of which only the first, red, is set to 1.
    std::vector<uint16_t> texels(side * side * 4, 0);
    for (size_t i = 0; i < texels.size(); i += 4) texels[i] = FloatToHalf(1.0f);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(gpu::WritePixels(target.texture, static_cast<uint32_t>(from),
                                 static_cast<uint32_t>(from), side, side,
                                 std::as_bytes(std::span(texels))));
  }
  // The red channel of a glow target (16-bit float) in steps of 1/255.
  static int Red8(const RenderTarget& target, int x, int y) {
    uint16_t rgba[4] = {};
    EXPECT_TRUE(gpu::ReadPixels(target.renderTargetView, static_cast<uint32_t>(x),
                                static_cast<uint32_t>(y), 1, 1,
                                std::as_writable_bytes(std::span(rgba))));
    return static_cast<int>(std::lround(HalfToFloat(rgba[0]) * 255.0f));
  }
  std::array<float, 3> SceneColour(int x, int y) {
    // A texel may be read back as four full floats (16 bytes) or as half floats, so its size is
    // asked for here and picks the decoding below.
    std::vector<std::byte> texel(gpu::ReadBytesPerTexel(gpu::Format::kR16G16B16A16Float));
    EXPECT_TRUE(gpu::ReadPixels(set_->sceneColour.renderTargetView, static_cast<uint32_t>(x),
                                static_cast<uint32_t>(y), 1, 1, texel));
    std::array<float, 3> rgb{};
    for (size_t c = 0; c < 3; ++c) {
      if (texel.size() == 16) {
        std::memcpy(&rgb[c], texel.data() + 4 * c, 4);
      } else {
        uint16_t half;
        std::memcpy(&half, texel.data() + 2 * c, 2);
        rgb[c] = HalfToFloat(half);
      }
    }
    return rgb;
  }

  static constexpr int kSize = 32;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPass pass_;
};

// A selected silhouette gets an outline of the selected colour around it and nothing inside or
// far away.
TEST_F(SelGlowTest, OutlineAroundTheSilhouetteOnly) {
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
  PaintSquare(set_->glow[0], 10, 20);
  ASSERT_NE(GetSelGlowShader(), nullptr);
  GetSelGlowShader()->Composite(*set_);
  EXPECT_EQ(CurrentPass(), &pass_);
  const SelGlowEdgeParms parms = MakeSelGlowEdgeParms(0xFF10A5FFu, 0xFFF5DA9Au);
  // The square covers pixels 10 to 19, so these points lie two or three pixels beyond its edges:
  // 21 is two past 19, 22 is three.
  for (auto [x, y] : {std::pair{21, 15}, std::pair{8, 15}, std::pair{15, 22}, std::pair{15, 8}}) {
    const auto rgb = SceneColour(x, y);
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(rgb[c], parms.colour[c], 0.01f) << x << "," << y;
  }
  // The first three points lie inside the square, two of them at its corners, so the outline must
  // not eat into the silhouette. The last two are well away from it.
  for (auto [x, y] : {std::pair{15, 15}, std::pair{10, 10}, std::pair{19, 19}, std::pair{2, 2},
                      std::pair{29, 15}}) {
    const auto rgb = SceneColour(x, y);
    for (size_t c = 0; c < 3; ++c) EXPECT_EQ(rgb[c], 0.0f) << x << "," << y;
  }
}

// Expanding twice grows a mask by two pixels each way; contracting shrinks it by one.
TEST_F(SelGlowTest, ExpandAndContractMasks) {
  ASSERT_NE(GetExpandShader(), nullptr);
  // A single pixel at 15. Two steps of one pixel reach 13 to 17, corners included, and leave 12
  // and 18 clear.
  PaintSquare(set_->glow[0], 15, 16);
  GetExpandShader()->Run(set_->glow[0].renderTargetView, set_->glow[0].renderTargetView,
                         set_->glow[0].shaderResourceView, set_->glow[1].renderTargetView,
                         set_->glow[1].shaderResourceView, kSize, kSize);
  EXPECT_EQ(Red8(set_->glow[0], 13, 13), 255);
  EXPECT_EQ(Red8(set_->glow[0], 17, 17), 255);
  EXPECT_EQ(Red8(set_->glow[0], 12, 15), 0);
  EXPECT_EQ(Red8(set_->glow[0], 18, 15), 0);

  // Painting also wipes the grown mask. The square covers 10 to 14, so losing one pixel on each
  // side leaves 11 to 13.
  PaintSquare(set_->glow[0], 10, 15);
  GetContractShader()->Run(set_->glow[0].renderTargetView, set_->glow[0].shaderResourceView,
                           set_->glow[1].renderTargetView, set_->glow[1].shaderResourceView, kSize,
                           kSize);
  EXPECT_EQ(Red8(set_->glow[0], 11, 11), 255);
  EXPECT_EQ(Red8(set_->glow[0], 13, 13), 255);
  EXPECT_EQ(Red8(set_->glow[0], 10, 12), 0);
  EXPECT_EQ(Red8(set_->glow[0], 14, 12), 0);
  EXPECT_EQ(CurrentPass(), &pass_);
}

}  // namespace
}  // namespace caldrix
