#include "platform/screen.h"

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/platformloglines.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

TEST(Screen, TestsRunAtTheDpiTheEnvironmentGives) {
  kit::App();
  kit::SetDpi(0);
  EXPECT_EQ(ScreenDpi(), 96);
}

TEST(Screen, TheWorkAreaIsThatOfTheNearestScreen) {
  kit::App();
  const Rect area = WorkAreaAt({10, 10});
  EXPECT_FALSE(area.IsEmpty());
  EXPECT_TRUE(area.Contains({10, 10}));
  EXPECT_EQ(WorkAreaAt({-100000, 50}), area);
}

TEST(Screen, ThePointerCannotBeMovedOffEveryScreen) {
  kit::App();
  PlatformLogLines log;
  EXPECT_FALSE(SetCursorPos({-100000, -100000}));
  EXPECT_EQ(log.lines.size(), 1u);
}

// With a real X server (xvfb-run): the pointer, the screen's pixels and pointer grabs.

class Solid : public Wnd {
 public:
  Color color;

 protected:
  void OnPaint(Canvas& canvas) override {
    canvas.FillRect({0, 0, canvas.size().width, canvas.size().height}, color);
  }
};

TEST(XvfbScreen, ThePointerGoesWhereItIsSent) {
  kit::App();
  for (Point p : {Point{123, 45}, Point{0, 0}, Point{600, 400}}) {
    ASSERT_TRUE(SetCursorPos(p));
    kit::Pump();
    EXPECT_EQ(CursorPos(), p);
  }
}

TEST(XvfbScreen, ScreenPixelsShowTheWindows) {
  kit::App();
  Solid wnd;
  wnd.color = {12, 200, 99, 255};
  ASSERT_TRUE(wnd.Create(nullptr, Rect::FromSize(200, 150, 60, 40)));
  ASSERT_TRUE(kit::ShowActive(wnd));
  wnd.Update();
  kit::Pump();
  const Point centre = wnd.ClientToScreen({30, 20});
  std::optional<Color> pixel = ReadScreenPixel(centre);
  ASSERT_TRUE(pixel.has_value());
  EXPECT_EQ(*pixel, wnd.color);
  EXPECT_FALSE(ReadScreenPixel({-100000, 5}).has_value());
}

TEST(XvfbScreen, APointerGrabEndsWithItsWindowOrItsRelease) {
  kit::App();
  ASSERT_FALSE(kit::PointerGrabbed());
  Solid first;
  ASSERT_TRUE(first.Create(nullptr, Rect::FromSize(50, 50, 80, 80)));
  ASSERT_TRUE(kit::ShowActive(first));
  ASSERT_TRUE(first.GrabPointer());
  EXPECT_TRUE(kit::PointerGrabbed());
  first.ReleasePointer();
  EXPECT_FALSE(kit::PointerGrabbed());

  ASSERT_TRUE(first.GrabPointer());
  first.Destroy();
  kit::Pump();
  EXPECT_FALSE(kit::PointerGrabbed());
}

}  // namespace
}  // namespace caldrix::platform
