#include "render/shaders/post/resolve360.h"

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

using Rgba = std::array<int, 4>;

class Resolve360Test : public test::ShaderDeviceTest {
 protected:
  void TearDown() override { RenderPass::Apply(&device().DefaultPass()); }
};

constexpr uint32_t kFace = 8;
// One colour per face in the cube's face order (+X, -X, +Y, -Y, +Z, -Z); the +Z face marks
// its right half with red 64 and its top half with green 64.
constexpr Rgba kFaceColours[6] = {{255, 0, 0, 255},   {0, 255, 255, 255}, {0, 255, 0, 255},
                                  {255, 0, 255, 255}, {0, 0, 255, 255},   {255, 255, 0, 255}};

// The picture looks along +Z at its centre, +X a quarter to the right, -X a quarter to the
// left, -Z at both side edges, up along the top and down along the bottom; inside a face, up
// is up and right is right.
TEST_F(Resolve360Test, CubeUnfoldsAroundTheViewer) {
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kR8G8B8A8Unorm;
  desc.width = kFace;
  desc.height = kFace;
  desc.bindings = gpu::kBindShaderResource;
  desc.arraySize = 6;
  desc.cube = true;
  gpu::Texture cube = gpu::CreateTexture(desc);
  ASSERT_TRUE(cube);
  for (uint32_t face = 0; face < 6; ++face) {
    std::vector<std::byte> texels;
    for (uint32_t y = 0; y < kFace; ++y)
      for (uint32_t x = 0; x < kFace; ++x) {
        Rgba c = kFaceColours[face];
        if (face == 4) c = {x >= kFace / 2 ? 64 : 0, y < kFace / 2 ? 64 : 0, 255, 255};
        for (int v : c) texels.push_back(static_cast<std::byte>(v));
      }
    ASSERT_TRUE(gpu::WriteLevel(cube, 0, face, texels));
  }
  gpu::View cubeView = gpu::View::Create(cube, gpu::ViewKind::kShaderResource, desc.format);
  ASSERT_TRUE(cubeView);

  constexpr int kWidth = 64, kHeight = 32;
  gpu::Texture picture;
  gpu::View pictureTarget;
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, kWidth, kHeight, &picture,
                                   &pictureTarget, nullptr, nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kOk);
  RenderPass* before = CurrentPass();
  GetResolve360Shader()->Resolve(pictureTarget, kWidth, kHeight, cubeView);
  EXPECT_EQ(CurrentPass(), before);

  struct Case {
    const char* what;
    uint32_t x, y;
    Rgba expected;
  };
  const Case cases[] = {
      {"ahead, up and right", 36, 10, {64, 64, 255, 255}},
      {"ahead, down and left", 27, 21, {0, 0, 255, 255}},
      {"right", 48, 16, kFaceColours[0]},
      {"left", 16, 16, kFaceColours[1]},
      {"up", 20, 0, kFaceColours[2]},
      {"down", 40, 31, kFaceColours[3]},
      {"behind, left edge", 0, 16, kFaceColours[5]},
      {"behind, right edge", 63, 16, kFaceColours[5]},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 4> rgba{};
    ASSERT_TRUE(
        gpu::ReadPixels(pictureTarget, c.x, c.y, 1, 1, std::as_writable_bytes(std::span(rgba))));
    EXPECT_EQ((Rgba{rgba[0], rgba[1], rgba[2], rgba[3]}), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace caldrix
