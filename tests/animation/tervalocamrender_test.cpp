#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "animation/registertypes.h"
#include "animation/tervalocam.h"
#include "animation/tourtransition.h"
#include "foundation/text/fontlist.h"
#include "materials/familyfixture.h"
#include "render/device/renderpass.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "platform/testing/testkit.h"
#include "render/rendertest.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

// A progress whose cancel request stands from the start.
class StoppedProgress : public RenderProgress {
 public:
  bool IsCancelled() override { return true; }
  void SetPos(int) override {}
};

// Tours drawn on the headless device into targets of their own.
class TourRenderTest : public test::FamilyTest<&RegisterAnimation, test::ShaderDeviceTest> {
 protected:
  static constexpr int kSide = 32;
  // Captions are laid out with the installed fonts.
  static void SetUpTestSuite() {
    platform::testkit::App();
    BuildInstalledFontList();
    FamilyTest::SetUpTestSuite();
  }
  void SetUp() override {
    FamilyTest::SetUp();
    RenderPass::InitDefault(pass_, kPassPerspective, kSide, kSide);
    pass_.projection.SetPerspective(1.0f, 1.0f, 6.0f, 48000.0f);
    // A walkthrough's pass: the tour's frames are interactive ones, one sample each.
    pass_.options.viewMode = 1;
    RenderPass::Apply(&pass_);
  }
  void TearDown() override {
    RenderPass::Apply(&device().DefaultPass());
    for (Object* object : made_) table.QueueDelete(object);
    table.FlushDeletes();
    FamilyTest::TearDown();
  }
  // A straight tour of three stops whose middle stop starts a wipe; it plays.
  TervaloCam* WipeTour() {
    auto* tour = dynamic_cast<TervaloCam*>(table.CreateObject(TervaloCam::TypeId));
    if (!tour) return nullptr;
    made_.push_back(tour);
    std::vector<int32_t> corners(3, 0);
    tour->InitFromPoints({{0, 0, 0}, {240, 0, 0}, {480, 0, 0}}, corners, false);
    tour->path.curves[0]->points[1].data[TervaloCam::kTransitionSlot] = 4.0f;
    tour->Update();
    tour->playing = true;
    return tour;
  }
  static std::array<uint8_t, 4> OutputAt(const TransitionTargets& targets, uint32_t x,
                                         uint32_t y) {
    std::array<uint8_t, 4> rgba{};
    EXPECT_TRUE(gpu::ReadPixels(targets.output.renderTargetView, x, y, 1, 1,
                                std::as_writable_bytes(std::span(rgba))));
    return rgba;
  }
  // The first frame of a running transition, or -1.
  static int32_t FirstTransitionFrame(const TervaloCam& tour) {
    for (size_t i = 0; i < tour.transitionFrames().size(); ++i)
      if (tour.transitionFrames()[i]) return static_cast<int32_t>(i);
    return -1;
  }

  RenderPass pass_;
  std::vector<Object*> made_;
};

TEST_F(TourRenderTest, ATourWithoutFramesIsNeverRendered) {
  auto* tour = dynamic_cast<TervaloCam*>(table.CreateObject(TervaloCam::TypeId));
  ASSERT_NE(tour, nullptr);
  made_.push_back(tour);
  TransitionTargets targets(kSide, kSide, nullptr);
  ASSERT_TRUE(targets.IsReady());
  EXPECT_FALSE(tour->RenderFrame(targets, 0, false, nullptr));
  EXPECT_FALSE(tour->RenderPointView(targets));
}

TEST_F(TourRenderTest, FramesRenderAtClampedIndices) {
  TervaloCam* tour = WipeTour();
  ASSERT_NE(tour, nullptr);
  TransitionTargets targets(kSide, kSide, nullptr);
  ASSERT_TRUE(targets.IsReady());
  EXPECT_TRUE(tour->RenderFrame(targets, -5, false, nullptr));
  EXPECT_TRUE(tour->RenderFrame(targets, 1 << 20, false, nullptr));
  EXPECT_TRUE(tour->RenderPointView(targets));
  // The pass that was current is current again.
  EXPECT_EQ(CurrentPass(), &pass_);
}

