/*
 * Draws masks into small textures and compares pixels read back, covering three uses: summing
 * masks, dissolving by a threshold, and blending a picture in through a mask. The fixture keeps
 * one pass applied for the whole test; each test fills its textures through Make, draws, and reads
 * the target with At. DrawMasks runs on the TransMaskShader but takes the program to draw with as
 * its first argument, so the same call sums masks or dissolves.
 */
#include "render/shaders/post/transmask.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "render/device/renderpass.h"
#include "render/device/textureviews.h"
#include "render/rendertest.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

using MaskRgba = std::array<int, 4>;

// A 16 x 16 pass with 8-bit RGBA textures (not sRGB, so values compare exactly).
class TransMaskTest : public test::ShaderDeviceTest {
 protected:
  static constexpr uint32_t kSize = 16;
  struct Picture {
    gpu::Texture texture;
    gpu::View renderTarget;
    gpu::View shaderResource;
  };
  void SetUp() override {
    RenderPass::InitDefault(pass_, kPassPerspective, kSize, kSize);
    RenderPass::Apply(&pass_);
  }
  // pass_ goes away with the fixture, so the default pass takes its place first.
  void TearDown() override { RenderPass::Apply(&device().DefaultPass()); }

  // Fills the texture row by row, calling colour with x running fastest. Channel values must lie
  // in 0 to 255, because the cast to std::byte keeps only the low eight bits.
  static void Make(Picture& picture, const std::function<MaskRgba(uint32_t, uint32_t)>& colour) {
    ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, kSize, kSize, &picture.texture,
                                     &picture.renderTarget, &picture.shaderResource, nullptr, false,
                                     0, nullptr, 0, 0),
              gpu::Status::kOk);
    std::vector<std::byte> texels;
    for (uint32_t y = 0; y < kSize; ++y)
      for (uint32_t x = 0; x < kSize; ++x)
        for (int c : colour(x, y)) texels.push_back(static_cast<std::byte>(c));
    ASSERT_TRUE(gpu::WritePixels(picture.texture, 0, 0, kSize, kSize, texels));
  }
  static MaskRgba At(const Picture& picture, uint32_t x, uint32_t y) {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(
        gpu::ReadPixels(picture.renderTarget, x, y, 1, 1, std::as_writable_bytes(std::span(rgba))));
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  // The same value in all four channels, so a mask made with it reads alike whichever channel is
  // sampled.
  static MaskRgba Uniform(int value) { return {value, value, value, value}; }

  RenderPass pass_;
};

// Masks add up, each scaled by the value and placed by its matrix; alpha is written as 0.
TEST_F(TransMaskTest, MasksAddUpWhereTheyArePlaced) {
  Picture target, grey;
  Make(target, [](uint32_t, uint32_t) { return MaskRgba{0, 0, 0, 255}; });
  Make(grey, [](uint32_t, uint32_t) { return MaskRgba{128, 128, 128, 255}; });
  // Scaling takes x from -1..1 to -0.5..0.5, and the shift then moves it to -1..0, which is
  // columns 0 to 7 of 16.
  Matrix leftHalf;
  leftHalf.ScaleXYZ(0.5f, 1.0f, 1.0f);
  leftHalf.TranslateXYZ(-0.5f, 0.0f, 0.0f);
  const TransMaskRecord masks[] = {{Matrix(), &grey.shaderResource},
                                   {leftHalf, &grey.shaderResource}};
  TransMaskShader* shader = GetTransMaskShader();
  // Each mask adds 128 * 0.5 = 64. Both cover the left half, giving 128; only the unscaled one
  // reaches the right half, giving 64. Columns 7 and 8 pin down where the second mask ends.
  shader->DrawMasks(*shader, target.renderTarget, masks, 0.5f);
  for (uint32_t y : {0u, 7u, 15u}) {
    EXPECT_EQ(At(target, 3, y), (MaskRgba{128, 128, 128, 0})) << y;
    EXPECT_EQ(At(target, 7, y), (MaskRgba{128, 128, 128, 0})) << y;
    EXPECT_EQ(At(target, 8, y), (MaskRgba{64, 64, 64, 0})) << y;
    EXPECT_EQ(At(target, 15, y), (MaskRgba{64, 64, 64, 0})) << y;
  }
}

