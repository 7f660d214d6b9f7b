#include "render/shaders/post/smaa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "persist/settings.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/shadertable.h"
#include "render/textures/pictureops.h"
#include "render/texturetest.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// A 3D view pass over a picture that is black below a line of slope 1/3 and white above it
// (a hard, stair-stepped edge), with the anti-aliasing tables in the data library.
class SmaaTest : public test::TextureLibrary {
 protected:
  static constexpr int kSize = 48;
  static void SetUpTestSuite() {
    TextureLibrary::SetUpTestSuite();
    CreateShaders();
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    TextureLibrary::TearDownTestSuite();
  }
  void SetUp() override {
    for (const char* name : {"smaa_area.dds", "smaa_search.dds"})
      Put(std::string("data/default/") + name,
          test::TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/default/" + name));
    Start();
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, nullptr, false);
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderInteractive;
    params.targetSet = set_.get();
    params.options = &options_;
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
    std::vector<uint16_t> pixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float value = Original(x, y);
        for (int c = 0; c < 4; ++c)
          pixels[(y * kSize + x) * 4 + c] = FloatToHalf(c == 3 ? 1.0f : value);
      }
    ASSERT_TRUE(gpu::WritePixels(set_->sceneColour.texture, 0, 0, kSize, kSize,
                                 std::as_bytes(std::span(pixels))));
    gpu::ClearDepthStencil(set_->depthView, 1.0f, 0);
  }
  void TearDown() override {
    RenderPass::Apply(&device().DefaultPass());
    set_.reset();
    TextureLibrary::TearDown();
  }
  static RenderDevice& device() { return *Device(); }
  // The picture: 0 a line of slope 1/3; 1 and 2 the two 45-degree diagonals.
  static inline int shape_ = 0;
  static float Original(int x, int y) {
    switch (shape_) {
      case 1:
        return y - 12 > x ? 1.0f : 0.0f;
      case 2:
        return x + y > kSize ? 1.0f : 0.0f;
      default:
        return 3 * (y - 12) > x ? 1.0f : 0.0f;
    }
  }
  // True where a 4-neighbour has the other colour.
  static bool OnEdge(int x, int y) {
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
      const int nx = x + s[0], ny = y + s[1];
      if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) continue;
      if (Original(nx, ny) != Original(x, y)) return true;
    }
    return false;
  }
  std::vector<float> Reds() {
    std::vector<std::byte> texels(kSize * kSize * 8);
    EXPECT_TRUE(gpu::ReadPixels(set_->sceneColour.renderTargetView, 0, 0, kSize, kSize, texels));
    std::vector<float> reds(kSize * kSize);
    for (size_t i = 0; i < reds.size(); ++i) {
      uint16_t half;
      std::memcpy(&half, texels.data() + i * 8, sizeof(half));
      reds[i] = HalfToFloat(half);
    }
    return reds;
  }

  std::unique_ptr<RenderTargetSet> set_;
  RenderPassOptions options_;
  RenderPass pass_;
};

// Pixels along the stairs get values between black and white; every other pixel keeps its
// colour within 1/255.
TEST_F(SmaaTest, SmoothsAHardEdgeAndLeavesFlatAreas) {
  pass_.headset = true;  // no sharpening afterwards
  SmaaShader* smaa = GetSmaaShader();
  ASSERT_NE(smaa, nullptr);
  ASSERT_TRUE(smaa->IsEnabled());
  smaa->Draw();
  const std::vector<float> reds = Reds();
  int blended = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float red = reds[y * kSize + x];
      if (!OnEdge(x, y)) {
        EXPECT_NEAR(red, Original(x, y), 1.0f / 255.0f) << x << "," << y;
      } else if (red > 0.02f && red < 0.98f) {
        ++blended;
      }
    }
  EXPECT_GE(blended, kSize / 2);
}

// A 45-degree staircase, either way round, is found as a diagonal line: the pixels on both
// sides of it blend by about a quarter, the same all along the line more than a search length
// from its ends, and nothing else changes.
TEST_F(SmaaTest, SmoothsDiagonalStairsEvenly) {
  for (int shape : {1, 2}) {
    shape_ = shape;
    SetUp();
    pass_.headset = true;
    GetSmaaShader()->Draw();
    const std::vector<float> reds = Reds();
    // The white and the black pixel beside the line in row y.
    const auto white = [&](int y) { return shape == 1 ? y - 13 : kSize + 1 - y; };
    const auto black = [&](int y) { return shape == 1 ? y - 12 : kSize - y; };
    const float middleWhite = reds[24 * kSize + white(24)];
    const float middleBlack = reds[24 * kSize + black(24)];
    // Read as one-pixel steps instead, each pixel would blend by only an eighth.
    EXPECT_GT(middleWhite, 0.65f) << shape;
    EXPECT_LT(middleWhite, 0.85f) << shape;
    EXPECT_GT(middleBlack, 0.15f) << shape;
    EXPECT_LT(middleBlack, 0.35f) << shape;
    EXPECT_NEAR(middleWhite + middleBlack, 1.0f, 0.05f) << shape;
    for (int y = 22; y <= 36; ++y) {
      EXPECT_NEAR(reds[y * kSize + white(y)], middleWhite, 1.5f / 255.0f) << shape << " " << y;
      EXPECT_NEAR(reds[y * kSize + black(y)], middleBlack, 1.5f / 255.0f) << shape << " " << y;
    }
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (!OnEdge(x, y)) {
          EXPECT_NEAR(reds[y * kSize + x], Original(x, y), 1.0f / 255.0f) << x << "," << y;
        }
    TearDown();
  }
  shape_ = 0;
  SetUp();
}

// With "AA" off, or while the device renders in its high-quality mode, nothing changes.
TEST_F(SmaaTest, OffWithTheSettingOrInHighQualityMode) {
  Settings settings;  // the program's settings from now on
  settings.AA = false;
  GetSmaaShader()->Draw();
  settings.AA = true;
  device().highQualityMode = true;
  GetSmaaShader()->Draw();
  device().highQualityMode = false;
  const std::vector<float> reds = Reds();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) ASSERT_EQ(reds[y * kSize + x], Original(x, y)) << x << "," << y;
}

// Outside a headset the anti-aliased picture is sharpened too: edge pixels move further from
// the plain anti-aliased values while flat areas still keep theirs.
TEST_F(SmaaTest, SharpensUnlessInAHeadset) {
  pass_.headset = true;
  GetSmaaShader()->Draw();
  const std::vector<float> smoothed = Reds();
  SetUp();
  pass_.headset = false;
  GetSmaaShader()->Draw();
  const std::vector<float> sharpened = Reds();
  int differing = 0;
  for (size_t i = 0; i < smoothed.size(); ++i)
    if (std::abs(smoothed[i] - sharpened[i]) > 1.0f / 255.0f) ++differing;
  EXPECT_GT(differing, 0);
  EXPECT_NEAR(sharpened[0], 0.0f, 1.0f / 255.0f);
  EXPECT_NEAR(sharpened[(kSize - 1) * kSize], 1.0f, 1.0f / 255.0f);
}

}  // namespace
}  // namespace caldrix
