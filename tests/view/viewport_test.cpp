// The viewport and the view windows through the window toolkit's own input path.
#include "view/viewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "persist/nativepath.h"
#include "platform/application.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/testing/testkit.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/probemgr.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"
#include "support/tempdir.h"
#include "ui/uitestwindows.h"
#include "view/view.h"
#include "viewfixture.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;

// A shown view in a top-level window, its viewport recording what reaches the controls.
class ViewportTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    kit::App();
    ASSERT_TRUE(frame_.Create(nullptr, platform::Rect::FromSize(120, 100, 420, 320)));
    ASSERT_TRUE(view.Create(&frame_, {0, 0, 420, 320}));
    ASSERT_TRUE(kit::ShowActive(frame_));
    kit::Pump();
    viewportWnd = view.ownViewport();
    ASSERT_NE(viewportWnd, nullptr);
  }
  void TearDown() override {
    view.Destroy();
    frame_.Destroy();
    kit::Pump();
    ViewTest::TearDown();
  }

  platform::Point Centre() const {
    const platform::Rect client = viewportWnd->ClientRect();
    return {client.Width() / 2, client.Height() / 2};
  }

  platform::Wnd frame_;
  Viewport* viewportWnd = nullptr;
};

TEST_F(ViewportTest, ADoubleClickReachesTheControlsAsTwoPresses) {
  kit::DoubleClick(*viewportWnd, {30, 40});
  kit::Pump();
  EXPECT_EQ(control.events, (std::vector<std::string>{"ldown", "lup", "ldown", "lup"}));
  for (const WindowPoint& p : control.points) {
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
  }
}

TEST_F(ViewportTest, EveryWheelMessageIsOneStepOfItsSign) {
  kit::Wheel(*viewportWnd, Centre(), 120);
  kit::Wheel(*viewportWnd, Centre(), -360);
  kit::Pump();
  EXPECT_EQ(control.wheel, (std::vector<int>{1, -1}));
  // The wheel's point is on the screen.
  ASSERT_EQ(control.points.size(), 2u);
  const platform::Point screen = viewportWnd->ClientToScreen(Centre());
  EXPECT_EQ(control.points[0].x, screen.x);
  EXPECT_EQ(control.points[0].y, screen.y);
}

TEST_F(ViewportTest, EventsStopAtTheFirstControlThatConsumesThem) {
  RecordingControl first;
  first.consume = true;
  viewHost.controls = {nullptr, &first, &control};
  kit::Click(*viewportWnd, {10, 10}, platform::MouseButton::kRight);
  kit::Pump();
  EXPECT_EQ(first.events, (std::vector<std::string>{"rdown", "rup"}));
  EXPECT_TRUE(control.events.empty());
  // Nothing is dispatched while the program shuts down.
  viewHost.shuttingDown = true;
  kit::Click(*viewportWnd, {10, 10}, platform::MouseButton::kMiddle);
  kit::Pump();
  EXPECT_EQ(first.events.size(), 2u);
}

TEST_F(ViewportTest, KeysGoThroughTheApplicationsKeyDispatch) {
  kit::MoveTo(*viewportWnd, {50, 50});
  kit::Pump();
  EXPECT_TRUE(viewportWnd->HasFocus());
  EXPECT_FALSE(control.moves.empty());
  kit::Key('A');
  kit::Pump();
  EXPECT_EQ(control.keys, (std::vector<int>{'A', -'A'}));
}

TEST_F(ViewportTest, TheMouseTakesTheFocusUnlessADialogIsOpen) {
  platform::Wnd other;
  ASSERT_TRUE(other.Create(&frame_, {0, 0, 10, 10}));
  other.Show(true);
  {
    kit::ForeignWindow dialog(kit::ForeignWindow::Kind::kModal);
    kit::Pump();
    kit::MoveTo(*viewportWnd, {60, 60});
    kit::Pump();
    EXPECT_FALSE(viewportWnd->HasFocus());
  }
  kit::Pump();
  other.SetFocus();
  kit::Pump();
  ASSERT_FALSE(viewportWnd->HasFocus());
  kit::MoveTo(*viewportWnd, {70, 60});
  kit::Pump();
  EXPECT_TRUE(viewportWnd->HasFocus());
  other.Destroy();
}

