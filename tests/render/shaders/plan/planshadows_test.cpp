#include "render/shaders/plan/planshadows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "render/device/geom.h"
#include "render/device/textureviews.h"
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
    vertices[i].u = corners[i][0] < 0 ? 0.0f : 1.0f;
    vertices[i].v = corners[i][1] < 0 ? 0.0f : 1.0f;
    vertices[i].ny = 1;
  }
  const uint32_t indices[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
  return std::make_unique<MeshRenderGeom>(vertices, 4, indices, 12, nullptr, nullptr, nullptr,
                                          false);
}

// A picture one texel high of the given grey texels and alphas.
TextureRef Picture(const std::vector<uint8_t>& levels, const std::vector<uint8_t>& alphas) {
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kR8G8B8A8Unorm;
  desc.width = static_cast<uint32_t>(levels.size());
  desc.height = 1;
  desc.bindings = gpu::kBindShaderResource;
  auto texture = std::make_shared<gpu::Texture>(gpu::CreateTexture(desc));
  std::vector<uint8_t> texels;
  for (size_t i = 0; i < levels.size(); ++i)
    texels.insert(texels.end(), {levels[i], levels[i], levels[i], alphas[i]});
  gpu::WritePixels(
      *texture, 0, 0, desc.width, 1,
      std::span<const std::byte>(reinterpret_cast<const std::byte*>(texels.data()), texels.size()));
  return std::make_shared<const gpu::View>(
      gpu::View::Create(*texture, gpu::ViewKind::kShaderResource, desc.format));
}

TextureRef Grey(uint8_t level) { return Picture({level}, {255}); }

class PlanShadowsTest : public test::ShaderViewTest {};

// A plain 8-bit target with its render and shader views, and a depth buffer of the same size.
struct PlainTarget {
  PlainTarget(int width, int height) {
    EXPECT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, static_cast<uint32_t>(width),
                                     static_cast<uint32_t>(height), &texture, &rtv, &srv, nullptr,
                                     false, 0, nullptr, 0, 0),
              gpu::Status::kOk);
    EXPECT_EQ(CreateTextureWithViews(gpu::Format::kR32Typeless, static_cast<uint32_t>(width),
                                     static_cast<uint32_t>(height), &depthTexture, nullptr, nullptr,
                                     &dsv, false, 0, nullptr, 0, 0),
              gpu::Status::kOk);
  }
  gpu::Texture texture;
  gpu::View rtv;
  gpu::View srv;
  gpu::Texture depthTexture;
  gpu::View dsv;
};

// A caster shifted over bare ground marks the mask with the shadow colour; shifted over
// itself (same identity) it leaves the mask white; shifted under a higher caster it is hidden.
TEST_F(PlanShadowsTest, ShiftedCastersMarkTheMaskExceptOverThemselves) {
  auto low = Square(20, 10);
  auto high = Square(20, 60);
  PlainTarget identity(kSize, kSize);
  PlainTarget mask(kSize, kSize);
  const float none[4] = {0, 0, 0, 0};
  gpu::ClearRenderTarget(identity.rtv, none);
  gpu::ClearDepthStencil(identity.dsv, 1.0f, 0);
  const gpu::View* identityTargets[] = {&identity.rtv};
  ASSERT_EQ(gpu::SetRenderTargets(identityTargets, &identity.dsv), gpu::Status::kOk);
  auto& depths = Entry<MeshPSDepthShader>(kShaderMeshPSDepth);
  Matrix highPlace;
  highPlace.TranslateXYZ(70, 0, 0);
  depths.AddItem(low.get(), Matrix(), 1);
  depths.AddItem(high.get(), highPlace, 2);
  depths.Draw();
  depths.EndFrame();

  const float white[4] = {1, 1, 1, 0};
  gpu::ClearRenderTarget(mask.rtv, white);
  const gpu::View* maskTargets[] = {&mask.rtv};
  ASSERT_EQ(gpu::SetRenderTargets(maskTargets, &identity.dsv), gpu::Status::kOk);
  Matrix toTexels;
  toTexels.m[0][0] = 0.5f;
  toTexels.m[1][1] = -0.5f;
  toTexels.m[3][0] = 0.5f;
  toTexels.m[3][1] = 0.5f;
  Matrix textureMatrix = pass_.viewProjection;
  textureMatrix.Multiply(toTexels);
  // The low square (-20..20) shifted 40 along x, 4 down: over the ground from 20 to 50, under
  // the high square (50..90) beyond.
  Matrix shifted;
  shifted.TranslateXYZ(40, -4, 0);
  const Float4 shadow{0.25f, 0.25f, 0.25f, 1.0f};
  auto& blends = Entry<MeshPSBlendShader>(kShaderMeshPSBlend);
  blends.AddItem(low.get(), shifted, textureMatrix, shadow, 1);
  blends.Draw();  // no identity map yet: nothing drawn
  blends.depthMap = &identity.srv;
  blends.Draw();
  blends.depthMap = nullptr;
  blends.EndFrame();
  // The same caster over itself casts nothing.
  blends.AddItem(low.get(), Matrix(), textureMatrix, shadow, 1);
  blends.depthMap = &identity.srv;
  blends.Draw();
  blends.depthMap = nullptr;

  auto read = [&](float worldX) {
    std::vector<std::byte> texel(4);
    const int x = static_cast<int>((worldX + 100.0f) / 200.0f * kSize);
    EXPECT_TRUE(gpu::ReadPixels(mask.rtv, x, kSize / 2, 1, 1, texel));
    return static_cast<int>(static_cast<uint8_t>(texel[0]));
  };
  EXPECT_EQ(read(0), 255);       // the low square over itself
  EXPECT_NEAR(read(35), 64, 2);  // shifted over bare ground: shadow colour
  EXPECT_EQ(read(56), 255);      // under the high square
  EXPECT_EQ(read(-30), 255);     // beyond everything
}

