/*
 * Runs the About box in its modal loop and checks it from inside. A callback handed to the test
 * kit before DoModal gets the open dialog, examines and drives it, and has to end it so that
 * DoModal returns. The fake host supplies the pointer position, and the test clock is advanced by
 * hand.
 */
#include "app/aboutbox.h"

#include <gtest/gtest.h>

#include "platform/dialogids.h"
#include "platform/testing/testkit.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Rect;

class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { kit::App(); }
  // Puts the DPI back to 96, so that the 144 of the scaling test does not carry over.
  void TearDown() override { kit::SetDpi(96); }

  test::ProgramData data_;
  test::FakeUiHost host_;
};

TEST_F(AboutBoxTest, ItsPartsScaleWithTheDpi) {
  // 144 is 1.5 times 96, and halves round up: 499 gives 748.5, so 749, and 17 gives 25.5, so 26.
  const struct {
    int dpi;
    platform::Size size;
    Rect close;
  } cases[] = {
      {96, {530, 348}, {499, 0, 561, 17}},
      {144, {795, 522}, {749, 0, 842, 26}},
  };
  for (const auto& c : cases) {
    kit::SetDpi(c.dpi);
    AboutBox box({"Verze 1"});
    kit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_EQ(d.ClientRect(), (Rect{0, 0, c.size.width, c.size.height})) << c.dpi;
      EXPECT_EQ(box.layout().close, c.close) << c.dpi;
      d.EndDialog(platform::kIdCancel);
    });
    box.DoModal();
  }
}

TEST_F(AboutBoxTest, TheCloseImageLightsUpUnderThePointerAndAnyClickCloses) {
  AboutBox box({"Verze 1"});
  kit::TestClock clock;
  kit::OnNextModal([&](platform::Dialog& d) {
    const platform::Point onClose{box.layout().close.left + 5, 5};
    // Grabbed before the pointer moves, as the picture to compare the lit image with.
    const platform::Image plain = kit::Grab(d);
    host_.hover = d.ClientToScreen(onClose);
    kit::AdvanceClock(AboutBox::kHoverMs);
    EXPECT_TRUE(box.closeHot());
    EXPECT_NE(kit::Grab(d).Pixel(onClose.x, onClose.y), plain.Pixel(onClose.x, onClose.y));
    // Staying on it changes nothing; leaving it puts the plain image back.
    EXPECT_FALSE(box.TrackPointer(onClose));
    host_.hover = d.ClientToScreen({20, 200});
    kit::AdvanceClock(AboutBox::kHoverMs);
    EXPECT_FALSE(box.closeHot());
    // A click on the picture, away from the close image, closes the box.
    kit::Click(d, {100, 200});
  });
  EXPECT_EQ(box.DoModal(), platform::kIdCancel);
}

}  // namespace
}  // namespace caldrix