TEST_F(ViewportTest, ClosingTheViewportClosesTheFrameInstead) {
  viewportWnd->PostClose();
  kit::Pump();
  EXPECT_EQ(viewHost.closeRequests, 1);
  EXPECT_TRUE(viewportWnd->IsWindow());
}

TEST_F(ViewportTest, OfThreeDroppedFilesOnlyTheFirstOpens) {
  EXPECT_TRUE(
      kit::DropUrls(*viewportWnd, Centre(),
                    {"file:///tmp/first.oyp", "file:///tmp/second.oyp", "file:///tmp/third.oyp"}));
  kit::Pump();
  EXPECT_EQ(viewHost.opened, std::vector<std::string>{"/tmp/first.oyp"});
}

// The same over the program's render device with its shader table.
class ViewportRenderTest : public ViewportTest {
 protected:
  static void SetUpTestSuite() { device_ = MakeSuiteDevice(); }
  static void TearDownTestSuite() { ReleaseSuiteDevice(device_); }

  static inline RenderDevice* device_ = nullptr;
};

TEST_F(ViewportTest, WithoutADeviceThereAreNoTargetsAndNoFrame) {
  EXPECT_EQ(viewportWnd->TargetSet(), nullptr);
  view.Draw();
  EXPECT_FALSE(viewportWnd->PresentFrame());
}

TEST_F(ViewportRenderTest, TargetsFollowTheSizeAndNeverGoBelowSixteen) {
  RenderTargetSet* set = viewportWnd->TargetSet();
  ASSERT_NE(set, nullptr);
  const platform::Size size = viewportWnd->ClientSize();
  EXPECT_EQ(set->width, size.width);
  EXPECT_EQ(set->height, size.height);
  view.Move({0, 0, 5, 5});
  kit::Pump();
  set = viewportWnd->TargetSet();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->width, 16);
  EXPECT_EQ(set->height, 16);
  EXPECT_EQ(viewportWnd->ClientSize(), (platform::Size{16, 16}));
}

// Switching between the plan and the perspective view shows and hides the scroll bars: the
// view goes back and forth between two sizes and takes back the set it had at each, while a
// third size gets a set of its own.
TEST_F(ViewportRenderTest, TheSetOfTheSizeBeforeComesBackWhenTheViewReturnsToIt) {
  auto setAt = [this](int width, int height) {
    view.Move({0, 0, width, height});
    kit::Pump();
    RenderTargetSet* set = viewportWnd->TargetSet();
    EXPECT_NE(set, nullptr);
    return set ? std::pair{set->serialNumber, platform::Size{set->width, set->height}}
               : std::pair{0u, platform::Size{}};
  };
  const auto first = setAt(300, 200);
  const auto second = setAt(260, 180);
  EXPECT_NE(second.first, first.first);
  EXPECT_NE(second.second, first.second);
  EXPECT_EQ(setAt(300, 200), first);
  EXPECT_EQ(setAt(260, 180), second);
  const auto third = setAt(200, 150);
  EXPECT_NE(third.first, first.first);
  EXPECT_NE(third.first, second.first);
  EXPECT_EQ(third.second, viewportWnd->ClientSize());
  // A frame on a set taken back is drawn and shown.
  EXPECT_EQ(setAt(260, 180), second);
  view.Draw();
  EXPECT_EQ(view.CurrentRecord().pass.targetSet, viewportWnd->TargetSet());
  EXPECT_FALSE(kit::Grab(*viewportWnd).IsEmpty());
}

