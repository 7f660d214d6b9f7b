#include "render/framerender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/stringtable.h"
#include "platform/glviewport.h"
#include "platform/testing/testkit.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/renderinputs.h"
#include "render/rendertest.h"
#include "render/shaders/post/postprocess.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

TEST(JitterTableTest, SamplesUseTheTableModulo32) {
  EXPECT_EQ(kJitterTable[0][0], 0.0f);
  EXPECT_EQ(kJitterTable[0][1], 0.0f);
  EXPECT_FLOAT_EQ(kJitterTable[1][0], -0.224644f);
  EXPECT_FLOAT_EQ(kJitterTable[1][1], 0.431068f);
  EXPECT_FLOAT_EQ(kJitterTable[16][0], 0.250988f);
  EXPECT_FLOAT_EQ(kJitterTable[16][1], -0.702991f);
  EXPECT_FLOAT_EQ(kJitterTable[28][0], 0.741935f);
  EXPECT_FLOAT_EQ(kJitterTable[31][0], 0.14098f);
  EXPECT_FLOAT_EQ(kJitterTable[31][1], -0.495994f);
  // Every offset stays inside one pixel before the 1.5 spread.
  for (const auto& entry : kJitterTable) {
    EXPECT_LT(entry[0] * entry[0] + entry[1] * entry[1], 1.0f);
  }
}

// Where a point lands on a 400 x 300 picture, in pixels from the top left.
std::array<float, 2> ScreenPixel(const Matrix& view, const Matrix& projection, const Point3& p) {
  Matrix m = view;
  m.Multiply(projection);
  Point3 ndc;
  m.TransformCoord(ndc, p);
  return {(ndc.x + 1.0f) * 0.5f * 400.0f, (1.0f - ndc.y) * 0.5f * 300.0f};
}

// A perspective sample moves every point by the same part of a pixel, near or far, and by at
// most half a pixel; a plan sample moves its camera by its part of a pixel in world units.
TEST(JitterCameraTest, SamplesMoveThePictureByLessThanAPixel) {
  RenderPass perspective;
  RenderPass::InitDefault(perspective, kPassPerspective, 400, 300);
  perspective.view.SetLookAt({0, 60, -500}, {0, 60, 0}, {0, 1, 0});
  perspective.projection.SetPerspective(1.0f, 400.0f / 300.0f, 1.0f, 48000.0f);
  const Point3 near{5, 62, -480};
  const Point3 far{900, 300, 20000};
  for (int sample = 0; sample < kJitterSamples; ++sample) {
    SCOPED_TRACE(sample);
    const JitteredCamera camera = JitterCamera(perspective, sample, 400, 300);
    const auto nearAt = ScreenPixel(camera.view, camera.projection, near);
    const auto farAt = ScreenPixel(camera.view, camera.projection, far);
    const auto nearWas = ScreenPixel(perspective.view, perspective.projection, near);
    const auto farWas = ScreenPixel(perspective.view, perspective.projection, far);
    for (int axis = 0; axis < 2; ++axis) {
      const float nearMove = nearAt[axis] - nearWas[axis];
      EXPECT_NEAR(nearMove, farAt[axis] - farWas[axis], 2e-3f);
      EXPECT_NEAR(nearMove, camera.jitter[axis], 2e-3f) << "the sun light's offset in pixels";
      EXPECT_LE(std::abs(nearMove), 0.5f);
    }
  }

  RenderPass plan;
  RenderPass::InitDefault(plan, kPassPlan, 400, 300);
  plan.pixelSize = 2.0f;
  const JitteredCamera moved = JitterCamera(plan, 1, 400, 300);
  EXPECT_FLOAT_EQ(moved.jitter[0], 2.0f * 1.5f * kJitterTable[1][0]);
  EXPECT_FLOAT_EQ(moved.view.m[3][0] - plan.view.m[3][0], moved.jitter[0]);
  EXPECT_EQ(moved.projection.m[3][0], plan.projection.m[3][0]);
  const JitteredCamera still = JitterCamera(perspective, 0, 400, 300);
  EXPECT_EQ(still.projection.m[3][0], perspective.projection.m[3][0]);
  EXPECT_EQ(still.jitter[0], 0.0f);
}

