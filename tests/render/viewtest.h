#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "persist/settings.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/shadertable.h"

namespace caldrix::test {

// A device with the shader table, a target set of kSize x kSize and a plan or perspective pass
// over it, for the interface and plan shaders.
class ShaderViewTest : public DeviceTest {
 protected:
  static constexpr int kSize = 128;

  static void SetUpTestSuite() {
    platform::testkit::App();  // text is laid out by the window toolkit
    DeviceTest::SetUpTestSuite();
    CreateShaders();
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    DeviceTest::TearDownTestSuite();
  }
  void SetUp() override {
    GetRenderInputs().environmentReady = true;
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    TopDown(kPassPlan, 100.0f);
  }
  void TearDown() override {
    EndShaderFrame();
    device().dimDepth = 0;
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
  }

  // A pass of `kind` looking straight down at the ground from y = 1000, showing world x and z
  // from -halfExtent to halfExtent (x to the right, z up the picture).
  void TopDown(int kind, float halfExtent, uint32_t mask = kRenderInteractive,
               float eyeHeight = 1000.0f) {
    RenderPassParams params;
    params.kind = kind;
    params.mask = mask;
    params.targetSet = set_.get();
    Matrix view;
    view.m[1][1] = 0.0f;
    view.m[1][2] = -1.0f;
    view.m[2][1] = 1.0f;
    view.m[2][2] = 0.0f;
    view.m[3][2] = eyeHeight;
    Matrix world = view;
    world.Invert();
    params.camera = {view, world};
    Matrix projection;
    projection.m[0][0] = 1.0f / halfExtent;
    projection.m[1][1] = 1.0f / halfExtent;
    projection.m[2][2] = 1.0f / 2000.0f;
    params.projection = projection;
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
  }

  class QueueFunction : public RenderItems {
   public:
    explicit QueueFunction(std::function<void()> queue) : queue_(std::move(queue)) {}
    void Queue() override { queue_(); }

   private:
    std::function<void()> queue_;
  };

  // Renders one frame of what `queue` adds over `clear`.
  void Render(std::function<void()> queue, const float clear[4]) {
    QueueFunction items(std::move(queue));
    device().RenderPasses(&items, clear, nullptr, false);
  }

  // The colour target (8-bit sRGB, where plan passes draw) as a picture.
  platform::Image ReadColour() {
    std::vector<std::byte> texels(kSize * kSize * 4);
    EXPECT_TRUE(
        platform::gpu::ReadPixels(set_->colour.renderTargetView, 0, 0, kSize, kSize, texels));
    platform::Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const std::byte* t = &texels[static_cast<size_t>((y * kSize + x) * 4)];
        image.SetPixel(x, y,
                       {static_cast<uint8_t>(t[0]), static_cast<uint8_t>(t[1]),
                        static_cast<uint8_t>(t[2]), 255});
      }
    return image;
  }

  // The scene colour (linear, 16-bit float) encoded to 8-bit sRGB as a picture shows it.
  platform::Image ReadScene() {
    std::vector<std::byte> texels(kSize * kSize * 8);
    EXPECT_TRUE(
        platform::gpu::ReadPixels(set_->sceneColour.renderTargetView, 0, 0, kSize, kSize, texels));
    platform::Image image(kSize, kSize);
    auto half = [&](size_t at) {
      const uint16_t h = static_cast<uint16_t>(static_cast<uint8_t>(texels[at]) |
                                               (static_cast<uint8_t>(texels[at + 1]) << 8));
      const int exponent = (h >> 10) & 31;
      const float mantissa = static_cast<float>(h & 1023) / 1024.0f;
      return exponent == 0 ? mantissa / 16384.0f : std::ldexp(1.0f + mantissa, exponent - 15);
    };
    auto encode = [](float linear) {
      const float c = std::clamp(linear, 0.0f, 1.0f);
      const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
      return static_cast<uint8_t>(std::lround(s * 255.0f));
    };
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const size_t at = static_cast<size_t>((y * kSize + x) * 8);
        image.SetPixel(x, y, {encode(half(at)), encode(half(at + 2)), encode(half(at + 4)), 255});
      }
    return image;
  }

  template <class T>
  static T& Entry(int index) {
    return *dynamic_cast<T*>(GetShader(index));
  }

  std::unique_ptr<RenderTargetSet> set_;
  RenderPass pass_;
};

}  // namespace caldrix::test