// A stop asked for while the transition picture is drawn leaves the main view and the blend
// undrawn: the output keeps what it had.
TEST_F(TourRenderTest, ACancelDuringTheTransitionPictureStopsTheFrame) {
  TervaloCam* tour = WipeTour();
  ASSERT_NE(tour, nullptr);
  tour->BuildFrames();
  const int32_t index = FirstTransitionFrame(*tour);
  ASSERT_GE(index, 0);
  TransitionTargets targets(kSide, kSide, nullptr);
  ASSERT_TRUE(targets.IsReady());
  const float marker[4] = {1.0f, 0.0f, 1.0f, 1.0f};
  gpu::ClearRenderTarget(targets.output.renderTargetView, marker);
  StoppedProgress stop;
  EXPECT_FALSE(tour->RenderFrame(targets, index, false, &stop));
  EXPECT_EQ(OutputAt(targets, 16, 16), (std::array<uint8_t, 4>{255, 0, 255, 255}));
  EXPECT_EQ(targets.set->outputView, &targets.output.renderTargetView);
  EXPECT_EQ(CurrentPass(), &pass_);
  // Without the stop the frame draws over it.
  EXPECT_TRUE(tour->RenderFrame(targets, index, false, nullptr));
  EXPECT_NE(OutputAt(targets, 16, 16), (std::array<uint8_t, 4>{255, 0, 255, 255}));
}

// The caption of the stop a frame's segment starts from is laid out and queued with the frame;
// a cube face (face camera) leaves it out.
TEST_F(TourRenderTest, AFrameQueuesTheCaptionOfItsStop) {
  TervaloCam* tour = WipeTour();
  ASSERT_NE(tour, nullptr);
  TourCaption* caption = tour->CaptionOf(0);
  ASSERT_NE(caption, nullptr);
  caption->enabled = true;
  caption->text.SetPlainText("Terasa", 0, 0, 0, 0xFFFFFFFFu);
  TransitionTargets targets(kSide, kSide, nullptr);
  ASSERT_TRUE(targets.IsReady());
  EXPECT_TRUE(tour->RenderFrame(targets, 0, true, nullptr));
  EXPECT_FALSE(caption->text.HasLayout());
  EXPECT_TRUE(tour->RenderFrame(targets, 0, false, nullptr));
  EXPECT_TRUE(caption->text.HasLayout());
}

// The caption reaches the picture: a large white caption in the middle of a frame of an empty
// design lights pixels there that stay dark without it.
TEST_F(TourRenderTest, TheCaptionShowsInTheFramesPicture) {
  // The passes carry their pixel size once the design's environment is in place, as in the
  // program: the caption is placed in pass pixels.
  GetRenderInputs().environmentReady = true;
  struct Restore {
    ~Restore() { GetRenderInputs().environmentReady = false; }
  } restore;
  TervaloCam* tour = WipeTour();
  ASSERT_NE(tour, nullptr);
  tour->playing = false;
  TourCaption* caption = tour->CaptionOf(0);
  ASSERT_NE(caption, nullptr);
  caption->text.SetPlainText("MMMM", 0, 0, 0, 0xFFFFFFFFu);
  caption->fontSize = 250;
  caption->shadow = false;
  TransitionTargets targets(kSide, kSide, nullptr);
  ASSERT_TRUE(targets.IsReady());
  const auto brightPixels = [&] {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide * kSide * 4));
    EXPECT_TRUE(gpu::ReadPixels(targets.output.renderTargetView, 0, 0, kSide, kSide,
                                std::as_writable_bytes(std::span(rgba))));
    int count = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
      if (rgba[i] > 200 && rgba[i + 1] > 200 && rgba[i + 2] > 200) ++count;
    return count;
  };
  caption->enabled = false;
  ASSERT_TRUE(tour->RenderFrame(targets, 0, false, nullptr));
  EXPECT_EQ(brightPixels(), 0);
  caption->enabled = true;
  caption->text.ReleaseLayout();
  ASSERT_TRUE(tour->RenderFrame(targets, 0, false, nullptr));
  EXPECT_GT(brightPixels(), 20);
  // The still view from a stop shows it too.
  ASSERT_TRUE(tour->RenderPointView(targets));
  EXPECT_GT(brightPixels(), 20);
}

}  // namespace
}  // namespace caldrix