TEST(PlanShadowIdentityTest, NumbersBecomeDistinctColours) {
  float a[4], b[4];
  PlanShadowIdentity(1, a);
  EXPECT_FLOAT_EQ(a[0], 8.0f / 255.0f);
  EXPECT_FLOAT_EQ(a[3], 1.0f);
  for (int n : {0, 31, 32, 127, 128, 4095, 16382}) {
    PlanShadowIdentity(n, a);
    PlanShadowIdentity(n + 1, b);
    EXPECT_TRUE(a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) << n;
  }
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

// A cut-out caster (a leaf card, a plant picture) casts where its picture is solid and not where
// it is open; plain materials cast whole, whatever their picture.
TEST_F(PlanShadowsTest, CutOutCastersCastTheShapeOfTheirPictures) {
  auto card = Square(40, 10);
  // Open on its left half (u below 0.5), solid on its right.
  TextureRef picture = Picture({200, 200, 200, 200}, {0, 0, 255, 255});
  MeshShading leaf;
  leaf.renderGroup = 24;
  leaf.textures[0] = picture;
  MeshShading plain = leaf;
  plain.renderGroup = 8;
  EXPECT_EQ(PlanShadowCutoutOf(plain).alpha[1], 0.0f);
  // Plant meshes, pictures (picture plants, plan symbols) and generated trees test alpha.
  for (int group : {15, 23, 24}) {
    MeshShading cutOut = leaf;
    cutOut.renderGroup = group;
    EXPECT_EQ(PlanShadowCutoutOf(cutOut).alpha[1], 1.0f) << group;
  }
  for (const MeshShading* shading : {&leaf, &plain}) {
    PlainTarget identity(kSize, kSize);
    const float none[4] = {0, 0, 0, 0};
    gpu::ClearRenderTarget(identity.rtv, none);
    gpu::ClearDepthStencil(identity.dsv, 1.0f, 0);
    const gpu::View* targets[] = {&identity.rtv};
    ASSERT_EQ(gpu::SetRenderTargets(targets, &identity.dsv), gpu::Status::kOk);
    auto& depths = Entry<MeshPSDepthShader>(kShaderMeshPSDepth);
    depths.AddItem(card.get(), Matrix(), 1, PlanShadowCutoutOf(*shading), shading->textures[0]);
    depths.Draw();
    depths.EndFrame();
    auto marked = [&](float worldX) {
      std::vector<std::byte> texel(4);
      const int x = static_cast<int>((worldX + 100.0f) / 200.0f * kSize);
      EXPECT_TRUE(gpu::ReadPixels(identity.rtv, x, kSize / 2, 1, 1, texel));
      return static_cast<uint8_t>(texel[3]) > 128;
    };
    const bool cut = shading == &leaf;
    EXPECT_EQ(marked(-30), !cut) << "open half, cut-out " << cut;
    EXPECT_TRUE(marked(30)) << "solid half, cut-out " << cut;
  }
}

}  // namespace
}  // namespace caldrix
