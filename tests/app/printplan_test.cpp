#include "app/printplan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "persist/appservices.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "platform/image.h"
#include "platform/pdfdocument.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using Status = platform::PrintJob::Status;

// A page of 8 x 10.5 printable inches at 600 dots to the inch, a quarter inch lost on every
// side.
PrintPage SheetAt600() { return {4800, 6300, 600, 600, {0.25f, 0.25f, 0.25f, 0.25f}}; }

class PrintPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    settings.DrawingSize = {25.0f, 25.0f};
    settings.PrintScalePaper = 1.0f;
    settings.PrintScaleWorld = 120.0f;
    settings.PrintQuality = 2;
    settings.PrinterOutput = 0;
  }

  test::ProgramData data_;
  Settings settings;
};

TEST_F(PrintPlanTest, ResolutionFollowsTheQuality) {
  const struct {
    int quality, dpi;
  } cases[] = {{0, 150}, {1, 300}, {2, 600}, {3, 1200}, {-1, 1200}};
  for (const auto& c : cases) EXPECT_EQ(PrintResolution(c.quality, 1200), c.dpi) << c.quality;
}

TEST_F(PrintPlanTest, SheetsAndSections) {
  struct Case {
    int output, quality;
    PrintPage page;
    int across, down, sectionsPerPage;
    float fit;
    const char* why;
  };
  const Case cases[] = {
      {0, 2, SheetAt600(), 4, 3, 12, 1.0f, "print scale: 24.5 / 8 and 24.5 / 10.5 rounded up"},
      {0, 0, SheetAt600(), 4, 3, 1, 1.0f, "150 dots to the inch: one section a page"},
      {1, 2, SheetAt600(), 1, 1, 12, 0.32f, "one sheet: 8 / 25"},
      {2, 2, SheetAt600(), 3, 2, 12, 0.84f, "a 3 x 2 grid: min(24 / 25, 21 / 25)"},
      {0, 3, {4096, 2048, 512, 512, {}}, 4, 7, 2, 1.0f, "4096 dots across are 2 sections"},
  };
  settings.PrinterOutputFitPages = {3, 2};
  for (const Case& c : cases) {
    settings.PrinterOutput = c.output;
    settings.PrintQuality = c.quality;
    const PrintPlanLayout layout = LayoutPrintPlan(settings, c.page);
    EXPECT_EQ(layout.across, c.across) << c.why;
    EXPECT_EQ(layout.down, c.down) << c.why;
    EXPECT_EQ(layout.SectionsPerPage(), c.sectionsPerPage) << c.why;
    EXPECT_NEAR(layout.fit, c.fit, 1e-5f) << c.why;
  }
  // One sheet: the drawing becomes 8 x 8 inches and 7.5 x 7.5 of it print.
  settings.PrinterOutput = 1;
  settings.PrintQuality = 2;
  const PrintPlanLayout one = LayoutPrintPlan(settings, SheetAt600());
  EXPECT_NEAR(one.drawingWidth, 8.0f, 1e-4f);
  EXPECT_NEAR(one.printedWidth, 7.5 * 600, 0.1);
  EXPECT_NEAR(one.printedHeight, 7.5 * 600, 0.1);
}

// A photo design prints its frame, fitted, whatever the print scale says: a frame of 400 x 300
// world inches fills the 8 inches across of one sheet at one world inch per inch of drawing.
TEST_F(PrintPlanTest, APhotoFrameIsAlwaysFitted) {
  settings.PrinterOutput = 0;
  const PrintPlanLayout layout = LayoutPrintPlan(settings, SheetAt600(), LotSize{400, 300});
  EXPECT_EQ(layout.Pages(), 1);
  EXPECT_NEAR(layout.fit, 0.02f, 1e-6f);
  EXPECT_NEAR(layout.drawingWidth, 8.0f, 1e-4f);
  EXPECT_NEAR(layout.drawingHeight, 6.0f, 1e-4f);
  EXPECT_EQ(layout.worldPerPaper, 1.0f);
  settings.PrinterOutput = 2;
  settings.PrinterOutputFitPages = {2, 1};
  EXPECT_EQ(LayoutPrintPlan(settings, SheetAt600(), LotSize{400, 300}).Pages(), 2);
}

