/*
 * Checks the panel's press button, the row of check boxes and the shape options row, each built on
 * a RecordingOwner. A state or value set from code changes the look, while a click sends a report
 * to the owner. The tests keep these two directions apart by comparing the look and the recorded
 * reports after each step.
 */
#include "panels/uitoggle.h"

#include <gtest/gtest.h>

#include "foundation/programstrings.h"
#include "panels/recordingowner.h"
#include "panels/shapeoptionsbutton.h"
#include "panels/uishapeoptions.h"
#include "panels/uitricheck.h"
#include "ui/checkbox.h"
#include "ui/uifont.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class UIToggleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // When this assertion fails in SetUp(), GoogleTest skips the test body.
    ASSERT_TRUE(test::UseProgramStrings());
    ResetUIFont();
  }
  test::RecordingOwner owner;
};

TEST_F(UIToggleTest, SetStateComparesWithTheStoredState) {
  UIToggle toggle(&owner, 10, "Editace bodů", 0, 2);
  toggle.SetState(-1);
  // A 0 after -1 leaves the toggle disabled; the 1 that follows both enables and presses it.
  toggle.SetState(0);
  EXPECT_FALSE(toggle.IsEnabled());
  EXPECT_FALSE(toggle.down);
  toggle.SetState(1);
  EXPECT_TRUE(toggle.IsEnabled());
  EXPECT_TRUE(toggle.down);
  // The same state again changes nothing, also not the enabled state.
  toggle.Enable(false);
  toggle.SetState(1);
  EXPECT_FALSE(toggle.IsEnabled());
  toggle.SetState(0);
  EXPECT_FALSE(toggle.down);
}

TEST_F(UIToggleTest, ClickTellsTheOwnerAndTheRowPlace) {
  UIToggle toggle(&owner, 10, "Editace bodů", 1, 2);
  toggle.Move({0, 0, 100, 24});
  kit::Pump();
  kit::Click(toggle, {10, 10});
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"button 10"});
  // The look stays the page's state until the page sets another.
  EXPECT_FALSE(toggle.down);
  toggle.SetState(1);
  kit::Click(toggle, {10, 10});
  EXPECT_TRUE(toggle.down);
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"button 10"});
  // The toggle has place 1 of 2, so in a width of 200 it starts at 1 * 200 / 2 = 100.
  EXPECT_EQ(toggle.CalcSize(200).offset.x, 100);
}

struct TriCase {
  const char* value;
  const char* checked;
  const char* text;
};

TEST_F(UIToggleTest, TriCheckMaskValues) {
  // Box k shows bit k, the lowest bit first, so "5" gives 101. "-1" is no mask: it checks nothing
  // and keeps its text, while an unreadable "x" becomes "0".
  const TriCase cases[] = {{"5", "101", "5"},
                           {"0", "000", "0"},
                           {"-1", "000", "-1"},
                           {"", "000", ""},
                           {"x", "000", "0"}};
  for (const TriCase& c : cases) {
    SCOPED_TRACE(c.value);
    UITriCheck row(&owner, 21, c.value, "Strany", {"A", "B", "C"});
    std::string checked;
    // A checkState of 0 is the checked look, so it is written as '1'.
    for (int k = 0; k < 3; ++k) checked += row.box(k).checkState == 0 ? '1' : '0';
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(row.GetText(), c.text);
  }
  UITriCheck row(&owner, 21, "5", "Strany", {"A", "B", "C"});
  row.platform::Wnd::Move({0, 0, 300, 20});
  kit::Pump();
  // Box 1 stands for bit 1, so the click turns 5 into 5 + 2 = 7.
  kit::Click(row.box(1), {3, 8});
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"21=7 final", "button 21"}));
  // Disabling and enabling again draws the boxes from the text.
  row.Enable(false);
  // Makes the look wrong on purpose; bit 0 is set in "7", so enabling must bring back 0.
  row.box(0).checkState = 1;
  row.Enable(true);
  EXPECT_EQ(row.box(0).checkState, 0);
  EXPECT_TRUE(owner.Take().empty());
}

TEST_F(UIToggleTest, ShapeOptionsTakeTheRightHalfAndEnableAsOne) {
  UIShapeOptions options(&owner, 24);
  EXPECT_EQ(options.CalcSize(200).offset.x, 100);
  options.Enable(false);
  EXPECT_FALSE(options.IsEnabled());
  options.Enable(true);
  EXPECT_TRUE(options.IsEnabled());
}

}  // namespace
}  // namespace caldrix
