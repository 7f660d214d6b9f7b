#include "app/photoprintdlg.h"

#include <gtest/gtest.h>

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

class PhotoPrintDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    settings.DrawingSize = {25.0f, 25.0f};
    settings.Orientation = 1;
    settings.PrinterOutput = 1;
    settings.PrinterOutputFitPages = {3, 2};
    settings.PrintBW = false;
    settings.PrintCropMarks = true;
    settings.PrintQuality = 2;
  }

  static std::string Shown(platform::Dialog& d, int id) { return d.ItemWnd(id)->Text(); }

  // Chooses radio button `id` as a click does.
  static void Choose(platform::Dialog& d, int id) {
    d.Item<RadioButton>(id)->CheckIndex();
    d.SendCommand(id);
  }

  test::ProgramData data_;
  test::FakeUiHost ui_;
  test::FakePrinter printer;
  Settings settings;
};

// One sheet shows one sheet; a 3 x 2 grid shows six; OK stores the grid and the options.
TEST_F(PhotoPrintDlgTest, SheetsAreCountedAndStoredAtOk) {
  PhotoPrintDlg dialog(settings, printer);
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_EQ(Shown(d, PhotoPrintDlg::kSheetCountId), "1");
    EXPECT_FALSE(d.ItemWnd(PhotoPrintDlg::kAcrossId)->IsEnabled());
    Choose(d, PhotoPrintDlg::kGridId);
    EXPECT_TRUE(d.ItemWnd(PhotoPrintDlg::kAcrossId)->IsEnabled());
    EXPECT_EQ(Shown(d, PhotoPrintDlg::kSheetCountId), "6");
    // Sheet counts are kept within 1 .. 10 when the field is left.
    for (const auto& [typed, kept] : {std::pair{"0", "1"}, std::pair{"12", "10"}}) {
      d.ItemWnd(PhotoPrintDlg::kAcrossId)->SetText(typed);
      d.SendCommand(PhotoPrintDlg::kAcrossId, platform::EditBox::kKillFocus);
      EXPECT_EQ(Shown(d, PhotoPrintDlg::kAcrossId), kept) << typed;
    }
    d.ItemWnd(PhotoPrintDlg::kAcrossId)->SetText("4");
    d.SendCommand(PhotoPrintDlg::kAcrossId, platform::EditBox::kKillFocus);
    EXPECT_EQ(Shown(d, PhotoPrintDlg::kSheetCountId), "8");
    d.SendCommand(platform::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_EQ(settings.PrinterOutput, 2);
  EXPECT_EQ(settings.PrinterOutputFitPages, (std::array<int32_t, 2>{4, 2}));
  EXPECT_EQ(settings.Orientation, 1);
}

// A design set to print by its scale opens with the grid and is stored as a grid.
TEST_F(PhotoPrintDlgTest, APrintScaleDesignOpensWithTheGrid) {
  settings.PrinterOutput = 0;
  PhotoPrintDlg dialog(settings, printer);
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_EQ(d.Item<RadioButton>(PhotoPrintDlg::kOneSheetId)->SelectedIndex(), 1);
    d.SendCommand(platform::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_EQ(settings.PrinterOutput, 2);
}

// The orientation and black and white reach the settings at once; Cancel puts the printer's
// orientation of the opening back and stores nothing else.
TEST_F(PhotoPrintDlgTest, CancelPutsTheOrientationBack) {
  PhotoPrintDlg dialog(settings, printer);
  kit::OnNextModal([&](platform::Dialog& d) {
    Choose(d, PhotoPrintDlg::kLandscapeId);
    EXPECT_EQ(settings.Orientation, 0);
    EXPECT_EQ(printer.orientation, 2);
    Choose(d, PhotoPrintDlg::kGridId);
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  EXPECT_EQ(settings.Orientation, 1);
  EXPECT_EQ(printer.orientation, 1);
  EXPECT_EQ(settings.PrinterOutput, 1);
}

}  // namespace
}  // namespace caldrix