// A section's camera looks at the part of the lot its dots cover: its centre, and the
// printable drawing's top-left corner at the first section's.
TEST_F(PrintPlanTest, SectionsLookAtTheirPartOfTheLot) {
  const PrintPlanLayout layout = LayoutPrintPlan(settings, SheetAt600());
  const float l = 120.0f / 600.0f;  // world inches per dot
  auto project = [](const SectionView& view, Point3 world) {
    Point3 eye;
    view.view.TransformCoord(eye, world);
    Point3 clip;
    view.projection.TransformCoord(clip, eye);
    return clip;
  };
  // Section (0, 0) of sheet (0, 0): its top-left dot is the drawing's printable corner.
  const Point3 corner{0.25f * 120.0f, 0.0f, 25.0f * 120.0f - 0.25f * 120.0f};
  Point3 clip = project(PrintSectionView(layout, 0, 0, 0, 0), corner);
  EXPECT_NEAR(clip.x, -1024.0f / 1026.0f, 1e-4f);
  EXPECT_NEAR(clip.y, 1024.0f / 1026.0f, 1e-4f);
  // Sheet (1, 2), section at (2048, 4096): its centre.
  const Point3 centre{0.25f * 120.0f + 8.0f * 120.0f + (2048 + 1024) * l, 0.0f,
                      25.0f * 120.0f - 0.25f * 120.0f - 2 * 10.5f * 120.0f - (4096 + 1024) * l};
  clip = project(PrintSectionView(layout, 1, 2, 2048, 4096), centre);
  EXPECT_NEAR(clip.x, 0.0f, 1e-4f);
  EXPECT_NEAR(clip.y, 0.0f, 1e-4f);
  // Fitted, the world is scaled onto the sheet: the lot's far corner lands on the printable
  // drawing's far corner, 7.5 inches in.
  settings.PrinterOutput = 1;
  const PrintPlanLayout fitted = LayoutPrintPlan(settings, SheetAt600());
  const Point3 far{25.0f * 120.0f - 0.25f / 0.32f * 120.0f, 0.0f, 0.25f / 0.32f * 120.0f};
  const int dots = 4500;  // 7.5 inches
  clip = project(PrintSectionView(fitted, 0, 0, 4096, 4096), far);
  EXPECT_NEAR(clip.x, (dots - 4096 - 1024) / 1026.0f, 1e-3f);
  EXPECT_NEAR(clip.y, -(dots - 4096 - 1024) / 1026.0f, 1e-3f);
}

