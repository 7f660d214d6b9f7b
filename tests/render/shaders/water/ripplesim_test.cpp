#include "render/shaders/water/ripplesim.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/rendertest.h"
#include "render/shaders/shadertable.h"
#include "render/textures/pictureops.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// Two 16 x 16 simulation states and a flat ripple picture (height 1 everywhere), drawn in an
// interactive pass.
class RippleSimTest : public test::ShaderDeviceTest {
 protected:
  static constexpr int kCells = 16;
  void SetUp() override {
    for (RenderTarget& state : states_)
      ASSERT_EQ(CreateRenderTarget(gpu::Format::kR16G16B16A16Float, kCells, kCells, &state, true),
                gpu::Status::kOk);
    ASSERT_EQ(CreateRenderTarget(gpu::Format::kR8G8B8A8Unorm, 8, 8, &ripple_), gpu::Status::kOk);
    const float full[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(gpu::ClearTexture(ripple_.texture, full));
    RenderPass::InitDefault(pass_, kPassPerspective, 64, 64);
    RenderPass::Apply(&pass_);
  }
  void TearDown() override {
    EndShaderFrame();
    RenderPass::Apply(nullptr);
  }

  // Red and green of state `index` at cell (x, y).
  std::pair<float, float> Cell(int index, int x, int y) {
    uint16_t texel[4] = {};
    EXPECT_TRUE(gpu::ReadPixels(states_[index].shaderResourceView, x, y, 1, 1,
                                std::as_writable_bytes(std::span(texel))));
    return {HalfToFloat(texel[0]), HalfToFloat(texel[1])};
  }

  RenderTarget states_[2];
  RenderTarget ripple_;
  RenderPass pass_;
};

TEST_F(RippleSimTest, AStampedRippleIsSteppedByTheWaveRule) {
  WaterRippleShader* ripples = GetWaterRippleShader();
  WaterSimShader* steps = GetWaterSimShader();
  ASSERT_TRUE(ripples && steps);
  // Cells 6..9 of a 16-cell grid: the stamp covers a 4 x 4 block.
  ripples->QueueStamp(ripple_.shaderResourceView, states_[0].renderTargetView, kCells, kCells, 6,
                      6, 9, 9, 1.0f);
  ripples->Draw();
  steps->QueueStep(states_[0].shaderResourceView, states_[1].renderTargetView, kCells, kCells,
                   0.985f, 0.0f);
  steps->Draw();
  EXPECT_EQ(ripples->rebinds, 1);
  EXPECT_NEAR(Cell(0, 7, 7).first, 1.0f, 1e-3f);
  EXPECT_EQ(Cell(0, 5, 7).first, 0.0f);
  EXPECT_EQ(Cell(0, 10, 7).first, 0.0f);
  // Inside: four raised neighbours -> (4 / 2 - 0) x damping; the old height moves to green.
  EXPECT_NEAR(Cell(1, 7, 7).first, 2.0f * 0.985f, 2e-3f);
  EXPECT_NEAR(Cell(1, 7, 7).second, 1.0f, 1e-3f);
  // Just outside: one raised neighbour; far away nothing moves.
  EXPECT_NEAR(Cell(1, 5, 7).first, 0.5f * 0.985f, 2e-3f);
  EXPECT_EQ(Cell(1, 0, 0).first, 0.0f);
  // The corner cell of the block: two raised neighbours.
  EXPECT_NEAR(Cell(1, 6, 6).first, 1.0f * 0.985f, 2e-3f);
}

TEST_F(RippleSimTest, StampsIntoOneStateKeepTheBindingAndSkipPassesOutsideTheirModes) {
  WaterRippleShader* ripples = GetWaterRippleShader();
  ASSERT_TRUE(ripples);
  for (int i = 0; i < 3; ++i)
    ripples->QueueStamp(ripple_.shaderResourceView, states_[0].renderTargetView, kCells, kCells,
                        i, 0, i, 0, 0.25f);
  ripples->QueueStamp(ripple_.shaderResourceView, states_[1].renderTargetView, kCells, kCells, 0,
                      0, 0, 0, 0.25f);
  ripples->Draw();
  EXPECT_EQ(ripples->rebinds, 2);
  EXPECT_NEAR(Cell(0, 2, 0).first, 0.25f, 1e-3f);
  EXPECT_EQ(Cell(0, 3, 0).first, 0.0f);
  EndShaderFrame();
  // A plan pass (mode 4) draws no stamps.
  RenderPass plan;
  RenderPass::InitDefault(plan, kPassPlan, 64, 64);
  plan.mask = 0x4;
  RenderPass::Apply(&plan);
  ripples->QueueStamp(ripple_.shaderResourceView, states_[0].renderTargetView, kCells, kCells, 2,
                      0, 2, 0, 0.25f);
  ripples->Draw();
  EXPECT_EQ(ripples->rebinds, 0);
  EXPECT_NEAR(Cell(0, 2, 0).first, 0.25f, 1e-3f);
  RenderPass::Apply(&pass_);
}

TEST(RippleStampPlacementTest, CellEdgesMapOntoClipSpaceRowsDown) {
  float out[4];
  RippleStampPlacement(16, 8, 0, 0, 15, 7, out);
  EXPECT_FLOAT_EQ(out[0], -1.0f);
  EXPECT_FLOAT_EQ(out[1], 1.0f);
  EXPECT_FLOAT_EQ(out[2], 1.0f);
  EXPECT_FLOAT_EQ(out[3], -1.0f);
  RippleStampPlacement(16, 8, 4, 2, 5, 3, out);
  EXPECT_FLOAT_EQ(out[0], -0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
  EXPECT_FLOAT_EQ(out[2], -0.25f);
  EXPECT_FLOAT_EQ(out[3], 0.0f);
}

}  // namespace
}  // namespace caldrix
