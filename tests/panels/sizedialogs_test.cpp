/*
 * Types lengths into the chamfer, drawing-size and lot-size dialogs and checks what is left after
 * each has been forced into its range. A script registered with the test kit runs inside the modal
 * dialog, edits a field and closes it, and then the test reads the resulting size. Corrections are
 * triggered by leaving the field, or by Enter in the chamfer dialog. Only the lot dialog is
 * expected to explain a correction with a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/text/unitformat.h"
#include "panels/chamferdlg.h"
#include "panels/customdrawingsizedlg.h"
#include "panels/customlotsizedlg.h"
#include "platform/editbox.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "settingstestkit.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

// The chamfer and the two custom size dialogs: typed lengths are clamped into their ranges.
class SizeDialogsTest : public test::SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    // Feet and inches, which the typed texts and expected values rely on. The lot test switches to
    // metric for one case.
    Units(false);
  }
};

TEST_F(SizeDialogsTest, TheChamferIsAtLeastZeroAndEnterAppliesTheRangeFirst) {
  const struct {
    const char* typed;
    // 5000' is 60000 inches and is cut to 36000, which is 3000'. A negative length and text that
    // is no length both end at zero.
    float inches;
  } cases[] = {{"-3", 0.0f}, {"nonsense", 0.0f}, {"6\"", 6.0f}, {"5000'", 36000.0f}};
  for (const auto& c : cases) {
    kit::OnNextModal([&](platform::Dialog& d) {
      auto* edit = d.Item<platform::EditBox>(ChamferDlg::kSizeId);
      EXPECT_EQ(edit->Text(), FormatUnitValue(kUnitLength, 0, 2));
      // The focus stays in the field when Enter is pressed, so the range has to be applied by
      // Enter itself and not by leaving the field.
      edit->SetFocus();
      edit->SetText(c.typed);
      kit::Key(Vk::kReturn);
    });
    // Starts outside the range, so a result that was never written would show.
    float inches = -1;
    EXPECT_TRUE(ChamferDlg::Ask(inches)) << c.typed;
    EXPECT_FLOAT_EQ(inches, c.inches) << c.typed;
  }
}

TEST_F(SizeDialogsTest, TheDrawingSizeStaysBetweenFourAndTwoHundredInches) {
  const struct {
    const char* typed;
    // Unreadable text ends at the minimum of 4 inches, the same as a length that is too small.
    // 12.5 lies inside the range and is kept.
    float inches;
  } cases[] = {{"500\"", 200.0f}, {"1\"", 4.0f}, {"x", 4.0f}, {"12.5\"", 12.5f}};
  for (const auto& c : cases) {
    CustomDrawingSizeDlg dialog({11, 8.5f});
    kit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_EQ(d.ItemWnd(CustomDrawingSizeDlg::kWidthId)->Text(),
                FormatUnitValue(kUnitSmallLength, 11, 3));
      EXPECT_EQ(test::LeaveEdit(d, CustomDrawingSizeDlg::kWidthId, c.typed),
                FormatUnitValue(kUnitSmallLength, c.inches, 3));
      // Help must leave the dialog open, since OK is sent to it afterwards.
      d.SendCommand(CustomDrawingSizeDlg::kHelpId);
      d.SendCommand(platform::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_FLOAT_EQ(dialog.ParseSize().width, c.inches) << c.typed;
    EXPECT_FLOAT_EQ(dialog.ParseSize().height, 8.5f);
  }
  // The list of seen calls runs on over the loop: four cases, one help request each.
  EXPECT_EQ(std::count(ui_.seen.begin(), ui_.seen.end(), "help 224"), 4);
}

// The height is corrected as the width is, and the width left alone by it.
TEST_F(SizeDialogsTest, TheDrawingHeightIsCorrectedWhenLeft) {
  CustomDrawingSizeDlg dialog({11, 8.5f});
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_EQ(test::LeaveEdit(d, CustomDrawingSizeDlg::kHeightId, "900\""),
              FormatUnitValue(kUnitSmallLength, 200.0f, 3));
    // Read while the dialog is still open, so a correction of the height that rewrote the width
    // would show at once.
    EXPECT_EQ(d.ItemWnd(CustomDrawingSizeDlg::kWidthId)->Text(),
              FormatUnitValue(kUnitSmallLength, 11, 3));
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_FLOAT_EQ(dialog.ParseSize().width, 11.0f);
  EXPECT_FLOAT_EQ(dialog.ParseSize().height, 200.0f);
}

TEST_F(SizeDialogsTest, ALotBeyondTheMaximumIsBroughtDownWithAMessage) {
  const struct {
    bool metric;
    const char* typed;
    float inches;
    // A message comes only when the length is brought down. 1' is 12 inches and is raised to 120
    // silently; 50' is 600 inches and passes.
    bool message;
  } cases[] = {{false, "5000'", 36000.0f, true},
               {true, "2000 m", CustomLotSizeDlg::kMetricMaximum, true},
               {false, "50'", 600.0f, false},
               {false, "1'", 120.0f, false}};
  for (const auto& c : cases) {
    // The maximum differs by unit system, 3000' or 914 m, so the units are set before the dialog
    // is built.
    Units(c.metric);
    // The recorded messages are shared by the rounds and have to be emptied for the count below.
    shown.clear();
    CustomLotSizeDlg dialog({1200, 1200});
    kit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_EQ(test::LeaveEdit(d, CustomLotSizeDlg::kDepthId, c.typed),
                FormatUnitValue(kUnitLength, c.inches, 0));
      d.SendCommand(platform::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    // The metric length is converted from metres, hence the wider allowance of one inch.
    EXPECT_NEAR(dialog.ParseSize().height, c.inches, c.metric ? 1.0f : 0.01f) << c.typed;
    ASSERT_EQ(shown.size(), c.message ? 1u : 0u) << c.typed;
    if (c.message) {
      const std::string most = FormatUnitValue(kUnitLength, dialog.maximum, 0);
      EXPECT_EQ(shown[0], "Maximální velikost pozemku jeOdstranit " + most + " x " + most + ".");
      EXPECT_EQ(most, c.metric ? "914 m" : "3000'");
    }
  }
}

}  // namespace
}  // namespace caldrix
