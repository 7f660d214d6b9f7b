/*
 * Checks how interface lines turn a packed colour into shader constants and how a queue of them is
 * drawn. The second test queues three lines in the light scene's fixture, draws them into the
 * scene colour target, then reads back the upload count and the middle pixel.
 */
#include "render/overlayshaders.h"

#include <gtest/gtest.h>

#include "lightscene.h"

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
  // Only a value between the ends shows the 2.2 power, as 0 and 1 are unchanged by it: 128/255
  // becomes about 0.22. The alpha above stays linear.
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
  // Red is uploaded for the first line and still holds for the second, green is uploaded for the
  // third: 2 uploads for 3 lines.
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

}  // namespace
}  // namespace caldrix