// The perspective drawn ahead while the plan shows its scroll bars goes into targets of the
// size without them: the switch takes that set as it is, and the plan's waits for the way back.
TEST_F(ViewportRenderTest, ThePerspectiveDrawnAheadInThePlanLeavesItsSetForTheSwitch) {
  view.SetViewKind(View::kPlan, false);
  kit::Pump();
  RenderTargetSet* plan = viewportWnd->TargetSet();
  ASSERT_NE(plan, nullptr);
  const uint32_t planSerial = plan->serialNumber;
  const platform::Rect client = view.ClientRect();
  ASSERT_LT(plan->width, client.Width()) << "the plan shows its scroll bars";
  view.WarmPerspective();
  EXPECT_EQ(viewportWnd->TargetSet()->serialNumber, planSerial) << "the plan keeps its own";
  RenderTargetSet* ahead = viewportWnd->TargetSetForSize(client.Width(), client.Height());
  ASSERT_NE(ahead, nullptr);
  const uint32_t aheadSerial = ahead->serialNumber;
  EXPECT_TRUE(RenderTargetSet::IsMade(ahead->sceneColour)) << "drawn into";
  EXPECT_EQ(viewportWnd->TargetSetForSize(plan->width, plan->height), nullptr)
      << "the current size needs no set ahead";
  view.SetViewKind(View::kPerspective, false);
  kit::Pump();
  RenderTargetSet* perspective = viewportWnd->TargetSet();
  ASSERT_NE(perspective, nullptr);
  EXPECT_EQ(perspective->serialNumber, aheadSerial);
  view.Draw();
  EXPECT_EQ(view.CurrentRecord().pass.targetSet, perspective);
  view.SetViewKind(View::kPlan, false);
  kit::Pump();
  EXPECT_EQ(viewportWnd->TargetSet()->serialNumber, planSerial);
}

TEST_F(ViewportRenderTest, AFrameIsDrawnAndShown) {
  view.SetCamera(View::kPerspective, {500, 100, -400}, {500, 100, 600});
  view.Draw();
  EXPECT_EQ(view.CurrentRecord().pass.targetSet, viewportWnd->TargetSet());
  const platform::Image picture = kit::Grab(*viewportWnd);
  ASSERT_FALSE(picture.IsEmpty());
  // Nothing but the clear colour: an even grey.
  const platform::Color centre = picture.Pixel(picture.width() / 2, picture.height() / 2);
  EXPECT_EQ(centre.r, centre.g);
  EXPECT_EQ(centre.g, centre.b);
  EXPECT_GT(centre.r, 0);
}

// On a slow device (here any device: no budget) a camera that keeps moving is drawn at half
// size and shown at the full one; the tools go on measuring the full picture, and once the
// camera has rested the full frame is owed and drawn.
TEST_F(ViewportRenderTest, AMovingCameraIsDrawnCoarseAndTheFullFrameFollowsAtRest) {
  kit::TestClock clock;
  view.coarseFrames().budgetMs = 0.0;
  RenderTargetSet* full = viewportWnd->TargetSet();
  ASSERT_NE(full, nullptr);
  view.SetCamera(View::kPerspective, {500, 100, -400}, {500, 100, 600});
  view.Draw();
  EXPECT_FALSE(view.LastFrameCoarse()) << "a change after a rest is drawn in full";
  view.SetCamera(View::kPerspective, {520, 100, -400}, {500, 100, 600});
  view.Draw();
  EXPECT_TRUE(view.LastFrameCoarse());
  EXPECT_EQ(view.CurrentRecord().pass.targetSet, full);
  EXPECT_EQ(view.CurrentRecord().pass.width, full->width);
  const platform::Image shown = kit::Grab(*viewportWnd);
  ASSERT_FALSE(shown.IsEmpty());
  const platform::Size size = viewportWnd->ClientSize();
  EXPECT_EQ(shown.width(), size.width);
  EXPECT_EQ(shown.height(), size.height);
  const platform::Color centre = shown.Pixel(shown.width() / 2, shown.height() / 2);
  EXPECT_GT(centre.r, 0) << "the coarse picture is shown, scaled up";
  EXPECT_FALSE(view.FullFrameDue()) << "the camera may go on moving";
  kit::AdvanceClock(static_cast<int>(CoarseFrames::kRestMs));
  EXPECT_TRUE(view.FullFrameDue());
  view.Draw();
  EXPECT_FALSE(view.LastFrameCoarse());
  EXPECT_FALSE(view.FullFrameDue());
  // The plan is never drawn smaller: its moving frames keep the full targets and leave out only
  // the anti-aliasing, and its full frame follows at rest too.
  view.SetViewKind(View::kPlan, false);
  view.Draw();
  view.SetCamera(View::kPlan, {600, 1500, 500}, {600, 0, 500});
  view.Draw();
  EXPECT_TRUE(view.LastFrameCoarse());
  EXPECT_EQ(view.CurrentRecord().pass.targetSet, viewportWnd->TargetSet());
  EXPECT_EQ(view.CurrentRecord().pass.width, viewportWnd->TargetSet()->width);
  kit::AdvanceClock(static_cast<int>(CoarseFrames::kRestMs));
  EXPECT_TRUE(view.FullFrameDue());
  view.Draw();
  EXPECT_FALSE(view.LastFrameCoarse());
}

