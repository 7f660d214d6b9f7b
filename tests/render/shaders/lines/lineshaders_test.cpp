#include "render/shaders/lines/lineshaders.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "render/device/buffermgr.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

class LineShadersTest : public test::ShaderDeviceTest {
 protected:
  void SetUp() override {
    GetRenderInputs().environmentReady = true;
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    RenderPassParams params;
    params.mask = kRenderInteractive;
    params.targetSet = set_.get();
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
    const float black[4] = {0, 0, 0, 1};
    gpu::ClearRenderTarget(set_->sceneColour.renderTargetView, black);
    gpu::ClearDepthStencil(set_->depthView, 1.0f, 0);
  }
  void TearDown() override {
    EndShaderFrame();
    device().dimDepth = 0;
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
  }

  template <class T>
  T& Entry(int index) {
    return *dynamic_cast<T*>(GetShader(index));
  }
  TempBufferSlice Vertices(const std::vector<float>& floats) {
    return device().VertexTemporaries().Append(floats.data(),
                                               static_cast<uint32_t>(floats.size() * 4));
  }
  // Red, green, blue of the scene colour at a pixel (half floats, read as floats here).
  std::array<float, 3> Scene(int x, int y) {
    std::vector<std::byte> texel(8);
    EXPECT_TRUE(gpu::ReadPixels(set_->sceneColour.renderTargetView, x, y, 1, 1, texel));
    auto half = [&](int i) {
      const uint16_t h = static_cast<uint16_t>(static_cast<uint8_t>(texel[i * 2]) |
                                               (static_cast<uint8_t>(texel[i * 2 + 1]) << 8));
      const int exponent = (h >> 10) & 31;
      const float mantissa = static_cast<float>(h & 1023) / 1024.0f;
      return exponent == 0 ? mantissa / 16384.0f : std::ldexp(1.0f + mantissa, exponent - 15);
    };
    return {half(0), half(1), half(2)};
  }

  // One channel summed down a column: lines are antialiased, so their coverage spreads over
  // the rows next to them.
  float Column(int x, int channel) {
    float sum = 0.0f;
    for (int y = 0; y < kSize; ++y) sum += Scene(x, y)[static_cast<size_t>(channel)];
    return sum;
  }

  static constexpr int kSize = 32;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPass pass_;
};

// Colours upload only when they change; a NaN component always uploads.
TEST_F(LineShadersTest, StripColoursUploadOnlyWhenTheyChange) {
  LineStripShader& strips = Entry<LineStripShader>(69);
  const TempBufferSlice line = Vertices({-1, 0, 0.5f, 1, 0, 0.5f});
  const uint64_t before = strips.colourUploads;
  strips.AddItem(line, 2, 0xFF0000FFu);
  strips.AddItem(line, 2, 0xFF0000FFu);
  strips.AddItem(line, 2, 0xFF00FF00u);
  strips.Draw();
  EXPECT_EQ(strips.colourUploads - before, 2u);
  EXPECT_GT(Column(16, 1), 0.9f);  // the green strip was drawn last over the red one

  EndShaderFrame();
  const uint64_t nanBefore = strips.colourUploads;
  for (int i = 0; i < 2; ++i) {
    strips.AddItem(line, 2, 0xFF0000FFu);
    static_cast<LineStripItem*>(strips.MutableQueue().Tail())->parms.colour.y = NAN;
  }
  strips.Draw();
  EXPECT_EQ(strips.colourUploads - nanBefore, 2u);
}

TEST_F(LineShadersTest, ColoursAreLinearAndGreyWhileDimmed) {
  const Float4 colour = LineColour(0x80FF4020u, false);
  EXPECT_FLOAT_EQ(colour.x, std::pow(32.0f / 255.0f, 2.2f));
  EXPECT_FLOAT_EQ(colour.y, std::pow(64.0f / 255.0f, 2.2f));
  EXPECT_FLOAT_EQ(colour.z, 1.0f);
  EXPECT_FLOAT_EQ(colour.w, 128.0f / 255.0f);
  const Float4 grey = LineColour(0x80FF4020u, true);
  EXPECT_FLOAT_EQ(grey.x, std::pow(127.0f / 255.0f, 2.2f));
  EXPECT_FLOAT_EQ(grey.z, grey.x);
  EXPECT_FLOAT_EQ(grey.w, 128.0f / 255.0f);

  device().dimDepth = 1;
  LineStripShader& strips = Entry<LineStripShader>(66);
  strips.AddItem(Vertices({0, 0, 0, 1, 1, 0}), 2, 0xFF0000FFu);
  EXPECT_FLOAT_EQ(static_cast<LineStripItem*>(strips.Queue().Tail())->parms.colour.x, grey.x);
}