TEST(FrameRouteTest, ChoosesAccumulationByMaskModeAndFlags) {
  struct Case {
    uint32_t mask;
    int viewMode;
    bool highQuality;
    bool noAccumulation;
    bool accumulates;
  };
  const Case cases[] = {
      {kRenderInteractive, 0, false, false, false},  // an interactive view: one frame
      {kRenderInteractive, 0, true, false, false},
      {kRenderFinal, 0, false, false, true},   // a final render accumulates
      {kRenderFinal, 1, false, false, false},  // view mode 1 never accumulates
      {kRenderPreviewFirst, 0, false, false, true},
      {0x40, 0, false, false, true},
      {kRenderMirror, 0, false, false, false},  // a mirror only in high-quality mode
      {kRenderMirror, 0, true, false, true},
      {kRenderMirror, 0, true, true, false},  // the no-accumulation flag wins
      {kRenderFinal, 0, false, true, false},
      {kRenderMirror | kRenderInteractive, 0, true, false, false},
  };
  for (const Case& c : cases) {
    RenderPass pass;
    pass.mask = c.mask;
    pass.options.viewMode = c.viewMode;
    EXPECT_EQ(UsesAccumulation(pass, c.highQuality, c.noAccumulation), c.accumulates)
        << "mask " << c.mask << " view mode " << c.viewMode;
  }
}

TEST(FrameRouteTest, LargeOrIntegratedAccumulationIsSynchronous) {
  EXPECT_TRUE(AccumulatesSynchronously(false, 5000, 3000));
  EXPECT_TRUE(AccumulatesSynchronously(false, 3000, 4001));
  EXPECT_TRUE(AccumulatesSynchronously(true, 64, 64));
  EXPECT_FALSE(AccumulatesSynchronously(false, 4000, 4000));
}

TEST(FrameRouteTest, ClearColourUnpacksFromTheLowByte) {
  const std::array<float, 4> rgba = UnpackClearColour(0xFF804000u);
  EXPECT_FLOAT_EQ(rgba[0], 0.0f);
  EXPECT_FLOAT_EQ(rgba[1], 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(rgba[2], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(rgba[3], 1.0f);
}

// Tiles cover the picture, stay inside it, all have one size no larger than the edge, and
// overlap only where the size does not divide evenly.
TEST(PictureTilesTest, TilesCoverThePictureInOneSize) {
  const struct {
    int width, height, edge;
    size_t count;
    int tileWidth, tileHeight;
  } cases[] = {
      {1024, 576, 256, 12, 256, 192},  // even split
      {301, 203, 128, 6, 101, 102},    // the last column and row move back
      {100, 50, 128, 1, 100, 50},      // fits: the whole picture
      {100, 50, 1, 1, 100, 50},        // no tiles asked for
      {2, 3000, 1024, 3, 2, 1000},     // one column
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " / " << c.edge);
    const std::vector<PassRect> tiles = PictureTiles(c.width, c.height, c.edge);
    ASSERT_EQ(tiles.size(), c.count);
    std::vector<int> covered(static_cast<size_t>(c.width) * c.height, 0);
    for (const PassRect& t : tiles) {
      EXPECT_EQ(t.right - t.left, c.tileWidth);
      EXPECT_EQ(t.bottom - t.top, c.tileHeight);
      ASSERT_GE(t.left, 0);
      ASSERT_GE(t.top, 0);
      ASSERT_LE(t.right, c.width);
      ASSERT_LE(t.bottom, c.height);
      for (int y = t.top; y < t.bottom; ++y)
        for (int x = t.left; x < t.right; ++x) ++covered[static_cast<size_t>(y) * c.width + x];
    }
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 0), 0);
  }
}

// A point lands, in the tile's device coordinates, where its pixel of the whole picture lies in
// the tile, for an orthographic and a perspective projection.
TEST(PictureTilesTest, TheTileProjectionKeepsEachPixelInItsPlace) {
  constexpr int kWidth = 300;
  constexpr int kHeight = 200;
  const PassRect tile{200, 100, 300, 200};
  Matrix orthographic;
  orthographic.m[0][0] = 0.01f;
  orthographic.m[1][1] = 0.015f;
  Matrix perspective;
  perspective.SetPerspective(1.0f, 1.5f, 1.0f, 1000.0f);
  for (const Matrix& projection : {orthographic, perspective}) {
    const Matrix tiled = TileProjection(projection, kWidth, kHeight, tile);
    for (const Point3 p : {Point3{10, 20, 50}, Point3{-30, 5, 80}, Point3{40, -35, 120}}) {
      Point3 full;
      Point3 part;
      projection.TransformCoord(full, p);
      tiled.TransformCoord(part, p);
      // Pixel positions from the top left, in the whole picture and in the tile.
      const float fullX = (full.x + 1.0f) * 0.5f * kWidth;
      const float fullY = (1.0f - full.y) * 0.5f * kHeight;
      const float tileX = (part.x + 1.0f) * 0.5f * (tile.right - tile.left);
      const float tileY = (1.0f - part.y) * 0.5f * (tile.bottom - tile.top);
      EXPECT_NEAR(tileX + tile.left, fullX, 1e-3f);
      EXPECT_NEAR(tileY + tile.top, fullY, 1e-3f);
      EXPECT_NEAR(part.z, full.z, 1e-6f);
    }
  }
}

