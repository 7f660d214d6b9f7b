#include "render/shaders/plan/planshadows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "render/device/geom.h"
#include "render/viewtest.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// A level square of half size `half` at height `y`, drawn from both sides.
std::unique_ptr<MeshRenderGeom> Square(float half, float y) {
  GpuMeshVertex vertices[4];
  const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  for (int i = 0; i < 4; ++i) {
    vertices[i].x = corners[i][0];
    vertices[i].y = y;
    vertices[i].z = corners[i][1];
    vertices[i].ny = 1;
  }
  const uint32_t indices[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
  return std::make_unique<MeshRenderGeom>(vertices, 4, indices, 12, nullptr, nullptr, nullptr,
                                          false);
}

TextureRef Grey(uint8_t level) {
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kR8G8B8A8Unorm;
  desc.width = 1;
  desc.height = 1;
  desc.bindings = gpu::kBindShaderResource;
  auto texture = std::make_shared<gpu::Texture>(gpu::CreateTexture(desc));
  const uint8_t texel[4] = {level, level, level, 255};
  gpu::WritePixels(*texture, 0, 0, 1, 1,
                   std::span<const std::byte>(reinterpret_cast<const std::byte*>(texel), 4));
  return std::make_shared<const gpu::View>(
      gpu::View::Create(*texture, gpu::ViewKind::kShaderResource, desc.format));
}

class PlanShadowsTest : public test::ShaderViewTest {};

// A square 50 above the ground casts its shadow straight down: the ground under it is darkened
// in the plan-shadow picture, the ground around it stays white.
TEST_F(PlanShadowsTest, CastersDarkenTheGroundBelowThem) {
  auto ground = Square(90, 0);
  auto caster = Square(20, 50);
  RenderTargetSet map(kSize, kSize, nullptr, false);
  MeshPSDepthParms depth{};
  StoreTransposed(depth.worldToLight, pass_.viewProjection);
  MeshPSBlendParms blend{};
  StoreTransposed(blend.worldToPlan, pass_.viewProjection);
  StoreTransposed(blend.worldToLight, pass_.viewProjection);
  blend.shadow[0] = 0.5f;
  blend.shadow[1] = 0.001f;

  auto& depths = Entry<MeshPSDepthShader>(kShaderMeshPSDepth);
  gpu::ClearDepthStencil(map.depthView, 1.0f, 0);
  ASSERT_EQ(gpu::SetRenderTargets({}, &map.depthView), gpu::Status::kOk);
  depths.AddItem(caster.get(), kCullNone, depth, nullptr);
  depths.Draw();

  auto& blends = Entry<MeshPSBlendShader>(kShaderMeshPSBlend);
  const float white[4] = {1, 1, 1, 1};
  gpu::ClearRenderTarget(set_->colour.renderTargetView, white);
  gpu::ClearDepthStencil(set_->depthView, 1.0f, 0);
  const gpu::View* targets[] = {&set_->colour.renderTargetView};
  ASSERT_EQ(gpu::SetRenderTargets(targets, &set_->depthView), gpu::Status::kOk);
  blends.AddItem(ground.get(), blend, nullptr);
  blends.Draw();  // no depth map yet: nothing drawn
  blends.depthMap = &map.depthShaderView;
  blends.Draw();
  blends.depthMap = nullptr;

  auto read = [&](int x, int y) {
    std::vector<std::byte> texel(4);
    EXPECT_TRUE(gpu::ReadPixels(set_->colour.renderTargetView, x, y, 1, 1, texel));
    return static_cast<int>(static_cast<uint8_t>(texel[0]));
  };
  // Half the light, sRGB-encoded.
  EXPECT_NEAR(read(kSize / 2, kSize / 2), 188, 2);
  EXPECT_EQ(read(kSize / 2 + 40, kSize / 2), 255);
}

// The picture multiplies over the plan; of two queued pictures only the first is used.
TEST_F(PlanShadowsTest, ThePictureMultipliesOverThePlan) {
  auto& shadows = *GetPlanShadowsShader();
  const float full[4] = {1, 0, 0, 0};
  const float half[4] = {0.5f, 0, 0, 0};
  Matrix toPicture;
  toPicture.ScaleXYZ(0.5f, -0.5f, 1.0f);
  toPicture.TranslateXYZ(0.5f, 0.5f, 0.0f);
  const float white[4] = {1, 1, 1, 1};
  Render(
      [&] {
        shadows.QueueShadow(toPicture, Grey(128), half);
        shadows.QueueShadow(toPicture, Grey(0), full);
      },
      white);
  const platform::Image picture = ReadScene();
  // 1 - 0.5 (1 - 0.502) in linear light, encoded.
  EXPECT_NEAR(picture.Pixel(10, 10).r, 225, 2);
  EXPECT_EQ(picture.Pixel(10, 10).g, picture.Pixel(10, 10).r);
}

}  // namespace
}  // namespace caldrix