TEST_F(PrintPlanTest, CornerMarksOnlyTowardsNeighbours) {
  settings.PrinterOutput = 2;
  settings.PrinterOutputFitPages = {2, 2};
  const PrintPlanLayout layout = LayoutPrintPlan(settings, SheetAt600());
  const int right = layout.pageDotsX - 1;
  const int bottom = layout.pageDotsY - 1;
  for (const auto& [column, row] :
       {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
    const std::vector<MarkLine> lines = CropMarks(layout, column, row);
    ASSERT_EQ(lines.size(), 4u) << column << "," << row;
    for (const MarkLine& line : lines) {
      const bool vertical = line.from.x == line.to.x;
      const int at = vertical ? line.from.x : line.from.y;
      const int inner = vertical ? (column == 0 ? right : 0) : (row == 0 ? bottom : 0);
      EXPECT_EQ(at, inner) << column << "," << row;
      EXPECT_EQ(std::abs(vertical ? line.to.y - line.from.y : line.to.x - line.from.x), 200);
    }
  }
  settings.PrinterOutput = 1;
  EXPECT_TRUE(CropMarks(LayoutPrintPlan(settings, SheetAt600()), 0, 0).empty());
}

class PrintPlanPdfTest : public PrintPlanTest {
 protected:
  // Sections in one colour; counts them.
  SectionRenderer Solid(platform::Color colour) {
    return [this, colour](const SectionView&) {
      ++rendered;
      platform::Image image(kSectionSize, kSectionSize);
      image.Fill(colour);
      return image;
    };
  }

  std::unique_ptr<platform::PdfDocument> Read(const std::filesystem::path& pdf) {
    platform::PdfStatus status = platform::PdfStatus::kOk;
    return platform::PdfDocument::Open(pdf.string(), &status);
  }

  test::TempDir dir;
  int rendered = 0;
};

// One sheet of a PDF page of 8 x 10 inches with 0.5-inch margins: the drawing fitted to the
// 7 x 9 printable inches is 7 x 7, and less its own margins 6 x 6 inches of it print from the
// printable part's corner, in colour or in grey.
TEST_F(PrintPlanPdfTest, TheSheetHoldsTheDrawingInColourOrGrey) {
  settings.PrinterOutput = 1;
  settings.PrintQuality = 0;
  settings.PrintCropMarks = true;
  for (bool grey : {false, true}) {
    settings.PrintBW = grey;
    const std::filesystem::path pdf = dir.path() / (grey ? "grey.pdf" : "colour.pdf");
    std::unique_ptr<platform::PrintJob> job =
        platform::PrintJob::ToPdfFile(pdf, 8.0f, 10.0f, 0.5f, 150);
    PrintPlan plan(settings, nullptr, nullptr);
    plan.renderSection = Solid({200, 40, 40, 255});
    ASSERT_EQ(plan.Print(*job, "zahrada"), Status::kOk) << grey;
    const auto document = Read(pdf);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->PageCount(), 1);
    const platform::Image page = document->Render(0, 72, 72, 0, 0, 576, 720);
    // Inside the drawing (0.5 .. 7.5 inches across and down).
    const platform::Color inside = page.Pixel(288, 288);
    if (grey) {
      EXPECT_NEAR(inside.r, inside.g, 8);
      EXPECT_NEAR(inside.g, inside.b, 8);
      EXPECT_NEAR(inside.r, 0.3 * 200 + 0.59 * 40 + 0.11 * 40, 25);
    } else {
      EXPECT_NEAR(inside.r, 200, 25);
      EXPECT_NEAR(inside.g, 40, 25);
    }
    // The margins and the part below the drawing stay white.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{288, 600}, std::pair{566, 288}}) {
      const platform::Color c = page.Pixel(x, y);
      EXPECT_GT(c.r + c.g + c.b, 700) << x << "," << y;
    }
  }
}

// More than five sheets are printed only when the user says yes; no, or a cancel, leaves no
// file.
TEST_F(PrintPlanPdfTest, ManySheetsAreAskedForFirst) {
  settings.PrinterOutput = 0;  // 25 inches at 1:1 on small sheets
  settings.PrintQuality = 0;
  std::vector<std::string> asked;
  int answer = platform::kIdNo;
  SetMessagePresenter([&](MessageKind, const std::string& text) {
    asked.push_back(text);
    return answer;
  });
  const std::filesystem::path refused = dir.path() / "no.pdf";
  {
    std::unique_ptr<platform::PrintJob> job =
        platform::PrintJob::ToPdfFile(refused, 8.0f, 10.0f, 0.5f, 150);
    PrintPlan plan(settings, nullptr, nullptr);
    plan.renderSection = Solid({0, 0, 0, 255});
    EXPECT_EQ(plan.Print(*job, "x"), Status::kCancelled);
  }
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("12"), std::string::npos) << asked[0];
  EXPECT_EQ(rendered, 0);
  EXPECT_FALSE(std::filesystem::exists(refused));

  answer = platform::kIdYes;
  const std::filesystem::path pdf = dir.path() / "yes.pdf";
  std::unique_ptr<platform::PrintJob> job =
      platform::PrintJob::ToPdfFile(pdf, 8.0f, 10.0f, 0.5f, 150);
  PrintPlan plan(settings, nullptr, nullptr);
  plan.renderSection = Solid({0, 0, 0, 255});
  EXPECT_EQ(plan.Print(*job, "x"), Status::kOk);
  SetMessagePresenter({});
  const auto document = Read(pdf);
  ASSERT_TRUE(document);
  // 24 / 7 and 24 / 9 printable inches: 4 x 3 sheets, one section each at 150.
  EXPECT_EQ(document->PageCount(), 12);
  EXPECT_EQ(rendered, 12);
}

}  // namespace
}  // namespace caldrix
