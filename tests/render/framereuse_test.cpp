#include "render/framereuse.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "persist/settings.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/plan/planshadows.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// What the test's frame queues: a shape, a line and optionally a sprite and an unkeyed item.
struct ReuseScene {
  std::shared_ptr<const RenderGeom> quad;
  Float4 colour{0.2f, 0.6f, 0.2f, 1.0f};
  TextureRef texture;
  std::array<Point3, 2> line{{{-0.5f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.5f}}};
  bool sprite = false;
  bool unkeyed = false;
};

class FrameReuseTest : public test::ShaderDeviceTest {
 protected:
  void SetUp() override {
    GetRenderInputs().environmentReady = true;
    settings_ = std::make_unique<Settings>();
    settings_->LoadProgramSettings();
    gpu::TextureDesc desc;
    desc.format = gpu::Format::kR8G8B8A8Unorm;
    desc.width = desc.height = 2;
    desc.bindings = gpu::kBindShaderResource;
    texture_ = gpu::CreateTexture(desc);
    WriteTexture(255);
    scene_.texture = std::make_shared<const gpu::View>(
        gpu::View::Create(texture_, gpu::ViewKind::kShaderResource, desc.format));
    const float vertices[4][5] = {{-0.5f, -0.5f, 0.5f, 0, 0},
                                  {0.5f, -0.5f, 0.5f, 1, 0},
                                  {0.5f, 0.5f, 0.5f, 1, 1},
                                  {-0.5f, 0.5f, 0.5f, 0, 1}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    scene_.quad = std::make_shared<PlanShapeRenderGeom>(vertices, 4, indices, 6);
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    SetUpPass(set_.get(), 1.0f);
    SetFrameQueue([this] { Queue(); });
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    RenderPass::Apply(&device().DefaultPass());
    device().frameReuse.Forget();
    set_.reset();
    other_.reset();
    settings_.reset();
    GetRenderInputs().environmentReady = false;
  }

  void SetUpPass(RenderTargetSet* targets, float zoom) {
    RenderPassParams params;
    params.kind = kPassPlan;
    params.mask = kRenderInteractive;
    params.targetSet = targets;
    params.projection.ScaleXYZ(zoom, zoom, 1.0f);
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
  }
  void WriteTexture(uint8_t value) {
    const std::vector<std::byte> texels(16, std::byte{value});
    ASSERT_TRUE(gpu::WritePixels(texture_, 0, 0, 2, 2, texels));
  }
  void Queue() {
    if (auto* shapes = dynamic_cast<PlanShapeShader*>(GetShader(95)))
      shapes->AddItem(scene_.quad, scene_.texture, scene_.colour, Matrix(), kPlanDepthTest, 1.0f);
    QueueLineList(scene_.line.data(), scene_.line.size(), sizeof(Point3));
    if (scene_.sprite) {
      if (auto* sprites = dynamic_cast<PlanSpriteUIShader*>(GetShader(117)))
        sprites->AddItem(Matrix(), {1, 0, 0, 1}, nullptr, kPlanLast);
    }
    // A plan-shadow caster's item cannot say what it draws (a plan frame leaves it undrawn).
    if (Shader* casters = GetShader(kShaderMeshPSDepth); scene_.unkeyed && casters) {
      if (ShaderItem* item = casters->TakeItem()) casters->Append(item);
    }
  }
  // Draws one frame; true when it showed the last picture again.
  bool FrameKept() {
    RenderPass::Apply(&pass_);
    const uint64_t before = device().frameReuse.framesKept;
    EXPECT_TRUE(device().RenderFrame(nullptr, 0xFFFFFFFFu, nullptr));
    return device().frameReuse.framesKept != before;
  }

  static constexpr int kSize = 32;
  std::unique_ptr<Settings> settings_;
  gpu::Texture texture_;
  ReuseScene scene_;
  std::unique_ptr<RenderTargetSet> set_;
  std::unique_ptr<RenderTargetSet> other_;
  RenderPass pass_;
};

// A frame that would draw what the last one drew keeps its picture; every kind of change the
// frame can see draws it again, once, and the next frame keeps the new picture.
TEST_F(FrameReuseTest, EveryKindOfChangeDrawsTheFrameAgain) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"an item's value (a selection colour)", [&] { scene_.colour.y = 0.9f; }},
      {"an item more (a hover outline)", [&] { scene_.sprite = true; }},
      {"an item less", [&] { scene_.sprite = false; }},
      {"geometry made for the frame (a tool's line)", [&] { scene_.line[1].x = 0.25f; }},
      {"a picture an item shows (a symbol made)", [&] { WriteTexture(128); }},
      {"the camera (a pan or zoom)", [&] { SetUpPass(set_.get(), 2.0f); }},
      {"a program setting", [&] { settings_->Metric = !settings_->Metric; }},
      {"a design setting", [&] { settings_->GridSize += 1.0f; }},
      {"the targets (a new size)",
       [&] {
         other_ = std::make_unique<RenderTargetSet>(kSize + 8, kSize, nullptr, false);
         SetUpPass(other_.get(), 2.0f);
       }},
      {"a picture drawn elsewhere between frames",
       [&] {
         const float black[4] = {0, 0, 0, 1};
         gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
       }},
  };
  EXPECT_FALSE(FrameKept());
  EXPECT_TRUE(FrameKept());
  for (const Case& c : cases) {
    c.change();
    EXPECT_FALSE(FrameKept()) << c.what;
    EXPECT_TRUE(FrameKept()) << c.what;
  }
}

// Frames with an item that cannot give its values are always drawn.
TEST_F(FrameReuseTest, FramesThatCannotBeKeyedAreAlwaysDrawn) {
  scene_.unkeyed = true;
  EXPECT_FALSE(FrameKept());
  EXPECT_FALSE(FrameKept());
  scene_.unkeyed = false;
  EXPECT_FALSE(FrameKept());
  EXPECT_TRUE(FrameKept());
}

// A kept frame shows the very picture the last drawn frame left in the output.
TEST_F(FrameReuseTest, AKeptFrameLeavesThePictureAsDrawn) {
  ASSERT_FALSE(FrameKept());
  std::vector<std::byte> drawn(kSize * kSize * 4);
  ASSERT_TRUE(gpu::ReadPixels(set_->colour.renderTargetView, 0, 0, kSize, kSize, drawn));
  ASSERT_TRUE(FrameKept());
  std::vector<std::byte> kept(drawn.size());
  ASSERT_TRUE(gpu::ReadPixels(set_->colour.renderTargetView, 0, 0, kSize, kSize, kept));
  EXPECT_EQ(drawn, kept);
}

}  // namespace
}  // namespace caldrix
