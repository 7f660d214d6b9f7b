/*
 * Drives a check box row and a plain button with simulated clicks and direct SetText calls, and
 * compares what reaches a recording owner. The row keeps its value as text and derives the box
 * state from it; a user click changes the text, reports it and then sends the button call. Take
 * returns the reports gathered since the previous Take, so the order of clicks and Take calls
 * decides what a check sees.
 */
#include "panels/uicheckbox.h"

#include <gtest/gtest.h>

#include "foundation/programstrings.h"
#include "panels/recordingowner.h"
#include "panels/uibutton.h"
#include "ui/checkbox.h"
#include "ui/uifont.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class UICheckboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UseProgramStrings());
    ResetUIFont();
  }
  std::unique_ptr<UICheckbox> Make(const std::string& value) {
    auto control = std::make_unique<UICheckbox>(&owner, 8, value, "Zobrazit");
    // The qualified call picks the window's own Move with a rectangle, whatever Move the control
    // classes declare.
    control->platform::Wnd::Move({0, 0, 200, 20});
    kit::Pump();
    return control;
  }
  // A fixture member outlives the controls, which are locals of the test bodies and hold a pointer
  // to it.
  test::RecordingOwner owner;
};

struct StateCase {
  const char* value;
  int state;  // 0 checked, 1 clear, 2 mixed
};

TEST_F(UICheckboxTest, ValueTextGivesTheState) {
  // Positive numbers check the box; zero, negative numbers and words clear it. The empty text and
  // the large 9999999 both give the mixed state.
  const StateCase cases[] = {{"5", 0},   {"1", 0}, {"0", 1},      {"-3", 1},
                             {"abc", 1}, {"", 2},  {"9999999", 2}};
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.value);
    auto control = Make(c.value);
    EXPECT_EQ(control->box().checkState, c.state);
    // The group window keeps the text as given until the next SetText.
    EXPECT_EQ(control->GetText(), c.value);
    // The second control starts from "0", so here the state comes from SetText and not from the
    // constructor.
    auto other = Make("0");
    other->SetText(c.value, true, false);
    EXPECT_EQ(other->box().checkState, c.state);
  }
  EXPECT_TRUE(owner.Take().empty());
}

TEST_F(UICheckboxTest, ClickReportsTheNewValueThenTheButton) {
  auto control = Make("5");
  kit::Click(control->box(), {5, 10});
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"8=0 final", "button 8"}));
  EXPECT_EQ(control->box().checkState, 1);
  // Without the wait the next click could count as the second half of a double click.
  kit::WaitOutDoubleClick();
  kit::Click(control->box(), {5, 10});
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"8=1 final", "button 8"}));
  // Toggle is a click without the button call; a mixed box becomes clear.
  control->SetText("", true, false);
  control->Toggle();
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"8=0 final"});
}

TEST_F(UICheckboxTest, EmptyTextIsReportedAndEnablingRedrawsFromTheValue) {
  auto control = Make("1");
  control->SetText("", false, true);
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"8= live"});
  control->SetText("1", true, false);
  control->Enable(false);
  EXPECT_FALSE(control->IsEnabled());
  // The state is spoiled by hand while the text stays "1", so the 0 found later can only come from
  // Enable redrawing from the value.
  control->box().checkState = 2;
  control->Enable(true);
  EXPECT_TRUE(control->IsEnabled());
  EXPECT_EQ(control->box().checkState, 0);
  EXPECT_TRUE(owner.Take().empty());
}

TEST_F(UICheckboxTest, ButtonClickOnlyTellsTheOwner) {
  UIButton button(&owner, 12, "#0", 0, 2);
  EXPECT_EQ(button.Text(), "");
  EXPECT_EQ(button.toolTip.tip(), nullptr);
  button.Move({0, 0, 100, 24});
  kit::Pump();
  kit::Click(button, {10, 10});
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"button 12"});
  button.SetText("Obnovit", true, true);
  EXPECT_EQ(button.Text(), "Obnovit");
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"12=Obnovit final"});
}

}  // namespace
}  // namespace caldrix
