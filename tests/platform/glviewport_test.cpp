/*
 * Presents frames drawn on the device's context in a GlViewport and checks what arrives, by
 * grabbing the viewport or by reading the screen itself. The fixture makes the program's context
 * and a parent window; a test then typically creates a viewport, shows it, activates its window
 * and presents a fenced texture of the surface's size. Presenting has to leave the device's
 * context current, since the next frame is drawn on whichever context is. One fixture serves both
 * the path where the context shares nothing with windows and, under an alias, the path where it
 * does.
 */
#include "platform/glviewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/application.h"
#include "platform/glcontext.h"
#include "platform/gpu.h"
#include "platform/image.h"
#include "platform/platformloglines.h"
#include "platform/screen.h"
#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

// The program's device context, as start-up makes it, current, with a parent window shown.
class GlViewportTest : public testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    std::string error;
    context_ = GlContext::CreateForProgram(&error);
    ASSERT_TRUE(context_) << error;
    ASSERT_TRUE(context_->MakeCurrent());
    ASSERT_TRUE(gpu::Initialize(&error)) << error;
    ASSERT_TRUE(parent_.Create(nullptr, Rect::FromSize(40, 40, 240, 180)));
  }
  void TearDown() override {
    // The window goes first, and the messages its destruction leaves are handled while the context
    // still exists.
    parent_.Destroy();
    kit::Pump();
    // gtest runs TearDown even after a fatal failure in SetUp, so the context may never have been
    // made.
    if (context_) {
      // Whatever context the test left current, gpu::Shutdown has to run on the device's own.
      context_->MakeCurrent();
      gpu::Shutdown();
    }
    context_.reset();
  }

  // A picture of `size` filled with one colour, drawn and fenced as a frame is.
  struct Frame {
    // Held together with its view and fence, so that all three live until Present has returned.
    gpu::Texture texture;
    gpu::View view;
    gpu::Fence fence;
  };
  static Frame Draw(Size size, const float rgba[4]) {
    Frame frame;
    frame.texture = gpu::CreateTexture(
        {gpu::Format::kR8G8B8A8Unorm, static_cast<uint32_t>(size.width),
         static_cast<uint32_t>(size.height), gpu::kBindRenderTarget | gpu::kBindShaderResource});
    gpu::View target =
        gpu::View::Create(frame.texture, gpu::ViewKind::kRenderTarget, gpu::Format::kR8G8B8A8Unorm);
    gpu::ClearRenderTarget(target, rgba);
    // Inserted after the clear, so that it passes only once the clear has been carried out.
    frame.fence = gpu::Fence::Insert();
    // What gets presented is a shader-resource view of the same storage; the render-target view
    // used for the clear ends with this function.
    frame.view = gpu::View::Create(frame.texture, gpu::ViewKind::kShaderResource,
                                   gpu::Format::kR8G8B8A8Unorm);
    return frame;
  }

  // Asks the viewport for its size at each call, so the frame also fits after the viewport was
  // resized or moved to another parent.
  static bool Presents(GlViewport& viewport, const float rgba[4]) {
    const Frame frame = Draw(viewport.SurfaceSize(), rgba);
    return viewport.Present(frame.view, viewport.SurfaceSize(), frame.fence);
  }

  static Color Centre(GlViewport& viewport) {
    const Image grabbed = kit::Grab(viewport);
    // An empty grab has no centre to index, so it gives a default colour for the caller's
    // comparison to judge.
    if (grabbed.IsEmpty()) return {};
    return grabbed.Pixel(grabbed.width() / 2, grabbed.height() / 2);
  }

  // What the screen shows at the viewport's centre (display path only).
  // A window that changed how it is composed shows its new picture once the window system
  // has exposed it again: waits for `expected` up to a second.
  static std::optional<Color> OnScreen(GlViewport& viewport, Color expected) {
    std::optional<Color> pixel;
    // Fifty rounds of up to 20 ms make the second. An empty reading never equals `expected`, so it
    // is tried again; when time runs out the last reading is returned, and the failed comparison
    // prints what was really seen.
    for (int i = 0; i < 50; ++i) {
      kit::Pump();
      // Asked anew in each round, as the messages just pumped may have moved or resized the
      // window.
      const Rect client = viewport.ClientRect();
      pixel = ReadScreenPixel(viewport.ClientToScreen({client.Width() / 2, client.Height() / 2}));
      if (pixel == expected) break;
      kit::App().WaitForMessages(20);
    }
    return pixel;
  }

  static constexpr Color kRedPixel{255, 0, 0, 255};
  static constexpr float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr float kBlue[4] = {0.0f, 0.0f, 1.0f, 1.0f};

  std::unique_ptr<GlContext> context_;
  Wnd parent_;
};