// Polygons draw with or without indices.
TEST_F(LineShadersTest, PolygonsDrawIndexedOrNot) {
  PolyUIShader& polys = Entry<PolyUIShader>(67);
  // The left half without indices, the right half with them.
  polys.AddItem(Vertices({-1, -1, 0, -1, 1, 0, 0, 1, 0, -1, -1, 0, 0, 1, 0, 0, -1, 0}), {}, 6,
                0xFF0000FFu);
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  const TempBufferSlice indexSlice = device().IndexTemporaries().Append(indices, sizeof(indices));
  polys.AddItem(Vertices({0, -1, 0, 0, 1, 0, 1, 1, 0, 1, -1, 0}), indexSlice, 6, 0xFFFF0000u);
  polys.Draw();
  EXPECT_GT(Scene(8, 16)[0], 0.99f);
  EXPECT_GT(Scene(24, 16)[2], 0.99f);
  EXPECT_LT(Scene(24, 16)[0], 0.01f);
}

// Sorted sprites run from far to near; the blend state switches only where the kind changes.
TEST_F(LineShadersTest, SpritesSortAndSwitchBlendOnlyOnChanges) {
  SpriteUIShader& sprites = Entry<SpriteUIShader>(72);
  Matrix whole;
  const float depths[] = {2.0f, 9999998.0f, 5.0f, 3.0f};
  const int kinds[] = {kSpriteNormal, kSpriteAdditive, kSpriteNormal, kSpriteNormal};
  for (int i = 0; i < 4; ++i)
    sprites.AddItem(whole, Matrix(), nullptr, {0.25f, 0.25f, 0.25f, 1}, kinds[i], depths[i]);
  std::vector<float> order;
  for (ShaderItem* item = sprites.Queue().Head(); item; item = item->next)
    order.push_back(item->sortDepth);
  EXPECT_EQ(order, (std::vector<float>{5.0f, 3.0f, 2.0f, 9999998.0f}));
  const uint64_t before = sprites.blendSwitches;
  sprites.Draw();
  EXPECT_EQ(sprites.blendSwitches - before, 1u);  // only to additive for the last one
  // Three blended sprites then one added: 0.25^2.2 added to the blended grey.
  const float grey = std::pow(0.25f, 2.2f);
  EXPECT_NEAR(Scene(16, 16)[0], 2.0f * grey, 0.01f);
}

// Line lists take their colour from each vertex and test depth in their Z form.
TEST_F(LineShadersTest, LineListsUseVertexColoursAndTheirDepthTest) {
  auto vertices = [&](float z, uint32_t colour) {
    float data[8] = {-1, 0.05f, z, 0, 1, 0.05f, z, 0};
    std::memcpy(&data[3], &colour, 4);
    std::memcpy(&data[7], &colour, 4);
    return device().VertexTemporaries().Append(data, sizeof(data));
  };
  // A near opaque quad's depth hides the tested list but not the untested one.
  gpu::ClearDepthStencil(set_->depthView, 0.25f, 0);
  Entry<LineListShader>(65).AddItem(vertices(0.5f, 0xFF0000FFu), 2);
  Entry<LineListShader>(65).Draw();
  EXPECT_LT(Column(16, 0), 0.01f);
  Entry<LineListShader>(68).AddItem(vertices(0.5f, 0xFF00FF00u), 2);
  Entry<LineListShader>(68).Draw();
  EXPECT_GT(Column(16, 1), 0.9f);
}

}  // namespace
}  // namespace caldrix