// A still plan frame that would draw what the last one drew shows the last picture again; a
// frame after the camera moved, and the full frame after a moving one, are drawn.
TEST_F(ViewportRenderTest, AStillPlanShowsItsLastPictureAgain) {
  kit::TestClock clock;
  RenderDevice* device = Device();
  ASSERT_NE(device, nullptr);
  view.SetViewKind(View::kPlan, false);
  view.SetCamera(View::kPlan, {600, 1500, 500}, {600, 0, 500});
  view.Draw();
  const uint64_t kept = device->frameReuse.framesKept;
  view.Draw();
  EXPECT_EQ(device->frameReuse.framesKept, kept + 1);
  kit::AdvanceClock(1000);
  view.SetCamera(View::kPlan, {620, 1500, 500}, {620, 0, 500});
  view.Draw();
  EXPECT_EQ(device->frameReuse.framesKept, kept + 1) << "the camera moved";
  view.Draw();
  EXPECT_EQ(device->frameReuse.framesKept, kept + 2);
  // A moving plan's frame is not the full one: the frame at rest draws it.
  view.coarseFrames().budgetMs = 0.0;
  view.SetCamera(View::kPlan, {640, 1500, 500}, {640, 0, 500});
  view.Draw();
  ASSERT_TRUE(view.LastFrameCoarse());
  kit::AdvanceClock(static_cast<int>(CoarseFrames::kRestMs));
  const uint64_t beforeRest = device->frameReuse.framesKept;
  view.Draw();
  EXPECT_FALSE(view.LastFrameCoarse());
  EXPECT_EQ(device->frameReuse.framesKept, beforeRest) << "the full picture is drawn at rest";
}

