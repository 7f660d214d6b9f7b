#include "render/shaders/interface/overlayshaders.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "render/lightscene.h"

namespace caldrix {
namespace {

using test::LightSceneTest;

TEST(LineUIColourTest, PackedColourToTheBlock) {
  float block[4];
  LineUIShader::ColourBlock(0x80FF0000u, block);  // blue, half alpha
  EXPECT_FLOAT_EQ(block[0], 0.0f);
  EXPECT_FLOAT_EQ(block[1], 0.0f);
  EXPECT_FLOAT_EQ(block[2], 1.0f);
  EXPECT_NEAR(block[3], 128.0f / 255.0f, 1e-6f);
  LineUIShader::ColourBlock(0xFF808080u, block);
  EXPECT_NEAR(block[0], std::pow(128.0f / 255.0f, 2.2f), 1e-6f);
}

// Consecutive lines of one colour upload it once; the lines land in the final colour.
TEST_F(LightSceneTest, InterfaceLinesUploadEachColourOnce) {
  SetCamera({0, 1400, -10}, {0, 0, 0}, test::SunOptions(12.0f));
  auto* lines = static_cast<LineUIShader*>(GetShader(kShaderLineUI));
  BeginShaderFrame();
  const float strip[2][4] = {{-1.0f, 0.0f, 0.5f, 1.0f}, {1.0f, 0.0f, 0.5f, 1.0f}};
  const TempBufferSlice slice = device().VertexTemporaries().Append(strip, sizeof(strip));
  lines->QueueLine(slice, 2, 0xFF0000FFu);
  lines->QueueLine(slice, 2, 0xFF0000FFu);
  lines->QueueLine(slice, 2, 0xFF00FF00u);
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  platform::gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
  lines->Draw();
  EXPECT_EQ(lines->colourUploads, 2);
  std::array<uint16_t, 4> texel{};
  ASSERT_TRUE(platform::gpu::ReadPixels(set_->sceneColour.renderTargetView, kSize / 2, kSize / 2, 1,
                                        1, std::as_writable_bytes(std::span(texel))));
  EXPECT_NE(texel[1], 0) << "the last, green line crosses the middle row";
  EndShaderFrame();
  EXPECT_TRUE(lines->Queue().Empty());

  // Outside interactive views the lines are not drawn.
  pass_.mask = kRenderFinal;
  BeginShaderFrame();
  lines->QueueLine(slice, 2, 0xFF0000FFu);
  lines->Draw();
  EXPECT_EQ(lines->colourUploads, 0);
  EndShaderFrame();
}

// A 16 x 16 picture of the grass map's passes, each texel red = green = blue.
class GrassPicture {
 public:
  static constexpr int kEdge = 16;
  explicit GrassPicture(uint8_t (*value)(int x, int y)) {
    EXPECT_EQ(CreateTextureWithViews(platform::gpu::Format::kR8G8B8A8Unorm, kEdge, kEdge, &texture,
                                     &target, &view, nullptr, false, 0, nullptr, 0, 0),
              platform::gpu::Status::kOk);
    std::vector<uint8_t> texels(kEdge * kEdge * 4);
    for (int y = 0; y < kEdge; ++y)
      for (int x = 0; x < kEdge; ++x)
        for (int c = 0; c < 4; ++c)
          texels[static_cast<size_t>((y * kEdge + x) * 4 + c)] = c == 3 ? 255 : value(x, y);
    EXPECT_TRUE(
        platform::gpu::WritePixels(texture, 0, 0, kEdge, kEdge, std::as_bytes(std::span(texels))));
  }
  int At(int x, int y) const {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(platform::gpu::ReadPixels(view, static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                          1, 1, std::as_writable_bytes(std::span(rgba))));
    return rgba[0];
  }
  platform::gpu::Texture texture;
  platform::gpu::View target;
  platform::gpu::View view;
};

// Grass grows where the first picture allows it and the second does not block it; an edge
// pass takes each texel's darkest neighbour, so grass stops a texel short of what blocks it,
// and the picture's border does not count as a block.
TEST_F(LightSceneTest, GrassMasksAllowBlockAndShrink) {
  RenderPass mapPass;
  RenderPass::InitDefault(mapPass, kPassPlan, GrassPicture::kEdge, GrassPicture::kEdge);
  RenderPass::Apply(&mapPass);
  const GrassPicture allowed([](int x, int) -> uint8_t { return x < 8 ? 255 : 0; });
  const GrassPicture blocked([](int x, int y) -> uint8_t { return x == 3 && y == 5 ? 255 : 0; });
  GrassPicture mask([](int, int) -> uint8_t { return 128; });
  static_cast<GrassMaskShader*>(GetShader(kShaderGrassMask))
      ->Run(mask.target, allowed.view, blocked.view);
  EXPECT_EQ(mask.At(0, 0), 255);
  EXPECT_EQ(mask.At(7, 15), 255);
  EXPECT_EQ(mask.At(8, 0), 0) << "not allowed";
  EXPECT_EQ(mask.At(3, 5), 0) << "blocked";
  EXPECT_EQ(mask.At(4, 5), 255);

  GrassPicture shrunk([](int, int) -> uint8_t { return 128; });
  static_cast<GrassMaskEdgeShader*>(GetShader(kShaderGrassMaskEdge))->Run(shrunk.target, mask.view);
  const struct {
    int x, y, value;
  } cases[] = {{3, 5, 0},    {2, 4, 0},  {4, 6, 0},   {5, 5, 255}, {3, 7, 255},
               {6, 10, 255}, {7, 10, 0}, {0, 0, 255}, {0, 15, 255}};
  for (const auto& c : cases) EXPECT_EQ(shrunk.At(c.x, c.y), c.value) << c.x << "," << c.y;
}

}  // namespace
}  // namespace caldrix
