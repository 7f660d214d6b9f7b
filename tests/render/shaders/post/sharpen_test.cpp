/*
 * Sharpens a texture holding a vertical step in red, 64 on the left and 192 on the right, and
 * reads single pixels back to see what changed. The test applies its own pass, writes the step,
 * then hands Sharpen the picture and a scratch texture of the same size. The result is read from
 * the picture, not from the scratch.
 */
#include "render/shaders/post/sharpen.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "render/device/renderpass.h"
#include "render/device/textureviews.h"
#include "render/rendertest.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

class SharpenTest : public test::ShaderDeviceTest {
 protected:
  // A test's pass is a local of its loop, so the device must not keep it as the current one.
  void TearDown() override { RenderPass::Apply(&device().DefaultPass()); }

  struct Target {
    gpu::Texture texture;
    gpu::View renderTarget;
    gpu::View shaderResource;
  };
  static void Make(Target& target, uint32_t size) {
    ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, size, size, &target.texture,
                                     &target.renderTarget, &target.shaderResource, nullptr, false,
                                     0, nullptr, 0, 0),
              gpu::Status::kOk);
  }
  static int Red(const gpu::View& view, uint32_t x, uint32_t y) {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(gpu::ReadPixels(view, x, y, 1, 1, std::as_writable_bytes(std::span(rgba))));
    return rgba[0];
  }
};

// A step edge gains contrast on both sides; flat areas, borders included, keep their values.
TEST_F(SharpenTest, StepEdgeGainsContrastFlatAreasStay) {
  // At size 1 there is no step: size / 2 is 0, no x lies below it, and the lone pixel is 192.
  for (uint32_t size : {16u, 1u}) {
    RenderPass pass;
    RenderPass::InitDefault(pass, kPassPerspective, static_cast<int>(size), static_cast<int>(size));
    RenderPass::Apply(&pass);
    Target picture;
    Target scratch;
    Make(picture, size);
    Make(scratch, size);
    std::vector<std::byte> texels;
    for (uint32_t y = 0; y < size; ++y)
      for (uint32_t x = 0; x < size; ++x)
        for (uint8_t c : {uint8_t(x < size / 2 ? 64 : 192), uint8_t(0), uint8_t(0), uint8_t(255)})
          texels.push_back(std::byte{c});
    ASSERT_TRUE(gpu::WritePixels(picture.texture, 0, 0, size, size, texels));
    GetSharpenShader()->Sharpen(picture.renderTarget, picture.shaderResource, scratch.renderTarget,
                                scratch.shaderResource);
    EXPECT_EQ(CurrentPass(), &pass);
    if (size == 1) {
      EXPECT_NEAR(Red(picture.renderTarget, 0, 0), 192, 1);
      continue;
    }
    EXPECT_LT(Red(picture.renderTarget, 7, 4), 64 - 4);
    EXPECT_GT(Red(picture.renderTarget, 8, 4), 192 + 4);
    // Columns 2 and 13 lie five away from the edge columns 7 and 8. The corners would shift if
    // samples past the border counted as black.
    EXPECT_NEAR(Red(picture.renderTarget, 2, 4), 64, 1);
    EXPECT_NEAR(Red(picture.renderTarget, 0, 0), 64, 1);
    EXPECT_NEAR(Red(picture.renderTarget, 13, 4), 192, 1);
    EXPECT_NEAR(Red(picture.renderTarget, 15, 15), 192, 1);
  }
}

}  // namespace
}  // namespace caldrix