// Cancels at a chosen check and records the percentages shown.
class TestProgress : public RenderProgress {
 public:
  explicit TestProgress(int cancelAtCheck) : cancelAt_(cancelAtCheck) {}
  bool IsCancelled() override { return ++checks_ > cancelAt_ && cancelAt_ >= 0; }
  void SetPos(int percent) override { positions.push_back(percent); }
  void SetText(std::string_view text) override { texts.emplace_back(text); }
  void PumpMessages() override { ++pumps; }
  std::vector<int> positions;
  std::vector<std::string> texts;
  int pumps = 0;

 private:
  int cancelAt_;
  int checks_ = 0;
};

// Counts how often it was queued; can nest a frame or throw.
class TestItems : public RenderItems {
 public:
  void Queue() override {
    ++queued;
    if (nested) {
      const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      Device()->RenderPasses(nullptr, clear, nullptr, false);
    }
    if (throws) throw std::runtime_error("queue failed");
  }
  int queued = 0;
  bool nested = false;
  bool throws = false;
};

class FrameRenderTest : public test::ShaderDeviceTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, kSize, kSize, &output_,
                                     &outputView_, nullptr, nullptr, false, 0, nullptr, 0, 0),
              gpu::Status::kOk);
    set_ = std::make_unique<RenderTargetSet>(kSize, kSize, &outputView_, false);
    RenderPass::InitDefault(pass_, kPassPerspective, kSize, kSize);
    // A tone mapping that leaves the colours as they are (full saturation, no curve), so that
    // the frame's output is the clear colour itself; passes take options once the environment
    // is ready.
    GetRenderInputs().environmentReady = true;
    options_.saturation = 0;
    options_.toneMapStrength = -100;
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderFinal;
    params.targetSet = set_.get();
    params.options = &options_;
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
    device().noAccumulation = false;
    device().highQualityMode = false;
  }
  void TearDown() override {
    RenderPass::Apply(&device().DefaultPass());
    GetRenderInputs().environmentReady = false;
    set_.reset();
  }

  void FillOutput(uint8_t value) {
    std::vector<std::byte> texels(kSize * kSize * 4, std::byte{value});
    ASSERT_TRUE(gpu::WritePixels(output_, 0, 0, kSize, kSize, texels));
  }
  std::vector<uint8_t> ReadOutput() {
    std::vector<std::byte> texels(kSize * kSize * 4);
    EXPECT_TRUE(gpu::ReadPixels(outputView_, 0, 0, kSize, kSize, texels));
    std::vector<uint8_t> bytes(texels.size());
    for (size_t i = 0; i < texels.size(); ++i) bytes[i] = static_cast<uint8_t>(texels[i]);
    return bytes;
  }

  static constexpr uint32_t kSize = 8;
  static constexpr uint32_t kClear = 0xFF996633u;  // r 0x33, g 0x66, b 0x99, a 0xFF
  gpu::Texture output_;
  gpu::View outputView_;
  std::unique_ptr<RenderTargetSet> set_;
  RenderPassOptions options_;
  RenderPass pass_;
};

TEST_F(FrameRenderTest, ShaderTableHoldsThePostProcessShaders) {
  ASSERT_NE(GetCopyShader(), nullptr);
  ASSERT_NE(GetAddSampleShader(), nullptr);
  ASSERT_NE(GetResolveShader(), nullptr);
  EXPECT_TRUE(GetCopyShader()->program);
  EXPECT_EQ(GetCopyShader()->GetKind(), kShaderCopy);
  EXPECT_FALSE(GetShaderTableEntryInfo(kShaderAddSample).standIn);
}

