#include "app/printerdriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/helpers/fakeprinter.h"
#include "persist/settings.h"

namespace caldrix {
namespace {

using test::FakePrinter;

TEST(PrinterDriverTest, PaperSizesInInches) {
  FakePrinter printer;
  const std::string longName(70, 'P');
  printer.names = {"A4", "Letter", longName};
  printer.sizes = {{2100, 2970}, {2159, 2794}, {1000, 1000}};
  std::vector<PaperSize> list = {{"stale", 1, 1}};
  ListPrinterPaperSizes(list, printer);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "A4");
  EXPECT_NEAR(list[0].width, 8.2677f, 1e-4f);
  EXPECT_NEAR(list[0].height, 11.6929f, 1e-4f);
  EXPECT_NEAR(list[1].width, 8.5f, 1e-4f);
  EXPECT_NEAR(list[1].height, 11.0f, 1e-4f);
  EXPECT_EQ(list[2].name, std::string(64, 'P'));

  // A driver whose counts disagree gives nothing.
  printer.sizes.pop_back();
  ListPrinterPaperSizes(list, printer);
  EXPECT_TRUE(list.empty());
}

TEST(PrinterDriverTest, WithoutAPrinterPortraitAndNoPapers) {
  FakePrinter printer;
  printer.present = false;
  printer.orientation = 2;
  printer.names = {"A4"};
  printer.sizes = {{2100, 2970}};
  EXPECT_TRUE(IsPortraitPrinter(printer));
  SetPrinterOrientation(0, printer);
  EXPECT_EQ(printer.setCalls, 0);
  std::vector<PaperSize> list = {{"stale", 1, 1}};
  ListPrinterPaperSizes(list, printer);
  EXPECT_TRUE(list.empty());
}

TEST(PrinterDriverTest, OrientationCodes) {
  FakePrinter printer;
  const struct {
    int code;
    int stored;
    bool portrait;
  } cases[] = {{1, 1, true}, {0, 2, false}, {2, 2, false}, {-1, 2, false}};
  for (const auto& c : cases) {
    SetPrinterOrientation(c.code, printer);
    EXPECT_EQ(printer.orientation, c.stored) << c.code;
    EXPECT_EQ(IsPortraitPrinter(printer), c.portrait) << c.code;
  }
}

TEST(PrinterDriverTest, PrintSetupKeepsTheSettingsAndThePrinterInStep) {
  Settings settings;
  FakePrinter printer;
  printer.orientationAfterDialog = 2;
  settings.Orientation = 1;
  OnFilePrintSetup(settings, printer);
  EXPECT_EQ(settings.Orientation, 0);
  EXPECT_EQ(printer.orientation, 2);
  printer.orientationAfterDialog = 1;
  OnFilePrintSetup(settings, printer);
  EXPECT_EQ(settings.Orientation, 1);
  EXPECT_EQ(printer.orientation, 1);
}

}  // namespace
}  // namespace caldrix
