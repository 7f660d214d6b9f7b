#include "app/pagesetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/customprintscaledlg.h"
#include "app/helpers/fakeprinter.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/radiobutton.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class PageSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    settings.Metric = false;
    settings.DrawingSize = {25.0f, 25.0f};
    settings.PrintScalePaper = 1.0f;
    settings.PrintScaleWorld = 120.0f;
    settings.Orientation = 1;
    settings.PrinterOutput = 1;
    settings.PrinterOutputFitPages = {1, 1};
    settings.RulerOrigin = {10.0f, 0.0f, 20.0f};
  }

  // Runs the page set-up: `drive` with the dialog open, then OK.
  void RunAndConfirm(const std::function<void(PageSetup&, platform::Dialog&)>& drive) {
    PageSetup dialog(settings, printer);
    dialog.applied = [this](LotSize before, LotSize after) {
      lots = std::make_pair(before, after);
    };
    kit::OnNextModal([&](platform::Dialog& d) {
      drive(dialog, d);
      d.SendCommand(platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
  }

  test::ProgramData data_;
  test::FakeUiHost ui_;
  test::FakePrinter printer;
  Settings settings;
  std::optional<std::pair<LotSize, LotSize>> lots;
};

TEST_F(PageSetupTest, LotDrawingAndScaleFollowOneAnother) {
  RunAndConfirm([](PageSetup& page, platform::Dialog&) {
    // 1 inch to 120 with a 25-inch drawing: a lot of 3000 inches (250 feet).
    EXPECT_NEAR(page.lot.width, 3000.0f, 1e-3f);
    EXPECT_EQ(page.PrintScaleText(), "1\" = 10'");
    // The lot "100' x 100'" makes the drawing 10 inches.
    page.ChooseLotSize(0);
    EXPECT_NEAR(page.drawing.width, 10.0f, 1e-4f);
    EXPECT_NEAR(page.drawing.height, 10.0f, 1e-4f);
    // A new scale keeps the lot: at 1 inch to 240 the drawing is 5 inches.
    page.ChoosePrintScale(6);
    EXPECT_NEAR(page.lot.width, 1200.0f, 1e-3f);
    EXPECT_NEAR(page.drawing.width, 5.0f, 1e-4f);
    // A paper size as drawing makes the lot follow.
    page.ChooseDrawingSize(0);  // Letter
    EXPECT_NEAR(page.lot.width, 8.5f * 240.0f, 1e-2f);
    EXPECT_NEAR(page.lot.height, 11.0f * 240.0f, 1e-2f);
  });
  EXPECT_EQ(settings.DrawingSize, (std::array<float, 2>{8.5f, 11.0f}));
  EXPECT_EQ(settings.PrintScaleWorld, 240.0f);
  EXPECT_EQ(settings.RulerOrigin, (Point3{0.0f, 0.0f, 0.0f}));
  ASSERT_TRUE(lots);
  EXPECT_NEAR(lots->first.width, 3000.0f, 1e-3f);
  EXPECT_NEAR(lots->second.width, 2040.0f, 1e-2f);
  EXPECT_NEAR(lots->second.depth, 2640.0f, 1e-2f);
}

TEST_F(PageSetupTest, DrawingSizesMatchPapersWithinATenth) {
  const struct {
    float width, height;
    int row;
  } cases[] = {{8.55f, 11.05f, 0}, {8.65f, 11.0f, 27}, {8.5f, 11.0f, 0}, {11.0f, 17.0f, 2}};
  for (const auto& c : cases) {
    settings.DrawingSize = {c.width, c.height};
    PageSetup page(settings, printer);
    EXPECT_EQ(page.DrawingSizeRow(), c.row) << c.width << " x " << c.height;
  }
  // In landscape the stored Letter is 11 x 8.5: still the Letter row, the lot turned.
  settings.DrawingSize = {8.5f, 11.0f};
  const std::string upright = PageSetup(settings, printer).LotSizeText();
  settings.Orientation = 0;
  settings.DrawingSize = {11.0f, 8.5f};
  PageSetup turned(settings, printer);
  EXPECT_EQ(turned.DrawingSizeRow(), 0);
  const size_t x = upright.find(" x ");
  ASSERT_NE(x, std::string::npos) << upright;
  EXPECT_EQ(turned.LotSizeText(), upright.substr(x + 3) + " x " + upright.substr(0, x));
}

TEST_F(PageSetupTest, LotsAreClampedPerAxis) {
  EXPECT_NEAR(LotForDrawing(400.0f, 25.0f, 1.0f, 120.0f).width, 36000.0f, 1e-3f);
  EXPECT_NEAR(LotForDrawing(0.1f, 25.0f, 1.0f, 120.0f).width, 32.0f, 1e-3f);
  EXPECT_NEAR(LotForDrawing(0.1f, 25.0f, 1.0f, 120.0f).depth, 3000.0f, 1e-3f);
}

// OK with the lot unchanged still hands the lot on (the ground is rebuilt) but as the same.
TEST_F(PageSetupTest, TheSameLotIsHandedOnUnchanged) {
  RunAndConfirm([](PageSetup&, platform::Dialog&) {});
  ASSERT_TRUE(lots);
  EXPECT_EQ(lots->first.width, lots->second.width);
  EXPECT_EQ(lots->first.depth, lots->second.depth);
}

// The output and the sheets are stored at OK; the sheet count follows the choice.
TEST_F(PageSetupTest, OutputAndSheetsAreStored) {
  RunAndConfirm([](PageSetup&, platform::Dialog& d) {
    EXPECT_EQ(d.ItemWnd(PageSetup::kSheetCountId)->Text(), "1");
    d.Item<RadioButton>(PageSetup::kGridId)->CheckIndex();
    d.SendCommand(PageSetup::kGridId);
    d.ItemWnd(PageSetup::kAcrossId)->SetText("2");
    d.SendCommand(PageSetup::kAcrossId, platform::EditBox::kKillFocus);
    d.ItemWnd(PageSetup::kDownId)->SetText("3");
    d.SendCommand(PageSetup::kDownId, platform::EditBox::kKillFocus);
    EXPECT_EQ(d.ItemWnd(PageSetup::kSheetCountId)->Text(), "6");
  });
  EXPECT_EQ(settings.PrinterOutput, 2);
  EXPECT_EQ(settings.PrinterOutputFitPages, (std::array<int32_t, 2>{2, 3}));
}

TEST_F(PageSetupTest, CancelStoresNothing) {
  PageSetup dialog(settings, printer);
  dialog.applied = [this](LotSize before, LotSize after) { lots = std::make_pair(before, after); };
  kit::OnNextModal([&](platform::Dialog& d) {
    dialog.ChooseLotSize(0);
    d.Item<RadioButton>(PageSetup::kLandscapeId)->CheckIndex();
    d.SendCommand(PageSetup::kLandscapeId);
    EXPECT_EQ(settings.Orientation, 0);
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  EXPECT_FALSE(lots);
  EXPECT_EQ(settings.DrawingSize, (std::array<float, 2>{25.0f, 25.0f}));
  EXPECT_EQ(settings.Orientation, 1);
  EXPECT_EQ(printer.orientation, 1);
}

// The tables in their order: ten imperial and five metric scales, nine and ten lots, 27 papers.
TEST_F(PageSetupTest, ScaleLotAndPaperTables) {
  const struct {
    bool metric;
    size_t scales, lots;
    float firstWorld, lastWorld, firstLot, lastLot;
  } cases[] = {{false, 10, 9, 12.0f, 600.0f, 1200.0f, 25200.0f},
               {true, 5, 10, 78.74016f, 393.70078f, 1181.1024f, 25196.85f}};
  for (const auto& c : cases) {
    const auto scales = PrintScales(c.metric);
    const auto lotRows = LotSizes(c.metric);
    ASSERT_EQ(scales.size(), c.scales) << c.metric;
    ASSERT_EQ(lotRows.size(), c.lots) << c.metric;
    EXPECT_FLOAT_EQ(scales.front().worldLength, c.firstWorld);
    EXPECT_FLOAT_EQ(scales.back().worldLength, c.lastWorld);
    EXPECT_FLOAT_EQ(lotRows.front().width, c.firstLot);
    EXPECT_FLOAT_EQ(lotRows.back().depth, c.lastLot);
    for (const LotSizeEntry& row : lotRows) EXPECT_EQ(row.width, row.depth) << row.name;
  }
  EXPECT_FLOAT_EQ(PrintScales(true)[2].paperLength, 0.3937008f);
  EXPECT_FLOAT_EQ(PrintScales(false)[0].paperLength, 0.125f);
  const auto papers = PaperSizes();
  ASSERT_EQ(papers.size(), 27u);
  EXPECT_NEAR(papers[3].width, 841.0f / 25.4f, 1e-4f);
  EXPECT_NEAR(papers[3].height, 1189.0f / 25.4f, 1e-4f);
  EXPECT_FLOAT_EQ(papers[26].height, 54.0f);
  for (const PaperSizeEntry& paper : papers) EXPECT_LE(paper.width, paper.height) << paper.name;
}

// A sheet count typed out of range is corrected when its field is left: 0 gives 1, 12 gives 10.
TEST_F(PageSetupTest, SheetFieldsAreClampedWhenLeft) {
  RunAndConfirm([](PageSetup&, platform::Dialog& d) {
    d.Item<RadioButton>(PageSetup::kGridId)->CheckIndex();
    d.SendCommand(PageSetup::kGridId);
    const struct {
      int id;
      const char* typed;
      const char* shown;
    } cases[] = {{PageSetup::kAcrossId, "0", "1"},
                 {PageSetup::kDownId, "12", "10"},
                 {PageSetup::kAcrossId, "3", "3"}};
    for (const auto& c : cases) {
      d.ItemWnd(c.id)->SetText(c.typed);
      d.SendCommand(c.id, platform::EditBox::kKillFocus);
      EXPECT_EQ(d.ItemWnd(c.id)->Text(), c.shown) << c.typed;
    }
  });
  EXPECT_EQ(settings.PrinterOutputFitPages, (std::array<int32_t, 2>{3, 10}));
}

// The custom scale keeps the design's length within 1..36000 inches and the paper's within
// 0.01..96 inches when a field is left; Cancel keeps the scale.
TEST_F(PageSetupTest, CustomScaleIsClampedWhenLeft) {
  const struct {
    const char* world;
    const char* paper;
    float worldLength, paperLength;
  } cases[] = {{"5000'", "200\"", 36000.0f, 96.0f},
               {"0'", "0.001\"", 1.0f, 0.01f},
               {"20'", "2\"", 240.0f, 2.0f}};
  for (const auto& c : cases) {
    float paper = 1.0f;
    float world = 120.0f;
    kit::OnNextModal([&](platform::Dialog& d) {
      for (const auto& [id, text] : {std::pair{CustomPrintScaleDlg::kWorldId, c.world},
                                     std::pair{CustomPrintScaleDlg::kPaperId, c.paper}}) {
        d.ItemWnd(id)->SetText(text);
        d.SendCommand(id, platform::EditBox::kKillFocus);
      }
      d.SendCommand(platform::kIdOk);
    });
    ASSERT_TRUE(AskCustomPrintScale(paper, world)) << c.world;
    EXPECT_NEAR(world, c.worldLength, 1e-3f) << c.world;
    // The field shows the length in the user's small unit, rounded.
    EXPECT_NEAR(paper, c.paperLength, 0.02f) << c.paper;
  }
  float paper = 1.0f;
  float world = 120.0f;
  kit::OnNextModal([](platform::Dialog& d) { d.SendCommand(platform::kIdCancel); });
  EXPECT_FALSE(AskCustomPrintScale(paper, world));
  EXPECT_EQ(world, 120.0f);
  EXPECT_EQ(paper, 1.0f);
}

}  // namespace
}  // namespace caldrix
