#include "library/previewwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "library/camerawindow.h"
#include "library/previewtest.h"
#include "platform/testing/testkit.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace testkit = platform::testkit;

class PreviewWindowTest : public test::PreviewLibrary {
 protected:
  void SetUp() override {
    PreviewLibrary::SetUp();
    static const bool strings = LoadStringTable(CALDRIX_SOURCE_DIR);
    (void)strings;
    Put("data/textures/rose.dds", SolidDds(0xFF0000FFu));
  }
};

// A window takes the largest square centred in the rectangle it is given.
TEST_F(PreviewWindowTest, WindowsAreSquareAndCentred) {
  struct Case {
    platform::Rect given;
    platform::Rect square;
  };
  const std::vector<Case> cases = {{{0, 0, 100, 50}, {25, 0, 75, 50}},
                                   {{10, 10, 60, 110}, {10, 35, 60, 85}},
                                   {{0, 0, 40, 40}, {0, 0, 40, 40}},
                                   {{0, 0, 101, 50}, {25, 0, 75, 50}}};
  for (const Case& c : cases) {
    const platform::Rect got = PreviewWindow::SquareIn(c.given);
    EXPECT_EQ((std::vector<int>{got.left, got.top, got.right, got.bottom}),
              (std::vector<int>{c.square.left, c.square.top, c.square.right, c.square.bottom}));
  }
}

// The tip tells the item's name, whether its file is missing, and that a click changes it;
// the same item in other letter case changes nothing.
TEST_F(PreviewWindowTest, TipsAndItems) {
  test::ControlHost host;
  PreviewWindow window(PreviewKind::kPicture);
  ASSERT_TRUE(window.Create(&host, {10, 10, 110, 60}, 7));
  EXPECT_EQ(window.ClientRect().Width(), 50);

  window.SetItem("");
  EXPECT_EQ(window.preview(), nullptr);
  EXPECT_EQ(window.tipText(), "(Klepnutím změníte)");

  window.SetItem("data\\textures\\rose.dds");
  ASSERT_NE(window.preview(), nullptr);
  EXPECT_EQ(window.tipText(), "rose (Klepnutím změníte)");
  const PreviewBitmap* shown = window.preview();
  window.SetItem("DATA\\Textures\\ROSE.dds");
  EXPECT_EQ(window.preview(), shown);

  window.SetItem("data\\textures\\gone.dds");
  EXPECT_EQ(window.tipText(), "gone (Soubor nenalezen) (Klepnutím změníte)");
}

// A click goes to the parent as the window's command, a right click with its code; a window
// without a tip ignores both.
TEST_F(PreviewWindowTest, ClicksGoToTheParent) {
  test::ControlHost host;
  ModelWindow window;
  ASSERT_TRUE(window.Create(&host, {10, 10, 60, 60}, 7));
  PreviewWindow quiet(PreviewKind::kPicture);
  ASSERT_TRUE(quiet.Create(&host, {100, 10, 150, 60}, 8, true));
  testkit::Pump();
  testkit::Click(window, {20, 20});
  testkit::WaitOutDoubleClick();
  testkit::Click(window, {20, 20}, platform::MouseButton::kRight);
  testkit::WaitOutDoubleClick();
  testkit::Click(quiet, {20, 20});
  EXPECT_EQ(host.Take(), (std::vector<std::string>{"cmd 7", "cmd 7:1"}));
  EXPECT_TRUE(quiet.tipText().empty());
}

// The picture fills the window inside its border; a disabled window shows only background
// and border.
TEST_F(PreviewWindowTest, PaintsThePreviewUnlessDisabled) {
  test::ControlHost host;
  PreviewWindow window(PreviewKind::kPicture);
  ASSERT_TRUE(window.Create(&host, {10, 10, 70, 70}, 7));
  window.SetItem("data\\textures\\rose.dds");
  testkit::Pump();
  platform::Image picture = testkit::Grab(window);
  EXPECT_EQ(picture.Pixel(30, 30).r, 254);
  EXPECT_EQ(picture.Pixel(30, 30).g, 0);
  window.Enable(false);
  testkit::Pump();
  picture = testkit::Grab(window);
  EXPECT_EQ(picture.Pixel(30, 30).ToColorRef(), GetThemeColors().BackColor);
}

// A camera window that is not shown paints its background (and border) only; a click sends
// its command when it has an id.
TEST_F(PreviewWindowTest, CameraWindowNotShownPaintsBackground) {
  test::ControlHost host;
  CameraWindow camera;
  ASSERT_TRUE(camera.Create(&host, {10, 10, 70, 50}, 9));
  camera.border = true;
  testkit::Pump();
  const platform::Image picture = testkit::Grab(camera);
  EXPECT_EQ(picture.Pixel(30, 20).ToColorRef(), GetThemeColors().BackColor);
  EXPECT_EQ(picture.Pixel(0, 0).ToColorRef(), GetThemeColors().DivLineColor);
  // No render device here: nothing to draw even when shown.
  EXPECT_TRUE(camera.Render(60, 0).IsEmpty());
  testkit::Click(camera, {20, 20});
  CameraWindow silent;
  ASSERT_TRUE(silent.Create(&host, {100, 10, 140, 50}, 0));
  testkit::Pump();
  testkit::WaitOutDoubleClick();
  testkit::Click(silent, {20, 20});
  EXPECT_EQ(host.Take(), (std::vector<std::string>{"cmd 9"}));
}

}  // namespace
}  // namespace caldrix