// An empty list draws nothing, with either program.
TEST_F(TransMaskTest, EmptyListDrawsNothing) {
  Picture target;
  // Four different values, so that a clear or a write to any single channel would show.
  Make(target, [](uint32_t, uint32_t) { return MaskRgba{10, 20, 30, 40}; });
  TransMaskShader* shader = GetTransMaskShader();
  shader->DrawMasks(*shader, target.renderTarget, {}, 1.0f);
  shader->DrawMasks(*GetTransMaskDissolveShader(), target.renderTarget, {}, 1.0f);
  EXPECT_EQ(At(target, 8, 8), (MaskRgba{10, 20, 30, 40}));
}

// The dissolve shows the new picture where the mask lies below the value: nothing at 0, all
// at 1, the lower half of a left-to-right ramp at 0.5; opaque, whatever was there before.
TEST_F(TransMaskTest, DissolveShowsWhereTheMaskIsBelowTheValue) {
  Picture ramp;
  Make(ramp, [](uint32_t x, uint32_t) {
    // Each column adds 255 / 15 = 17, so column 2 holds 34 and column 13 holds 221, one on each
    // side of the 0.5 threshold.
    const int level = static_cast<int>(x * 255 / (kSize - 1));
    return MaskRgba{level, level, level, 255};
  });
  const TransMaskRecord masks[] = {{Matrix(), &ramp.shaderResource}};
  struct Case {
    float value;
    int left, right;  // at columns 2 and 13
  };
  for (const Case& c : {Case{0.0f, 0, 0}, Case{1.0f, 255, 255}, Case{0.5f, 255, 0}}) {
    Picture target;
    // The grey start must vanish entirely: where the mask is not below the value the result is
    // opaque black, not the old 90.
    Make(target, [](uint32_t, uint32_t) { return MaskRgba{90, 90, 90, 90}; });
    GetTransMaskShader()->DrawMasks(*GetTransMaskDissolveShader(), target.renderTarget, masks,
                                    c.value);
    EXPECT_EQ(At(target, 2, 5), (MaskRgba{c.left, c.left, c.left, 255})) << c.value;
    EXPECT_EQ(At(target, 13, 5), (MaskRgba{c.right, c.right, c.right, 255})) << c.value;
  }
}

// The blend shows the picture by the mask's share over what the target holds.
TEST_F(TransMaskTest, BlendShowsThePictureByTheMask) {
  Picture target, picture, mask;
  Make(target, [](uint32_t, uint32_t) { return MaskRgba{0, 0, 200, 255}; });
  Make(picture, [](uint32_t, uint32_t) { return MaskRgba{200, 0, 0, 255}; });
  // Three bands: columns 0 to 4 show the picture fully, 5 to 9 by about half, and 10 to 15 not at
  // all.
  Make(mask, [](uint32_t x, uint32_t) { return Uniform(x < 5 ? 255 : x < 10 ? 128 : 0); });
  GetBlendMaskShader()->Blend(target.renderTarget, picture.shaderResource, mask.shaderResource);
  const MaskRgba shown = At(target, 2, 8), half = At(target, 7, 8), kept = At(target, 13, 8);
  EXPECT_EQ(shown[0], 200);
  EXPECT_EQ(shown[2], 0);
  // A mask of 128 is a share of 128 / 255, about 0.502, so red comes to about 100.4 and blue to
  // about 99.6; the tolerance of 1 allows for rounding.
  EXPECT_NEAR(half[0], 100, 1);
  EXPECT_NEAR(half[2], 100, 1);
  EXPECT_EQ(kept[0], 0);
  EXPECT_EQ(kept[2], 200);
}

}  // namespace
}  // namespace caldrix