// A plan moved by parts of a pixel while it moves: its moving frames are drawn on whole pixels
// of the picture, so those after the first slide, while the view keeps the camera where it was
// put; the frame at rest is drawn at that camera, the picture of a still frame there.
TEST_F(ViewportRenderTest, APlanMovedByPartsOfAPixelSlidesAndRestsWhereItWasPut) {
  kit::TestClock clock;
  RenderDevice* device = Device();
  ASSERT_NE(device, nullptr);
  view.SetViewKind(View::kPlan, false);
  view.SetCamera(View::kPlan, {600, 1500, 500}, {600, 0, 500});
  view.Draw();
  view.coarseFrames().budgetMs = 0.0;
  const uint64_t panned = device->frameReuse.framesPanned;
  Point3 eye{600, 1500, 500};
  for (int step = 1; step <= 4; ++step) {
    eye.x += 3.37f;
    eye.z -= 1.21f;
    view.SetCamera(View::kPlan, eye, {eye.x, 0, eye.z});
    const Matrix exact = view.CurrentRecord().pass.view;
    view.Draw();
    EXPECT_TRUE(view.LastFrameCoarse()) << "step " << step;
    EXPECT_EQ(view.CurrentRecord().pass.view, exact) << "step " << step;
  }
  EXPECT_EQ(device->frameReuse.framesPanned, panned + 3);
  kit::AdvanceClock(static_cast<int>(CoarseFrames::kRestMs));
  view.Draw();
  EXPECT_FALSE(view.LastFrameCoarse());
  const platform::Image rested = kit::Grab(*viewportWnd);
  // The same camera reached by a single change after a rest.
  view.coarseFrames().budgetMs = CoarseFrames::kBudgetMs;
  view.SetCamera(View::kPlan, {600, 1500, 500}, {600, 0, 500});
  view.Draw();
  kit::AdvanceClock(1000);
  view.SetCamera(View::kPlan, eye, {eye.x, 0, eye.z});
  view.Draw();
  ASSERT_FALSE(view.LastFrameCoarse());
  const platform::Image still = kit::Grab(*viewportWnd);
  ASSERT_FALSE(rested.IsEmpty());
  ASSERT_EQ(still.size(), rested.size());
  int differing = 0;
  for (int y = 0; y < rested.height(); ++y)
    for (int x = 0; x < rested.width(); ++x) {
      const platform::Color a = rested.Pixel(x, y);
      const platform::Color b = still.Pixel(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
    }
  EXPECT_EQ(differing, 0) << "the picture at rest is the still frame's at the camera put";
}

// A plan dragged across by whole pixels, as the mouse drags it: the moving frames after the
// first move the last picture and draw only what that uncovers; the full frame at rest is drawn
// whole, the picture a full redraw gives.
TEST_F(ViewportRenderTest, APlanDraggedByWholePixelsMovesItsPictureAndIsDrawnWholeAtRest) {
  kit::TestClock clock;
  RenderDevice* device = Device();
  ASSERT_NE(device, nullptr);
  view.SetViewKind(View::kPlan, false);
  view.SetCamera(View::kPlan, {600, 1500, 500}, {600, 0, 500});
  view.Draw();
  view.coarseFrames().budgetMs = 0.0;
  const ViewRecord start = view.CurrentRecord();
  const uint64_t panned = device->frameReuse.framesPanned;
  for (int step = 1; step <= 4; ++step) {
    WindowPoint origin{100, 100};
    WindowPoint at{100 + 3 * step, 100};
    view.PanDrag(at, origin, start.eye, start.target);
    view.Draw();
    EXPECT_TRUE(view.LastFrameCoarse()) << "step " << step;
  }
  EXPECT_EQ(device->frameReuse.framesPanned, panned + 3);
  kit::AdvanceClock(static_cast<int>(CoarseFrames::kRestMs));
  view.Draw();
  EXPECT_FALSE(view.LastFrameCoarse());
  EXPECT_EQ(device->frameReuse.framesPanned, panned + 3) << "the full picture is drawn whole";
  const platform::Image rested = kit::Grab(*viewportWnd);
  device->frameReuse.Forget();
  view.Draw();
  const platform::Image redrawn = kit::Grab(*viewportWnd);
  ASSERT_FALSE(rested.IsEmpty());
  ASSERT_EQ(redrawn.size(), rested.size());
  int differing = 0;
  for (int y = 0; y < rested.height(); ++y)
    for (int x = 0; x < rested.width(); ++x) {
      const platform::Color a = rested.Pixel(x, y);
      const platform::Color b = redrawn.Pixel(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
    }
  EXPECT_EQ(differing, 0) << "the picture at rest is a full redraw's";
}

// The design view, a picture saved from it and the walkthrough each render for a purpose of
// their own: a capture taken for one is taken anew for the next, in the frame that changes.
TEST_F(ViewportRenderTest, EachRenderPurposeCapturesTheProbesAnew) {
  // The picture's progress dialog reads its resources.
  ProgramData data;
  // Small probes keep the captures quick; the device's own come back afterwards.
  std::unique_ptr<ProbeMgr> kept = std::exchange(device_->probeMgr, nullptr);
  device_->probeMgr = std::make_unique<ProbeMgr>(16, true);
  struct PutBack {
    std::unique_ptr<ProbeMgr>& slot;
    std::unique_ptr<ProbeMgr> kept;
    ~PutBack() { slot = std::move(kept); }
  } putBack{device_->probeMgr, std::move(kept)};
  const ProbeMgr& probes = *device_->probeMgr;
  settings.RP_Design |= kEffectProbes;
  settings.RP_Screenshot |= kEffectProbes;
  view.SetCamera(View::kPerspective, {500, 100, -400}, {500, 100, 600});
  view.SetViewKind(View::kPerspective, true);
  TempDir dir;
  const std::string picture = PortableFromNative(dir.path() / "probes.png");

  view.Draw();
  EXPECT_EQ(probes.capturePurpose, kPurposeDesignView);
  EXPECT_EQ(probes.state, ProbeMgr::kComplete);
  ASSERT_TRUE(view.SaveViewImage(picture, 48, 32));
  EXPECT_EQ(probes.capturePurpose, kPurposePicture);
  EXPECT_EQ(probes.state, ProbeMgr::kComplete);
  view.Draw();
  EXPECT_EQ(probes.capturePurpose, kPurposeDesignView);
  scene->walkthrough = true;
  view.Draw();
  EXPECT_EQ(probes.capturePurpose, kPurposeWalkthrough);
  EXPECT_EQ(probes.state, ProbeMgr::kComplete);
  scene->walkthrough = false;
}

// The endless middle drag: a pan tool's part of it, on the view's pan.
class PanControl : public RecordingControl {
 public:
  explicit PanControl(View& view) : view_(view) {}
  bool OnMButtonDown(WindowPoint p) override {
    start = p;
    eye0 = view_.CurrentRecord().eye;
    target0 = view_.CurrentRecord().target;
    view_.viewport()->SetCapture();
    dragging = true;
    return true;
  }
  bool OnMouseMove(WindowPoint p) override {
    if (!dragging) return false;
    view_.PanDrag(p, start, eye0, target0);
    return true;
  }
  bool OnMButtonUp(WindowPoint) override {
    view_.viewport()->ReleaseCapture();
    dragging = false;
    return true;
  }

  WindowPoint start;
  Point3 eye0;
  Point3 target0;
  bool dragging = false;

 private:
  View& view_;
};

using XvfbViewportTest = ViewportTest;

TEST_F(XvfbViewportTest, AMiddleDragPastTheLeftEdgeComesBackAtTheRightWithoutAJump) {
  // The pan stays within the terrain's lot, which covers the drawing (3000 x 3000 inches).
  terrain->tileSize = 300.0f;
  scene->BuildGrid();
  PanControl pan(view);
  viewHost.controls = {&pan};
  view.SetCamera(View::kPlan, {1500, 400, 1500}, {1500, 0, 1500});
  const int width = viewportWnd->ClientSize().width;
  kit::MoveTo(*viewportWnd, {40, 100});
  kit::Press(*viewportWnd, {40, 100}, platform::MouseButton::kMiddle);
  kit::MoveTo(*viewportWnd, {10, 100});
  kit::Pump();
  const float perPixel = view.ScreenDeltaToWorld(1.0f, 0.0f).x;
  EXPECT_NEAR(view.CurrentRecord().eye.x, 1500.0f + 30.0f * perPixel, 0.01f);

  kit::MoveTo(*viewportWnd, {-5, 100});
  kit::Pump();
  // The pointer is one pixel inside the right edge; the pan goes on from there.
  EXPECT_EQ(platform::CursorPos(), viewportWnd->ClientToScreen({width - 1, 100}));
  EXPECT_NEAR(view.CurrentRecord().eye.x, 1500.0f + 45.0f * perPixel, 0.01f);
  EXPECT_TRUE(viewHost.CursorWarp());
  // The main loop lowers the flag after its pump.
  viewHost.SetCursorWarp(false);
  kit::MoveTo(*viewportWnd, {width - 11, 100});
  kit::Pump();
  EXPECT_NEAR(view.CurrentRecord().eye.x, 1500.0f + 55.0f * perPixel, 0.01f);
  kit::Release(*viewportWnd, {width - 11, 100}, platform::MouseButton::kMiddle);
  kit::Pump();
}

}  // namespace
}  // namespace caldrix::test