// A single frame and 32 accumulated samples of a static picture agree: the copy, the additive
// sum and the 1/32 resolve lose nothing beyond rounding.
TEST_F(FrameRenderTest, AccumulatedSamplesAverageToOneFrame) {
  device().noAccumulation = true;
  FillOutput(0);
  ASSERT_TRUE(device().RenderFrame(nullptr, kClear, nullptr));
  const std::vector<uint8_t> single = ReadOutput();
  // Uncovered pixels show the albedo target (8-bit sRGB), which the sun light copies into the
  // scene colour: the clear colour comes back within one step of rounding.
  EXPECT_NEAR(single[0], 0x33, 1);
  EXPECT_NEAR(single[1], 0x66, 1);
  EXPECT_NEAR(single[2], 0x99, 1);

  device().noAccumulation = false;
  FillOutput(0);
  TestProgress progress(-1);
  ASSERT_TRUE(device().RenderFrame(nullptr, kClear, &progress));
  const std::vector<uint8_t> accumulated = ReadOutput();
  ASSERT_EQ(accumulated.size(), single.size());
  for (size_t i = 0; i < single.size(); ++i) {
    ASSERT_NEAR(accumulated[i], single[i], 1) << "byte " << i;
  }
  ASSERT_EQ(progress.positions.size(), 32u);
  EXPECT_EQ(progress.positions.front(), 3);
  EXPECT_EQ(progress.positions[15], 50);
  EXPECT_EQ(progress.positions.back(), 100);
  // Each sample names its percent and lets the waiting messages through.
  ASSERT_EQ(progress.texts.size(), 32u);
  EXPECT_EQ(progress.texts[15], AccumulationProgressText(50));
  EXPECT_EQ(progress.pumps, 32);
  EXPECT_EQ(device().jitter[0], 0.0f);
  EXPECT_EQ(device().jitter[1], 0.0f);
  EXPECT_EQ(CurrentPass(), &pass_);
  EXPECT_EQ(device().accumulationWidth, static_cast<int>(kSize));
}

// A cancel after the first sample or after the last leaves the previous pass current and the
// output as it was: a partial sum is never averaged or shown.
TEST_F(FrameRenderTest, CancelledAccumulationLeavesTheOutputAlone) {
  for (const int cancelAt : {0, 1, 63}) {
    FillOutput(0x11);
    TestProgress progress(cancelAt);
    EXPECT_FALSE(device().RenderFrame(nullptr, kClear, &progress)) << cancelAt;
    EXPECT_EQ(CurrentPass(), &pass_);
    EXPECT_EQ(device().renderDepth, 0);
    EXPECT_FALSE(device().passGuard);
    EXPECT_EQ(device().jitter[0], 0.0f);
    const std::vector<uint8_t> output = ReadOutput();
    for (uint8_t byte : output) ASSERT_EQ(byte, 0x11) << "cancel at check " << cancelAt;
  }
}

TEST_F(FrameRenderTest, FrameQueuesItemsOrTheApplicationHook) {
  device().noAccumulation = true;
  int hookCalls = 0;
  SetFrameQueue([&] { ++hookCalls; });
  TestItems items;
  ASSERT_TRUE(device().RenderFrame(&items, kClear, nullptr));
  EXPECT_EQ(items.queued, 1);
  EXPECT_EQ(hookCalls, 0);
  ASSERT_TRUE(device().RenderFrame(nullptr, kClear, nullptr));
  EXPECT_EQ(hookCalls, 1);
  SetFrameQueue(nullptr);
  ASSERT_TRUE(device().RenderFrame(nullptr, kClear, nullptr));
}

// A frame started inside another only clears; the outer frame goes on and the guard is free
// afterwards.
TEST_F(FrameRenderTest, NestedFrameOnlyClears) {
  device().noAccumulation = true;
  TestItems items;
  items.nested = true;
  int hookCalls = 0;
  SetFrameQueue([&] { ++hookCalls; });
  ASSERT_TRUE(device().RenderFrame(&items, kClear, nullptr));
  SetFrameQueue(nullptr);
  EXPECT_EQ(items.queued, 1);
  EXPECT_EQ(hookCalls, 0);
  EXPECT_FALSE(device().passGuard);
}

TEST_F(FrameRenderTest, FailureInsideAFrameReleasesDepthAndGuard) {
  device().noAccumulation = true;
  TestItems items;
  items.throws = true;
  EXPECT_THROW(device().RenderFrame(&items, kClear, nullptr), std::runtime_error);
  EXPECT_EQ(device().renderDepth, 0);
  EXPECT_FALSE(device().passGuard);
}

// The accumulation's progress text is string 10608 with the percent.
TEST(AccumulationProgressTextTest, FillsThePercent) {
  GetStringTable().LoadText("10608\tVizualizace: %d%%\n", "render.txt");
  EXPECT_EQ(AccumulationProgressText(50), "Vizualizace: 50%");
  EXPECT_EQ(AccumulationProgressText(100), "Vizualizace: 100%");
}

