#include "render/shaders/plan/planmeshshader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "mesh/mesh.h"
#include "render/device/buffermgr.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"
#include "render/testobject.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// A quad from (x0, y0) to (x1, y1) at depth 0.5, as mesh vertices with 32-bit indices.
std::unique_ptr<MeshRenderGeom> QuadGeom(float x0, float y0, float x1, float y1) {
  GpuMeshVertex v[4];
  const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int i = 0; i < 4; ++i) {
    v[i].x = corners[i][0];
    v[i].y = corners[i][1];
    v[i].z = 0.5f;
    v[i].nz = -1.0f;
  }
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  return std::make_unique<MeshRenderGeom>(v, 4, indices, 6, nullptr, nullptr, nullptr, false);
}

class PlanMeshShaderTest : public test::ShaderDeviceTest {
 protected:
  void SetUp() override {
    GetRenderInputs().environmentReady = true;
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    RenderPassParams params;
    params.kind = kPassPlan;
    params.targetSet = set_.get();
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
    plan_ = GetPlanShader();
    BeginShaderFrame();
    const float white[4] = {1, 1, 1, 1};
    gpu::ClearRenderTarget(set_->colour.renderTargetView, white);
    gpu::ClearDepthStencil(set_->depthView, 1.0f, 0);
  }
  void TearDown() override {
    EndShaderFrame();
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
  }

  // An item of `index` over `geom`, one identity instance, the current pass's camera.
  MeshItem* Item(int index, const MeshRenderGeom& geom, const Float4& colour) {
    auto* item = static_cast<MeshItem*>(GetShader(index)->TakeItem());
    MeshDrawRequest request;
    request.shader = index;
    MeshShading shading;
    shading.colour = colour;
    shading.cull = false;
    request.shading = &shading;
    item->Setup(request);
    item->geom = &geom;
    const TempBufferSlice slice =
        device().VertexTemporaries().Append(&item->record, sizeof(MeshInstanceRecord));
    item->instanceBuffer = slice.buffer;
    item->instanceOffset = slice.offset;
    item->instanceCount = 1;
    return item;
  }
  std::vector<ShaderItem*> Queued() {
    std::vector<ShaderItem*> items;
    for (int list = 0; list < kPlanListCount; ++list)
      for (ShaderItem* item = plan_->List(list).Head(); item; item = item->next)
        items.push_back(item);
    return items;
  }
  std::array<uint8_t, 4> Pixel(int x, int y) {
    std::vector<std::byte> texel(4);
    EXPECT_TRUE(gpu::ReadPixels(set_->colour.renderTargetView, x, y, 1, 1, texel));
    return {static_cast<uint8_t>(texel[0]), static_cast<uint8_t>(texel[1]),
            static_cast<uint8_t>(texel[2]), static_cast<uint8_t>(texel[3])};
  }

  static constexpr int kSize = 32;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPass pass_;
  PlanShader* plan_ = nullptr;
};

// An item queued under a nested pass's camera draws with that camera; the next item of the
// outer pass with the outer one.
TEST_F(PlanMeshShaderTest, ItemsDrawWithTheCameraTheyWereQueuedWith) {
  const std::unique_ptr<MeshRenderGeom> quad = QuadGeom(-0.25f, -0.25f, 0.25f, 0.25f);
  RenderPass nested;
  {
    RenderPassScope scope;
    RenderPassParams params;
    params.kind = kPassPlan;
    params.targetSet = set_.get();
    params.camera.view.TranslateXYZ(-0.5f, 0.0f, 0.0f);  // the world moves left
    params.camera.world.TranslateXYZ(0.5f, 0.0f, 0.0f);
    nested.Setup(params);
    RenderPass::Apply(&nested);
    GetShader(104)->Append(Item(104, *quad, {1, 0, 0, 1}));
  }
  GetShader(104)->Append(Item(104, *quad, {0, 0, 1, 1}));
  plan_->Draw();
  EXPECT_EQ(Pixel(8, 16)[0], 255);  // red left of the centre
  EXPECT_EQ(Pixel(8, 16)[2], 0);
  EXPECT_EQ(Pixel(16, 16)[2], 255);  // blue at the centre
  EXPECT_EQ(Pixel(16, 16)[0], 0);
}

