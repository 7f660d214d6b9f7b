#include "render/shaders/mesh/meshdepthshader.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>

#include "render/device/renderpass.h"
#include "render/device/textureviews.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"
#include "render/testobject.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

class Shading : public MeshShadingSource {
 public:
  void Describe(const Mesh& mesh, MeshShading* shading) const override {
    shading->cull = false;
    shading->colour = &mesh == red ? Float4{1, 0, 0, 1} : Float4{1, 1, 1, 1};
  }
  const Mesh* red = nullptr;
};

class MeshDepthShaderTest : public test::ShaderDeviceTest {
 protected:
  void SetUp() override {
    GetRenderInputs().environmentReady = true;
    SetMeshShadingSource(&shading_);
    ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR16Typeless, 16, 16, &map_, nullptr, &mapShader_,
                                     &mapDepth_, false, 0, nullptr, 0, 0),
              gpu::Status::kOk);
    const PassRect rect{0, 0, 16, 16};
    RenderPassParams params;
    params.kind = kPassDepthOnly;
    params.mask = kRenderSpotShadow;
    params.rect = &rect;
    params.projection.SetPerspective(1.5f, 1.0f, 1.0f, 100.0f);
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
  }
  void TearDown() override {
    EndShaderFrame();
    SetMeshShadingSource(nullptr);
    RenderPass::Apply(&device().DefaultPass());
    GetRenderInputs().environmentReady = false;
  }
  float Depth(uint32_t x, uint32_t y) {
    std::array<float, 1> depth{};
    EXPECT_TRUE(gpu::ReadPixels(mapShader_, x, y, 1, 1, std::as_writable_bytes(std::span(depth))));
    return depth[0];
  }

  Shading shading_;
  gpu::Texture map_;
  gpu::View mapShader_;
  gpu::View mapDepth_;
  RenderPass pass_;
};

// Items of one material upload their block once; another material uploads again. The depth of
// the nearer box wins in the map.
TEST_F(MeshDepthShaderTest, DrawsDepthAndUploadsEachMaterialOnce) {
  // Seen from the origin along +z: the near box covers the left half of the middle rows, the
  // red one a column on the right, the far one the middle rows across.
  std::unique_ptr<Mesh> near = test::MakeBox({-9.0f, -5.0f, 10.0f}, {0.0f, 5.0f, 11.0f});
  std::unique_ptr<Mesh> far = test::MakeBox({-40.0f, -5.0f, 50.0f}, {40.0f, 5.0f, 51.0f});
  std::unique_ptr<Mesh> red = test::MakeBox({5.0f, -5.0f, 20.0f}, {9.0f, 5.0f, 21.0f});
  shading_.red = red.get();
  auto* shader = static_cast<MeshDepthShader*>(GetShader(75));
  BeginShaderFrame();
  // Sorted draws keep their order and do not merge into instances.
  DrawMesh(*near, nullptr, nullptr, nullptr, Matrix(), 1.0f);
  DrawMesh(*far, nullptr, nullptr, nullptr, Matrix(), 2.0f);
  DrawMesh(*red, nullptr, nullptr, nullptr, Matrix(), 3.0f);
  ASSERT_EQ(shader->Queue().Count(), 3u);
  gpu::ClearDepthStencil(mapDepth_, 1.0f, 0);
  ASSERT_EQ(gpu::SetRenderTargets({}, &mapDepth_), gpu::Status::kOk);
  const uint64_t uploads = shader->constantUploads;
  const uint64_t objects = shader->objectUploads;
  shader->Draw();
  gpu::SetRenderTargets({}, nullptr);
  EXPECT_EQ(shader->constantUploads - uploads, 2u);
  EXPECT_EQ(shader->objectUploads - objects, 1u);  // one camera for all items
  // Left half: the near box before the far one; right: the red box before the far one.
  const float left = Depth(5, 8);
  const float right = Depth(11, 8);
  EXPECT_LT(right, Depth(14, 8));
  EXPECT_LT(left, right);
  EXPECT_LT(right, 1.0f);
  EXPECT_EQ(Depth(0, 0), 1.0f);
}

}  // namespace
}  // namespace caldrix