// The logo stamp goes over interactive, final and captured frames, after the frame's shaders
// and outside its guard; other passes and frames inside a frame carry none.
TEST_F(FrameRenderTest, LogoStampGoesOverInteractiveFinalAndCapturedFrames) {
  class Stamp : public LogoStamp {
   public:
    void Draw() override {
      masks.push_back(CurrentPass()->mask);
      guardHeld = guardHeld || Device()->passGuard;
    }
    std::vector<uint32_t> masks;
    bool guardHeld = false;
  } stamp;
  SetLogoStamp(&stamp);
  device().noAccumulation = true;
  for (const uint32_t mask : {kRenderInteractive, kRenderFinal, kRenderCapture, kRenderPreviewFirst,
                              kRenderMirror, kRenderProbe}) {
    pass_.mask = mask;
    TestItems items;
    ASSERT_TRUE(device().RenderFrame(&items, kClear, nullptr)) << mask;
  }
  EXPECT_EQ(stamp.masks, (std::vector<uint32_t>{kRenderInteractive, kRenderFinal, kRenderCapture}));
  EXPECT_FALSE(stamp.guardHeld);
  // A frame inside another only clears: no second stamp.
  pass_.mask = kRenderFinal;
  stamp.masks.clear();
  TestItems nested;
  nested.nested = true;
  ASSERT_TRUE(device().RenderFrame(&nested, kClear, nullptr));
  EXPECT_EQ(stamp.masks.size(), 1u);
  SetLogoStamp(nullptr);
  ASSERT_TRUE(device().RenderFrame(&nested, kClear, nullptr));
  EXPECT_EQ(stamp.masks.size(), 1u);
}

// Copying into a target of another size draws in a temporary pass and puts the previous pass
// and its viewport back.
TEST_F(FrameRenderTest, CopyToAnotherSizeRestoresThePass) {
  gpu::Texture small;
  gpu::View smallView;
  ASSERT_EQ(CreateTextureWithViews(gpu::Format::kR8G8B8A8Unorm, 1, 1, &small, &smallView, nullptr,
                                   nullptr, false, 0, nullptr, 0, 0),
            gpu::Status::kOk);
  device().noAccumulation = true;
  ASSERT_TRUE(device().RenderFrame(nullptr, kClear, nullptr));
  GetCopyShader()->Copy(smallView, set_->sceneColour.shaderResourceView, 1, 1);
  EXPECT_EQ(CurrentPass(), &pass_);
  std::array<std::byte, 4> texel{};
  ASSERT_TRUE(gpu::ReadPixels(smallView, 0, 0, 1, 1, texel));
  // The clear colour through the albedo target's 8-bit sRGB, as above.
  EXPECT_NEAR(static_cast<int>(texel[0]), 0x33, 1);
  EXPECT_NEAR(static_cast<int>(texel[2]), 0x99, 1);
}

// Only the outermost interactive frame of the whole scene reaches the window, with the sync
// interval of "Vsync" (off without settings); previews and other passes never do.
TEST_F(FrameRenderTest, InteractiveFramesArePresented) {
  platform::testkit::App();
  platform::GlViewport viewport;
  ASSERT_TRUE(viewport.Create(nullptr, platform::Rect::FromSize(0, 0, 64, 64)));
  ASSERT_EQ(viewport.SurfaceSize().width, device().width);
  device().swapChain = &viewport;
  device().noAccumulation = true;
  const uint64_t before = device().presentCount;
  device().lastSyncInterval = -1;

  ASSERT_TRUE(device().RenderFrame(nullptr, kClear, nullptr));  // a final render
  EXPECT_EQ(device().presentCount, before);
  pass_.mask = kRenderInteractive;
  TestItems items;
  ASSERT_TRUE(device().RenderFrame(&items, kClear, nullptr));  // a preview
  EXPECT_EQ(device().presentCount, before);
  EXPECT_EQ(device().lastSyncInterval, -1);
  pass_.headset = true;
  ASSERT_TRUE(device().RenderFrame(nullptr, kClear, nullptr));
  EXPECT_EQ(device().presentCount, before);
  pass_.headset = false;
  ASSERT_TRUE(device().RenderFrame(nullptr, kClear, nullptr));
  EXPECT_EQ(device().presentCount, before + 1);
  EXPECT_EQ(device().lastSyncInterval, 0);

  // Headless there is nothing to show.
  device().swapChain = nullptr;
  ASSERT_TRUE(device().RenderFrame(nullptr, kClear, nullptr));
  EXPECT_EQ(device().presentCount, before + 1);
  pass_.mask = kRenderFinal;
}

}  // namespace
}  // namespace caldrix
