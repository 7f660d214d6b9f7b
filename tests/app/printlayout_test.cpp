#include "app/printlayout.h"

#include <gtest/gtest.h>

#include "persist/settings.h"
#include "platform/testing/testkit.h"

namespace caldrix {
namespace {

// A page of 8 x 10.5 printable inches at 600 dots to the inch, a quarter inch lost on every
// side.
PrintPage LetterAt600() { return {4800, 6300, 600, 600, {0.25f, 0.25f, 0.25f, 0.25f}}; }

TEST(PrintLayoutTest, SheetsForADrawing) {
  const struct {
    float width, height;
    bool fit;
    int across, down;
    int wantAcross, wantDown;
    const char* why;
  } cases[] = {
      {25, 25, false, 0, 0, 4, 3, "at the print scale: 24.5 / 8 and 24.5 / 10.5, rounded up"},
      {8.5f, 11, false, 0, 0, 1, 1, "a letter drawing fits one sheet"},
      {16.5f, 11, false, 0, 0, 2, 1, "just over one sheet across takes two"},
      {25, 25, true, 1, 1, 1, 1, "fitted to one sheet"},
      {25, 25, true, 3, 2, 3, 2, "fitted to a grid"},
      {25, 25, true, 0, 0, 1, 1, "a grid of nothing is one sheet"},
  };
  for (const auto& c : cases) {
    const PageLayout layout =
        GetPageLayout(LetterAt600(), c.width, c.height, c.fit, c.across, c.down);
    EXPECT_EQ(layout.across, c.wantAcross) << c.why;
    EXPECT_EQ(layout.down, c.wantDown) << c.why;
  }
  const PageLayout none = GetPageLayout(PrintPage{}, 25, 25, true, 1, 1);
  EXPECT_EQ(none.across, 0) << "without a page there are no sheets";
  EXPECT_EQ(none.down, 0);
}

// The preview's sheets are centred in the target at the page's shape; the drawing starts at
// their corner, scaled like them, and never leaves them.
TEST(PrintLayoutTest, PreviewRectangles) {
  const platform::Rect target{0, 0, 400, 300};
  // One sheet: 4800 x 6300 dots shown 229 x 300; the 25-inch drawing fitted is 8 x 8
  // printable inches, 229 pixels square.
  PageLayout layout = GetPageLayout(LetterAt600(), 25, 25, true, 1, 1, &target);
  EXPECT_EQ(layout.sheets, (platform::Rect{86, 0, 314, 300}));
  EXPECT_EQ(layout.drawing, (platform::Rect{86, 0, 314, 229}));
  // At the print scale the drawing takes 4 x 3 sheets and covers most of them.
  layout = GetPageLayout(LetterAt600(), 25, 25, false, 0, 0, &target);
  EXPECT_EQ(layout.sheets, (platform::Rect{48, 0, 352, 300}));
  EXPECT_EQ(layout.drawing, (platform::Rect{48, 0, 281, 233}));
}

// Without a printer the pages go into a PDF document of A4 sheets turned as the design is,
// with the margins the lot's printable part keeps.
TEST(PrintLayoutTest, WithoutAPrinterThePageIsTheDocumentsA4) {
  platform::testkit::App();
  Settings settings;
  settings.Orientation = 1;
  PrintPage page = CurrentPrintPage(settings);
  EXPECT_EQ(page.dpiX, kPdfPageDpi);
  EXPECT_EQ(page.dotsX, 2360);  // (8.27 - 0.4) inches at 300
  EXPECT_EQ(page.dotsY, 3388);  // (11.69 - 0.4) inches
  EXPECT_EQ(page.margins, UsablePrintMargins(std::nullopt));
  settings.Orientation = 0;
  page = CurrentPrintPage(settings);
  EXPECT_EQ(page.dotsX, 3388);
  EXPECT_EQ(page.dotsY, 2360);
}

}  // namespace
}  // namespace caldrix