TEST_F(GlViewportTest, AReadBackViewportShowsThePresentedFrame) {
  // States the premise: with objects shared between device and windows, the test would say nothing
  // about the read-back path.
  ASSERT_FALSE(context_->SharesWithWindows());
  GlViewport viewport;
  ASSERT_TRUE(viewport.Create(&parent_, Rect::FromSize(10, 10, 64, 48)));
  viewport.Show(true);
  ASSERT_TRUE(kit::ShowActive(parent_));
  EXPECT_EQ(viewport.SurfaceSize(), (Size{64, 48}));
  ASSERT_TRUE(Presents(viewport, kRed));
  EXPECT_EQ(Centre(viewport), (Color{255, 0, 0, 255}));
  // The device's context is the current one again.
  EXPECT_TRUE(context_->IsCurrent());
}

// Windows made after the swap interval is set carry it; those made before keep theirs.
TEST_F(GlViewportTest, WindowsMadeAfterASwapIntervalCarryIt) {
  // The interval is a setting of the whole program, so the value found here is put back at the end
  // for the tests that follow.
  const int before = SwapInterval();
  for (const int interval : {0, 1}) {
    SetSwapInterval(interval);
    EXPECT_EQ(SwapInterval(), interval);
    // The fixture's parent is not used here: each interval needs a window and a viewport made
    // after it was set.
    Wnd window;
    ASSERT_TRUE(window.Create(nullptr, Rect::FromSize(60, 60, 120, 90)));
    GlViewport viewport;
    ASSERT_TRUE(viewport.Create(&window, Rect::FromSize(0, 0, 64, 48)));
    // Minus one cannot be mistaken for a set interval, because a negative request is stored as 0,
    // as the end of this test checks.
    EXPECT_EQ(viewport.WindowSwapInterval(), -1) << "no window before it is shown";
    viewport.Show(true);
    ASSERT_TRUE(kit::ShowActive(window));
    EXPECT_EQ(viewport.WindowSwapInterval(), interval);
    // Destroys the parent while the viewport object is still alive, so the viewport's destructor
    // runs after its parent window has gone.
    window.Destroy();
  }
  SetSwapInterval(-3);
  EXPECT_EQ(SwapInterval(), 0);
  SetSwapInterval(before);
}

TEST_F(GlViewportTest, ATinyViewportStillRendersSixteenBySixteen) {
  GlViewport viewport;
  ASSERT_TRUE(viewport.Create(&parent_, Rect::FromSize(0, 0, 5, 5)));
  // 5 x 5 is below the minimum on both sides, so both are raised to 16, already before the window
  // is shown.
  EXPECT_EQ(viewport.SurfaceSize(), (Size{16, 16}));
  viewport.Show(true);
  ASSERT_TRUE(kit::ShowActive(parent_));
  // The frame follows SurfaceSize and is 16 x 16, larger than the 5 x 5 window that shows it.
  ASSERT_TRUE(Presents(viewport, kRed));
  EXPECT_EQ(Centre(viewport), (Color{255, 0, 0, 255}));
}

