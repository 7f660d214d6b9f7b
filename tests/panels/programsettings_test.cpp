/*
 * Runs the program settings dialog modally and compares its control page, the Settings object and
 * the private profile after OK and after Cancel. Each test registers its driver with OnNextModal
 * before calling DoModal, because the modal loop ends only when that driver sends OK or Cancel.
 * Typed values go through LeaveEdit, which moves the focus on, so the text it returns is the one
 * the page has already clamped and formatted.
 */
#include "panels/programsettings.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "platform/editbox.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "settingstestkit.h"
#include "ui/tabbar.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

class ProgramSettingsTest : public test::SettingsDialogTest {};

TEST_F(ProgramSettingsTest, TheKeyboardStepIsWrittenOnlyWhenItChanges) {
  const struct {
    bool metric;
    const char* typed;  // null: untouched
    int written;        // the profile's thousandths; -1 nothing written
  } cases[] = {{true, nullptr, -1},
               {false, nullptr, -1},
               {false, "1000'", 600000},
               {false, "0", 0},
               {false, "3\"", 3000}};
  // 1000 feet is 12000 inches, yet 600000 thousandths are expected, so the step stops at 600
  // inches; 3 inches gives 3 * 1000 = 3000. A typed 0 is a real value and is written, unlike an
  // untouched edit.
  for (const auto& c : cases) {
    Units(c.metric);
    settings().NudgeDistance = -1;
    // The empty entry reads back as the default -1, so a number written by the case before can't
    // pass for this one's.
    profile().WriteString("Settings", "NudgeDistance", "");
    ProgramSettings dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      ProgramSettings5& page = dialog.controlPage();
      auto* edit = page.Item<platform::EditBox>(ProgramSettings5::kNudgeId);
      // With the step at -1 the edit shows one inch: 1.0 in imperial units, 2.54 in metric.
      EXPECT_EQ(edit->Text(), FormatUnitValue(kUnitLength, c.metric ? 2.54f : 1.0f, 3));
      if (c.typed) test::LeaveEdit(page, ProgramSettings5::kNudgeId, c.typed);
      d.SendCommand(platform::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(profile().GetInt("Settings", "NudgeDistance", -1), c.written)
        << (c.typed ? c.typed : "untouched");
  }
}

TEST_F(ProgramSettingsTest, SpeedsAndTheWheelStepAreClampedAndCancelKeepsEverything) {
  settings().AutoPanSpeed2 = 100;
  settings().MWZoomDelta = 20;
  // Cancel has to come first: once OK has stored 250, 0 and 50, the old values and the absent
  // profile entry could no longer be checked.
  for (bool ok : {false, true}) {
    ProgramSettings dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      ProgramSettings5& page = dialog.controlPage();
      EXPECT_EQ(test::LeaveEdit(page, ProgramSettings5::kPlanPanSpeedId, "250"), "250%");
      EXPECT_EQ(test::LeaveEdit(page, ProgramSettings5::kPerspPanSpeedId, "-4"), "0%");
      EXPECT_EQ(test::LeaveEdit(page, ProgramSettings5::kWheelStepId, "70"), "50");
      d.SendCommand(ok ? platform::kIdOk : platform::kIdCancel);
    });
    dialog.DoModal();
    EXPECT_EQ(settings().AutoPanSpeed2, ok ? 250 : 100);
    EXPECT_EQ(settings().AutoPanSpeed3, ok ? 0 : 100);
    EXPECT_EQ(settings().MWZoomDelta, ok ? 50 : 20);
    EXPECT_EQ(profile().GetInt("Settings", "AutoPanSpeed2", -1), ok ? 250 : -1);
  }
}

// The check box names the top-down view by the first line of its command's text.
TEST_F(ProgramSettingsTest, TheZoomCheckBoxNamesTheTopDownView) {
  const std::string view = GetCommandTextPart(0, 5101);
  // An empty name would let the search below succeed on any space in the caption.
  ASSERT_FALSE(view.empty());
  ProgramSettings dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    const std::string caption =
        dialog.controlPage().ItemWnd(ProgramSettings5::kZoomIntoOrthoId)->Text();
    EXPECT_EQ(caption.find("%s"), std::string::npos) << caption;
    EXPECT_NE(caption.find(" " + view), std::string::npos) << caption;
    d.SendCommand(platform::kIdCancel);
  });
  dialog.DoModal();
}

TEST_F(ProgramSettingsTest, ItsTabPostsItsOwnCommand) {
  ProgramSettings dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    ASSERT_EQ(dialog.tabbar()->tabs.size(), 1u);
    EXPECT_EQ(dialog.tabbar()->tabs[0].id, ProgramSettings::kControlTab);
    EXPECT_EQ(dialog.tabbar()->tabs[0].text, "Ovládání");
    EXPECT_TRUE(dialog.controlPage().IsVisible());
    d.SendCommand(SettingsFrame::kHelpId);
    d.SendCommand(platform::kIdCancel);
  });
  dialog.DoModal();
  EXPECT_EQ(std::count(ui_.seen.begin(), ui_.seen.end(), "help 329"), 1);
}

}  // namespace
}  // namespace caldrix
