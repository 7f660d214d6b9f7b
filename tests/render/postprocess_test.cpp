/*
 * Draws a small texture into another of the same size with the copy shader, then reads the target
 * back and compares it with what was written to the source.
 */
#include "render/postprocess.h"

#include <gtest/gtest.h>

#include <array>
#include <span>

#include "render/renderpass.h"
#include "render/shadertable.h"
#include "render/textureviews.h"
#include "rendertest.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

class CopyShaderTest : public test::DeviceTest {
 protected:
  static void SetUpTestSuite() {
    DeviceTest::SetUpTestSuite();
    // The shaders live strictly inside the base suite's set-up and tear-down: created after the
    // one, released before the other.
    CreateShaders();
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    DeviceTest::TearDownTestSuite();
  }
};

// A copy keeps the picture the right way up: the top row stays the top row.
TEST_F(CopyShaderTest, CopyKeepsTheTopRowOnTop) {
  constexpr uint32_t kSize = 4;
  gpu::Texture source;
  gpu::View sourceView;
  gpu::Texture target;
  gpu::View targetView;
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, kSize, kSize, &source, nullptr,
                                   &sourceView, nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kOk);
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, kSize, kSize, &target, &targetView,
                                   nullptr, nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kOk);
  std::array<uint32_t, kSize * kSize> texels{};
  // Red holds the row times 60 and green the column, so no two texels are equal: x 2, y 3 gives
  // 0xFF0002B4. A vertical flip would put red 180 instead of 0 in the top row.
  for (uint32_t y = 0; y < kSize; ++y)
    for (uint32_t x = 0; x < kSize; ++x) texels[y * kSize + x] = 0xFF000000u | (y * 60) | (x << 8);
  ASSERT_TRUE(gpu::WritePixels(source, 0, 0, kSize, kSize, std::as_bytes(std::span(texels))));
  RenderPass pass;
  RenderPass::InitDefault(pass, kPassPerspective, kSize, kSize);
  RenderPass::Apply(&pass);
  GetCopyShader()->Copy(targetView, sourceView, kSize, kSize);
  std::array<uint32_t, kSize * kSize> copied{};
  ASSERT_TRUE(
      gpu::ReadPixels(targetView, 0, 0, kSize, kSize, std::as_writable_bytes(std::span(copied))));
  // Size and format match, so the comparison needs no tolerance.
  EXPECT_EQ(copied, texels);
  // The pass applied above is a local, so the default pass replaces it before it goes out of
  // scope.
  RenderPass::Apply(&device().DefaultPass());
}

}  // namespace
}  // namespace caldrix