// Members with fixed modes overwrite the item's; a photo light is drawn four times.
TEST_F(PlanMeshShaderTest, FixedModesAndPhotoLightCopies) {
  const std::unique_ptr<MeshRenderGeom> quad = QuadGeom(-1, -1, 1, 1);
  MeshItem* light = Item(100, *quad, {0.5f, 0.5f, 0.5f, 1});
  const float colour = light->constants.colour[0];
  GetShader(100)->Append(light);
  std::vector<ShaderItem*> items = Queued();
  ASSERT_EQ(items.size(), 4u);
  std::vector<int> blends;
  for (ShaderItem* item : items) {
    blends.push_back(item->blendMode);
    EXPECT_EQ(item->depthMode, kPlanDepthOff);
  }
  EXPECT_EQ(blends, (std::vector<int>{6, 6, 6, 2}));
  EXPECT_FLOAT_EQ(static_cast<MeshItem*>(items[3])->constants.colour[0], colour * 0.1f);
  EXPECT_FLOAT_EQ(static_cast<MeshItem*>(items[1])->constants.colour[0], colour);
  auto& shader = *dynamic_cast<PlanMeshShaderBase*>(GetShader(100));
  const uint64_t before = shader.draws;
  plan_->Draw();
  EXPECT_EQ(shader.draws - before, 4u);

  // An alpha mesh of scale below 1 loses its alpha; an accent keeps depth test and opacity.
  EndShaderFrame();
  MeshItem* alpha = Item(108, *quad, {1, 1, 1, 1});
  alpha->constants.scale = 0.5f;
  GetShader(108)->Append(alpha);
  EXPECT_EQ(alpha->constants.colour[3], 0.0f);
  EXPECT_EQ(alpha->blendMode, kPlanBlendPremultiplied);
  MeshItem* accent = Item(110, *quad, {1, 1, 1, 1});
  accent->blendMode = kPlanBlendAdditive;
  GetShader(110)->Append(accent);
  EXPECT_EQ(accent->blendMode, kPlanBlendOpaque);
  EXPECT_EQ(accent->depthMode, kPlanDepthTest);
  MeshItem* mesh = Item(104, *quad, {1, 1, 1, 1});
  GetShader(104)->Append(mesh);
  EXPECT_EQ(mesh->depthMode, kPlanDepthTestWrite);  // the item's own
}

// Hair is drawn twice: with the item's modes, then blended over depth without writes; a
// skinned item without morph targets still draws.
TEST_F(PlanMeshShaderTest, HairDrawsTwiceAndSkinsDrawWithoutMorphs) {
  GpuMeshVertex v[3];
  v[0].x = -1, v[0].y = -1, v[1].x = 3, v[1].y = -1, v[2].x = -1, v[2].y = 3;
  const uint32_t indices[3] = {0, 1, 2};
  gpu::Buffer vertices = gpu::CreateBuffer(sizeof(v), gpu::BufferUsage::kImmutable, v);
  gpu::Buffer indexBuffer =
      gpu::CreateBuffer(sizeof(indices), gpu::BufferUsage::kImmutable, indices);
  auto* hair = static_cast<SkinItem*>(GetShader(106)->TakeItem());
  hair->depthMode = kPlanDepthTestWrite;
  hair->blendMode = kPlanBlendOpaque;
  hair->vertexBuffer = &vertices;
  hair->indexBuffer = &indexBuffer;
  hair->indexCount = 3;
  hair->constants.colour[0] = hair->constants.colour[1] = 1.0f;
  hair->constants.colour[3] = 1.0f;
  // Bone 0 is the identity; all weight on it.
  hair->bones[0] = hair->bones[5] = hair->bones[10] = 1.0f;
  hair->sortDepth = 4.0f;
  GetShader(106)->Append(hair);
  const std::vector<ShaderItem*> items = Queued();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->childSlot, 106 - kPlanFirstChild);
  EXPECT_EQ(items[1]->childSlot, 107 - kPlanFirstChild);
  EXPECT_EQ(items[1]->blendMode, kPlanBlendAlpha);
  EXPECT_EQ(items[1]->depthMode, kPlanDepthTest);
  EXPECT_EQ(items[0]->depthMode, kPlanDepthTestWrite);

  auto* skin = static_cast<SkinItem*>(GetShader(105)->TakeItem());
  skin->CopyFrom(*hair);
  skin->sortDepth = 3.0f;
  GetShader(105)->Append(skin);
  auto& skins = *dynamic_cast<PlanSkinShaderBase*>(GetShader(105));
  const uint64_t before = skins.draws;
  plan_->Draw();
  EXPECT_EQ(skins.draws - before, 1u);
  EXPECT_EQ(Pixel(4, 28)[2], 0);  // yellow: the skinned triangle covers the lower left
  EXPECT_EQ(Pixel(4, 28)[0], 255);
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// Shading of every mesh as the materials library would give it: red, culled, group 8.
class RedMeshShading : public MeshShadingSource {
 public:
  void Describe(const Mesh& /*mesh*/, MeshShading* shading) const override {
    shading->colour = {1, 0, 0, 1};
    shading->uvRows[0] = {2, 0, 0, 0};
  }
};