TEST_F(GlViewportTest, AFrameOfTheWrongSizeLeavesTheOldPicture) {
  GlViewport viewport;
  ASSERT_TRUE(viewport.Create(&parent_, Rect::FromSize(0, 0, 32, 32)));
  viewport.Show(true);
  ASSERT_TRUE(kit::ShowActive(parent_));
  ASSERT_TRUE(Presents(viewport, kRed));

  const Frame small = Draw({16, 16}, kBlue);
  // Has neither a clear nor a fence of its own; the loop below passes the fence of `small` in each
  // case.
  const Frame wrongFormat = [] {
    Frame frame;
    frame.texture = gpu::CreateTexture(
        {gpu::Format::kR32Float, 32, 32, gpu::kBindRenderTarget | gpu::kBindShaderResource});
    frame.view =
        gpu::View::Create(frame.texture, gpu::ViewKind::kShaderResource, gpu::Format::kR32Float);
    return frame;
  }();
  struct Case {
    const char* what;
    // A reference, as the views stay owned by `small` and `wrongFormat`, which outlive the table.
    const gpu::View& view;
    Size size;
  };
  // The second case gives a size that matches the surface while the texture behind the view is
  // only 16 x 16, so checking the size argument alone would let it through.
  const Case cases[] = {
      {"a size other than the surface's", small.view, {16, 16}},
      {"a texture smaller than the surface", small.view, {32, 32}},
      {"a texture of another format", wrongFormat.view, {32, 32}},
  };
  for (const Case& c : cases) {
    // A fresh log for each case, so that exactly one line can be asked of each refusal.
    PlatformLogLines log;
    EXPECT_FALSE(viewport.Present(c.view, c.size, small.fence)) << c.what;
    EXPECT_EQ(log.lines.size(), 1u) << c.what;
    // `small` is blue, so red at the centre means that nothing of the refused frame reached the
    // viewport.
    EXPECT_EQ(Centre(viewport), (Color{255, 0, 0, 255})) << c.what;
  }
}

// On an X server: the device shares its objects with the windows' contexts and the viewport
// draws the device's texture itself.
using XvfbGlViewportTest = GlViewportTest;

TEST_F(XvfbGlViewportTest, TheDisplayPathShowsTheFrameAlsoAfterLeavingItsParentAndComingBack) {
  ASSERT_TRUE(context_->SharesWithWindows());
  GlViewport viewport;
  ASSERT_TRUE(viewport.Create(&parent_, Rect::FromSize(10, 10, 64, 48)));
  viewport.Show(true);
  ASSERT_TRUE(kit::ShowActive(parent_));
  ASSERT_TRUE(Presents(viewport, kRed));
  EXPECT_EQ(Centre(viewport), (Color{255, 0, 0, 255}));
  EXPECT_EQ(OnScreen(viewport, kRedPixel), kRedPixel);
  EXPECT_TRUE(context_->IsCurrent());

  // Leaving the parent also changes the surface from 64 x 48 to 128 x 96, so a new frame of the
  // new size has to be presented.
  ASSERT_TRUE(viewport.SetTopLevel(Rect::FromSize(300, 200, 128, 96)));
  kit::Pump();
  EXPECT_TRUE(viewport.IsTopLevel());
  EXPECT_EQ(viewport.SurfaceSize(), (Size{128, 96}));
  // The next frame is drawn on the current context, so the test cannot go on if the move left
  // another one current.
  ASSERT_TRUE(context_->IsCurrent());
  ASSERT_TRUE(Presents(viewport, kRed));
  EXPECT_EQ(OnScreen(viewport, kRedPixel), kRedPixel);

  ASSERT_TRUE(viewport.SetChild(&parent_, Rect::FromSize(10, 10, 64, 48)));
  kit::Pump();
  EXPECT_FALSE(viewport.IsTopLevel());
  // Blue this time, so that a red picture left from before the move cannot pass for the new one.
  ASSERT_TRUE(Presents(viewport, kBlue));
  EXPECT_EQ(Centre(viewport), (Color{0, 0, 255, 255}));
  EXPECT_TRUE(context_->IsCurrent());
}

}  // namespace
}  // namespace caldrix::platform
