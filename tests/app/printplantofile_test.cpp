#include "app/printplantofile.h"

#include <gtest/gtest.h>

#include "persist/settings.h"

namespace caldrix {
namespace {

// The PDF page of a drawing: its size in inches (at most 200 a side), the resolution of the
// quality, halved until the picture holds at most 16384 x 16384 pixels, and its sections.
TEST(PdfPlanPageTest, SizeResolutionAndSections) {
  const struct {
    float width, height;
    int quality;
    float pageWidth, pageHeight;
    int dpi, pixelsX, pixelsY, across, down;
  } cases[] = {
      // The right column and the bottom row of sections are 1356 pixels.
      {25.0f, 25.0f, 1, 25.0f, 25.0f, 300, 7500, 7500, 4, 4},
      {24.0f, 36.0f, 0, 24.0f, 36.0f, 150, 3600, 5400, 2, 3},
      // 14400 x 21600 at 600 is too large: halved to 300.
      {24.0f, 36.0f, 2, 24.0f, 36.0f, 300, 7200, 10800, 4, 6},
      // Any other quality renders at 300.
      {25.0f, 25.0f, 7, 25.0f, 25.0f, 300, 7500, 7500, 4, 4},
      // Halved while too large: 600 and 300 would not fit, 150 does.
      {100.0f, 100.0f, 2, 100.0f, 100.0f, 150, 15000, 15000, 8, 8},
      // The page is cut to 200 inches; the picture then stops at 75 dots to the inch.
      {300.0f, 100.0f, 1, 200.0f, 100.0f, 75, 15000, 7500, 8, 4},
      {200.0f, 200.0f, 2, 200.0f, 200.0f, 75, 15000, 15000, 8, 8},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.DrawingSize = {c.width, c.height};
    settings.RenderToPdfQuality = c.quality;
    const PdfPlanPage page = LayoutPdfPlanPage(settings);
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " q" << c.quality);
    EXPECT_FLOAT_EQ(page.width, c.pageWidth);
    EXPECT_FLOAT_EQ(page.height, c.pageHeight);
    EXPECT_EQ(page.dpi, c.dpi);
    EXPECT_EQ(page.pixelsX, c.pixelsX);
    EXPECT_EQ(page.pixelsY, c.pixelsY);
    EXPECT_EQ(page.SectionsAcross(), c.across);
    EXPECT_EQ(page.SectionsDown(), c.down);
    EXPECT_LE(static_cast<double>(page.pixelsX) * page.pixelsY, kMaxPdfPixels);
  }
}

// The lot of a drawing follows the print scale and keeps within 32..36000 inches per axis.
TEST(PdfPlanPageTest, LotOfTheDrawing) {
  Settings settings;
  settings.DrawingSize = {24.0f, 36.0f};
  settings.PrintScalePaper = 1.0f;
  settings.PrintScaleWorld = 120.0f;
  LotSize lot = LotOfDrawing(settings);
  EXPECT_NEAR(lot.width, 2880.0f, 1e-2f);
  EXPECT_NEAR(lot.depth, 4320.0f, 1e-2f);
  settings.PrintScaleWorld = 2000.0f;
  lot = LotOfDrawing(settings);
  EXPECT_NEAR(lot.width, 36000.0f, 1e-2f);
  EXPECT_NEAR(lot.depth, 36000.0f, 1e-2f);
}

}  // namespace
}  // namespace caldrix