class PlanFillSink : public MeshDrawSink {
 public:
  void AddObject(const Matrix& /*world*/, const Mesh& /*mesh*/) override { ++meshes; }
  int meshes = 0;
};

class PlanMeshFillTest : public PlanMeshShaderTest {
 protected:
  void SetUp() override {
    PlanMeshShaderTest::SetUp();
    SetMeshShadingSource(&shading_);
  }
  void TearDown() override {
    DiscardMeshInstanceBuckets(pass_);
    SetMeshShadingSource(nullptr);
    PlanMeshShaderTest::TearDown();
  }
  bool IsQueued(const ShaderItem* item) {
    const std::vector<ShaderItem*> items = Queued();
    return std::find(items.begin(), items.end(), item) != items.end();
  }
  RedMeshShading shading_;
};

// A plan look replaces the mesh's own texture, rows and colour; opaque looks draw unsorted,
// see-through ones blended at their depth, invisible ones not at all; without a look the mesh
// draws as its material does.
TEST_F(PlanMeshFillTest, FillsReplaceTheMeshLookInThePlan) {
  const std::unique_ptr<Mesh> box = test::MakeBox({0, 0, 0}, {1, 1, 1});
  auto texture = std::make_shared<const gpu::View>();
  struct Case {
    const char* name;
    float opacity;
    int shader;  // -1: nothing queued
    float sortDepth;
  };
  for (const Case& c : {Case{"opaque", 1.0f, 104, kUnsortedInstanceable},
                        Case{"half", 0.5f, 109, -12.0f}, Case{"invisible", 0.0f, -1, 0.0f}}) {
    PlanMeshFill fill;
    fill.texture = texture;
    fill.uvRows[0] = {0.5f, 0, 0, 0.25f};
    fill.opacity = c.opacity;
    MeshItem* item = DrawPlanMesh(*box, nullptr, &fill, Matrix(), -12.0f);
    if (c.shader < 0) {
      EXPECT_EQ(item, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->shaderIndex, c.shader) << c.name;
    EXPECT_EQ(item->sortDepth, c.sortDepth) << c.name;
    EXPECT_EQ(item->textures[0], texture) << c.name;
    EXPECT_EQ(item->constants.uvRow0[0], 0.5f) << c.name;
    EXPECT_EQ(item->constants.uvRow0[3], 0.25f) << c.name;
    EXPECT_EQ(item->constants.colour[0], 1.0f) << c.name << ": white, not the mesh's red";
    EXPECT_EQ(item->constants.colour[1], 1.0f) << c.name;
    EXPECT_FLOAT_EQ(item->constants.colour[3], c.opacity) << c.name;
    EXPECT_FALSE(item->instanceable) << c.name;
    EXPECT_TRUE(IsQueued(item)) << c.name << ": queued at once, never bucketed";
  }
  EXPECT_EQ(pass_.instanceBucketCount, 0);

  // No look: the mesh's own material in the plan, merged with its like.
  MeshItem* own = DrawPlanMesh(*box, nullptr, nullptr, Matrix(), -12.0f);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->shaderIndex, 104);
  EXPECT_EQ(own->constants.uvRow0[0], 2.0f);
  EXPECT_EQ(own->constants.colour[1], 0.0f);
  EXPECT_EQ(own->sortDepth, kUnsortedInstanceable);
  EXPECT_EQ(pass_.instanceBucketCount, 1);

  // Plan shadows gather the mesh whatever its look.
  PlanFillSink sink;
  MeshDrawSink* previous = SetMeshDrawSink(&sink);
  PlanMeshFill fill;
  EXPECT_EQ(DrawPlanMesh(*box, nullptr, &fill, Matrix(), 0.0f), nullptr);
  EXPECT_EQ(DrawPlanMesh(*box, nullptr, nullptr, Matrix(), 0.0f), nullptr);
  SetMeshDrawSink(previous);
  EXPECT_EQ(sink.meshes, 2);
}

}  // namespace
}  // namespace caldrix
