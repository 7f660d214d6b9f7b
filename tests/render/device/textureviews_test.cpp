/*
 * Checks CreateTextureWithViews, which makes a texture and those views whose output pointers are
 * not null. The tests clear through one view and read through another, or through the same
 * storage, to show that the views share it. They also cover zero filling, CPU access and refused
 * requests, where the state of the outputs after a failure matters as much as the status.
 */
#include "render/device/textureviews.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "render/rendertest.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;
using TextureViewsTest = test::DeviceTest;

// Relies on ReadPixels giving depth as one 32-bit float for each storage format tested here. The
// bytes are copied with memcpy because reading them through a float pointer would break the
// aliasing rules.
float ReadDepth(const gpu::View& view, uint32_t x, uint32_t y) {
  std::array<std::byte, 4> bytes{};
  EXPECT_TRUE(gpu::ReadPixels(view, x, y, 1, 1, bytes));
  float value = 0.0f;
  std::memcpy(&value, bytes.data(), 4);
  return value;
}

// Typeless depth storage gets a readable view and a depth view on one texture: depth written
// through one is read through the other.
TEST_F(TextureViewsTest, TypelessDepthFormatsGetTypedViewsOfOneStorage) {
  struct Case {
    gpu::Format format;
    gpu::Format shaderFormat;
    gpu::Format depthFormat;
    // Allows for the rounding of the stored depth. 0.25 is exact as a float, but in 16 bits it
    // becomes 16384 / 65535, about 0.2500038.
    float tolerance;
  };
  for (const Case& c :
       {Case{gpu::Format::kR32Typeless, gpu::Format::kR32Float, gpu::Format::kD32Float, 0.0f},
        Case{gpu::Format::kR24G8Typeless, gpu::Format::kR24UnormX8Typeless,
             gpu::Format::kD24UnormS8Uint, 1e-6f},
        Case{gpu::Format::kR16Typeless, gpu::Format::kR16Unorm, gpu::Format::kD16Unorm, 1e-4f}}) {
    SCOPED_TRACE(static_cast<int>(c.format));
    gpu::Texture texture;
    gpu::View shaderView;
    gpu::View depthView;
    ASSERT_EQ(CreateTextureWithViews(c.format, 8, 4, &texture, nullptr, &shaderView, &depthView,
                                     false, 0, nullptr, 0, 0),
              gpu::Status::kOk);
    EXPECT_EQ(shaderView.GetFormat(), c.shaderFormat);
    EXPECT_EQ(depthView.GetFormat(), c.depthFormat);
    // The bindings follow from the views asked for: no render target view was requested, so that
    // flag must be absent.
    EXPECT_EQ(texture.Desc().bindings, gpu::kBindShaderResource | gpu::kBindDepthStencil);
    gpu::ClearDepthStencil(depthView, 0.25f, 0);
    // Reads the last texel of the 8 x 4 texture, so a clear that covers only part of it would
    // show.
    EXPECT_NEAR(ReadDepth(shaderView, 7, 3), 0.25f, c.tolerance);
  }
}

TEST_F(TextureViewsTest, ViewsAloneKeepTheStorageAlive) {
  gpu::View target;
  gpu::View shaderView;
  // The texture output is null, so the caller gets no handle except the two views.
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, 4, 4, nullptr, &target, &shaderView,
                                   nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kOk);
  const float green[4] = {0, 1, 0, 1};
  gpu::ClearRenderTarget(target, green);
  // Drops the view that was drawn through, leaving the shader view as the last holder of the
  // storage.
  target.Reset();
  std::array<std::byte, 4> pixel{};
  ASSERT_TRUE(gpu::ReadPixels(shaderView, 2, 2, 1, 1, pixel));
  EXPECT_EQ(std::to_integer<int>(pixel[1]), 255);
}

TEST_F(TextureViewsTest, CpuAccessMakesAnUnboundStagingTexture) {
  gpu::Texture texture;
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, 16, 16, &texture, nullptr, nullptr,
                                   nullptr, false, 0, nullptr, kCpuAccessRead, 0),
            gpu::Status::kOk);
  EXPECT_TRUE(texture);
  // A staging texture is for copying to the CPU and has no pipeline bindings, which is why no
  // views are requested with it.
  EXPECT_EQ(texture.Desc().bindings, 0u);
}

TEST_F(TextureViewsTest, ZeroFillClearsColourAndDepth) {
  gpu::Texture texture;
  gpu::View shaderView;
  // Asks for zero filling and passes 8, the bytes in one texel of four 16-bit floats; the depth
  // case below passes 4.
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR16G16B16A16Float, 4, 4, &texture, nullptr,
                                   &shaderView, nullptr, true, 8, nullptr, 0, 0),
            gpu::Status::kOk);
  std::array<std::byte, 8> pixel;
  // Starts from a non-zero pattern, so a read that wrote nothing could not pass for a zeroed
  // texture.
  pixel.fill(std::byte{0x55});
  ASSERT_TRUE(gpu::ReadPixels(shaderView, 3, 3, 1, 1, pixel));
  for (std::byte b : pixel) EXPECT_EQ(std::to_integer<int>(b), 0);

  gpu::View depthShaderView;
  gpu::View depthView;
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR32Typeless, 4, 4, nullptr, nullptr,
                                   &depthShaderView, &depthView, true, 4, nullptr, 0, 0),
            gpu::Status::kOk);
  // Zero filling sets depth to 0.0, not to the usual far value of 1.0.
  EXPECT_EQ(ReadDepth(depthShaderView, 0, 0), 0.0f);
}

TEST_F(TextureViewsTest, BadRequestsFailWithoutViews) {
  gpu::Texture texture;
  gpu::View shaderView;
  EXPECT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, 0, 4, &texture, nullptr,
                                   &shaderView, nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kInvalidValue);
  EXPECT_EQ(CreateTextureWithViews(gpu::Format::kUnknown, 4, 4, &texture, nullptr, &shaderView,
                                   nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kInvalidValue);
  // A width of 1 << 20, or 1048576 texels, is too large and is reported as an invalid value, like
  // the zero width and the unknown format.
  EXPECT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, 1u << 20, 4, &texture, nullptr,
                                   &shaderView, nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kInvalidValue);
  // Checked after all three refusals: none of them may have left anything in the outputs.
  EXPECT_FALSE(texture);
  EXPECT_FALSE(shaderView);

  // Depth cannot be drawn into as colour: the depth part of R24G8 is no render target.
  gpu::View target;
  // Only a status other than kOk is required. A failure here does not mean that every output is
  // empty, so callers cannot infer one from the other.
  EXPECT_NE(CreateTextureWithViews(gpu::Format::kR24G8Typeless, 4, 4, &texture, &target,
                                   &shaderView, nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kOk);
  EXPECT_TRUE(shaderView);  // made before the failing view, and kept
  EXPECT_FALSE(target);
}

}  // namespace
}  // namespace caldrix
