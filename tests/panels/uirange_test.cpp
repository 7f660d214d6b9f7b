/*
 * Tests a row that edits a range, meaning a curve of values with a variation, through a small
 * preview, a slider and a modal dialog. The slider and a right click turn the range into a single
 * flat value; a left click on the preview opens the dialog, where points of the curve can be
 * inserted, dragged and deleted. Changes in the dialog reach the owner as live reports, and
 * closing it sends one final report. Handlers for the dialog are set with OnNextModal before the
 * click, since the click returns after the dialog has closed.
 */
#include "panels/uirange.h"

#include <gtest/gtest.h>

#include "foundation/text/numbertext.h"
#include "panels/panelsfixture.h"
#include "panels/rangedlg.h"
#include "panels/rangedlgwin.h"
#include "panels/recordingowner.h"
#include "panels/uirangeedit.h"
#include "panels/uislider.h"
#include "platform/dialog.h"
#include "ui/toggle.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// A range from 0 to 10 rising from 2 to 8.
Range Rising() {
  Range range;
  range.minimum = 0.0f;
  range.maximum = 10.0f;
  range.SetStartValue(2.0f);
  range.SetEndValue(8.0f);
  return range;
}

// Reports with the final flag, and how many were live.
struct Reports {
  std::vector<std::string> finals;
  int live = 0;
};
// Sorts by the ending alone: a line without " final" counts as live. The tests give the live count
// only a lower bound but compare the final reports exactly.
Reports Split(const std::vector<std::string>& seen) {
  Reports reports;
  for (const std::string& line : seen) {
    if (line.ends_with(" final"))
      reports.finals.push_back(line);
    else
      ++reports.live;
  }
  return reports;
}

class UIRangeTest : public test::PanelTest {
 protected:
  std::unique_ptr<UIRange> Make(const std::string& value) {
    // The fields are unit kind, decimals, slider minimum, slider maximum and caption, so the
    // slider's 0 to 100 stands for values from 0 to 10.
    auto control =
        std::make_unique<UIRange>(&owner, 31, value, UIRange::ParseLimits("0,1,0,10,Velikost"));
    control->platform::Wnd::Move({0, 0, 300, 24});
    kit::Pump();
    // Clears reports made while the row was built and placed.
    owner.Take();
    return control;
  }
  test::RecordingOwner owner;
};

TEST_F(UIRangeTest, LimitsNeedExactlyFiveFields) {
  const UIRange::Limits good = UIRange::ParseLimits("3,2,-1,5.5,Výška");
  EXPECT_EQ(good.unitKind, 3);
  EXPECT_EQ(good.decimals, 2);
  EXPECT_EQ(good.sliderMin, -1.0f);
  EXPECT_EQ(good.sliderMax, 5.5f);
  EXPECT_EQ(good.caption, "Výška");
  // Four fields leave the default limits, even though the numbers in them could be read.
  const UIRange::Limits bad = UIRange::ParseLimits("3,2,-1,5.5");
  EXPECT_EQ(bad.sliderMax, 0.0f);
  EXPECT_EQ(bad.caption, "");
}

TEST_F(UIRangeTest, SingleNumberIsAFlatRangeAndTheSliderShowsItsStart) {
  auto control = Make(Rising().ToString());
  EXPECT_FALSE(control->edit().range.IsFlat());
  // A text with one number replaces the whole range, curve and variation included, by a flat one.
  control->SetText("3.5", true, false);
  const Range& range = control->edit().range;
  EXPECT_TRUE(range.IsFlat());
  EXPECT_NEAR(range.Evaluate(0.0f, false, true), 3.5f, 1e-5);
  EXPECT_EQ(range.variance, 0.0f);
  // Slider positions are tenths of the 0..10 slider range.
  EXPECT_NEAR(control->slider().value, 35.0f, 1e-3);
  EXPECT_TRUE(owner.Take().empty());
}

TEST_F(UIRangeTest, SliderReportsPlainNumbersAndRightClickFlattens) {
  auto control = Make(Rising().ToString());
  // Position 50 is 5 on the 0 to 10 scale. The release repeats the position but is still reported,
  // as final, and the text is a plain number instead of the range form.
  control->slider().OnPosChanged(50.0f, true);
  control->slider().OnPosChanged(50.0f, false);
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"31=5 live", "31=5 final"}));
  EXPECT_TRUE(control->edit().range.IsFlat());
  Range curved = Rising();
  // Flattening uses this stored value and not the start of the curve, so the result is 4 and not
  // 2.
  curved.value = 4.0f;
  control->SetText(curved.ToString(), true, false);
  kit::Click(control->edit(), {5, 5}, platform::MouseButton::kRight);
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"31=4.000000 final"});
  EXPECT_TRUE(control->edit().range.IsFlat());
  EXPECT_NEAR(control->slider().value, 40.0f, 1e-3);
}

TEST_F(UIRangeTest, FlatRangeOpensLockedAndCancelReportsTheOldRangeOnce) {
  auto control = Make("3");
  const std::string before = control->edit().GetText();
  // Taken in the range's own text form, because that is what Cancel reports, not the "3" the row
  // was given.
  const std::string initial = control->edit().range.ToString();
  kit::OnNextModal([&](platform::Dialog& d) {
    auto& dialog = dynamic_cast<RangeDlg&>(d);
    // A flat range has the same start and end, so the dialog opens locked and the controls for the
    // end are disabled.
    EXPECT_TRUE(dialog.locked);
    EXPECT_TRUE(dialog.lockToggle().down);
    EXPECT_FALSE(dialog.ItemWnd(RangeDlg::kEndEditId)->IsEnabled());
    EXPECT_FALSE(dialog.endSlider().IsEnabled());
    // Locked, the editor ignores the mouse.
    const platform::PointF end = dialog.curve().ToScreen(1.0f, 3.0f);
    // The press falls on the last point of the curve, the spot where an unlocked editor would
    // begin a drag.
    kit::Press(dialog.curve(), {static_cast<int>(end.x), static_cast<int>(end.y)});
    EXPECT_FALSE(dialog.curve().dragging);
    kit::Release(dialog.curve(), {static_cast<int>(end.x), static_cast<int>(end.y)});
    // Moves the start away from 3 and takes it over into the dialog's data, so the owner has
    // already seen live values when Cancel comes. The final report has to carry the old range, or
    // the owner would keep the last live one.
    dialog.startSlider().SetPos(6.0f);
    dialog.UpdateData(true);
    d.SendCommand(platform::kIdCancel);
  });
  kit::Click(control->edit(), {5, 5});
  const Reports reports = Split(owner.Take());
  EXPECT_GE(reports.live, 2);
  EXPECT_EQ(reports.finals, std::vector<std::string>{"31=" + initial + " final"});
  EXPECT_TRUE(control->edit().IsEnabled());
  EXPECT_NE(before, "");
}

TEST_F(UIRangeTest, PressOnTheCurveInsertsAPointThatDragsAfterTheHoldOff) {
  // The hold-off after an insertion is measured in time; the test clock lets it pass at once,
  // without real waiting.
  kit::TestClock clock;
  auto control = Make(Rising().ToString());
  kit::OnNextModal([&](platform::Dialog& d) {
    auto& dialog = dynamic_cast<RangeDlg&>(d);
    EXPECT_FALSE(dialog.locked);
    RangeDlgWin& curve = dialog.curve();
    // The curve rises from 2 to 8, so at the middle it passes through 2 + 0.5 * 6 = 5, and this
    // spot lies on the line between its two points.
    const platform::PointF middle = curve.ToScreen(0.5f, 5.0f);
    const platform::Point at{static_cast<int>(std::lround(middle.x)),
                             static_cast<int>(std::lround(middle.y))};
    // Hovering over the line sets the insertion mark that the press then uses; x is -1 while there
    // is none.
    kit::MoveTo(curve, at);
    ASSERT_NE(curve.insertion.x, -1);
    kit::Press(curve, at);
    ASSERT_EQ(dialog.working.curve.points.size(), 3u);
    // The new point sits between the two ends, so its index is 1. It is selected and held by the
    // same press.
    EXPECT_EQ(curve.selected, 1);
    EXPECT_TRUE(curve.dragging);
    EXPECT_NEAR(dialog.working.curve.points[1].position.x, 0.5f, 0.02f);
    // Within the hold-off the press does not move the new point.
    const platform::PointF higher = curve.ToScreen(0.5f, 9.0f);
    // The column stays the same, so only the height of the point should change.
    const platform::Point up{at.x, static_cast<int>(higher.y)};
    kit::MoveTo(curve, up);
    EXPECT_NEAR(dialog.working.curve.points[1].position.z, 5.0f, 0.2f);
    kit::AdvanceClock(RangeDlgWin::kInsertHoldOffMs);
    // The pointer already stands at `up`, so it goes one pixel off and back to give the editor
    // real moves after the hold-off.
    kit::MoveTo(curve, {up.x, up.y + 1});
    kit::MoveTo(curve, up);
    EXPECT_NEAR(dialog.working.curve.points[1].position.z, 9.0f, 0.2f);
    kit::Release(curve, up);
    EXPECT_FALSE(curve.dragging);
    // "Vymazat" removes the inner point again; the first and last stay.
    EXPECT_TRUE(dialog.ItemWnd(RangeDlg::kDeleteId)->IsEnabled());
    // Deletes the selected point. With just the two end points left there is nothing to delete,
    // and the button turns off.
    dialog.DeletePoint();
    EXPECT_EQ(dialog.working.curve.points.size(), 2u);
    EXPECT_FALSE(dialog.ItemWnd(RangeDlg::kDeleteId)->IsEnabled());
    d.SendCommand(platform::kIdOk);
  });
  kit::Click(control->edit(), {5, 5});
  const Reports reports = Split(owner.Take());
  EXPECT_GE(reports.live, 3);
  ASSERT_EQ(reports.finals.size(), 1u);
  // OK sends the same text that the preview now holds, so owner and row agree.
  EXPECT_EQ(reports.finals[0], "31=" + control->edit().range.ToString() + " final");
}

TEST_F(UIRangeTest, UnlockedFlatRangeDragsItsLastPointUpOnly) {
  Range flat = Rising();
  // Makes the range flat at 4 but keeps its limits of 0 and 10, which leaves room to drag up to 8.
  flat.SetValue(4.0f);
  auto control = Make(flat.ToString());
  kit::OnNextModal([&](platform::Dialog& d) {
    auto& dialog = dynamic_cast<RangeDlg&>(d);
    ASSERT_TRUE(dialog.locked);
    dialog.ToggleLock();
    EXPECT_TRUE(dialog.endSlider().IsEnabled());
    RangeDlgWin& curve = dialog.curve();
    const platform::PointF last = curve.ToScreen(1.0f, 4.0f);
    const platform::Point at{static_cast<int>(std::lround(last.x)),
                             static_cast<int>(std::lround(last.y))};
    kit::Press(curve, at);
    // The range has two points, so index 1 is the last one. It was there before the press, so it
    // follows the mouse at once without a hold-off.
    EXPECT_EQ(curve.selected, 1);
    // The target lies half-way to the left on purpose: the height follows to 8 while x stays at
    // exactly 1.
    const platform::PointF target = curve.ToScreen(0.5f, 8.0f);
    const platform::Point to{static_cast<int>(target.x), static_cast<int>(std::lround(target.y))};
    kit::MoveTo(curve, to);
    kit::Release(curve, to);
    EXPECT_EQ(dialog.working.curve.points[1].position.x, 1.0f);
    EXPECT_NEAR(dialog.working.curve.points[1].position.z, 8.0f, 0.2f);
    d.SendCommand(platform::kIdOk);
  });
  kit::Click(control->edit(), {5, 5});
  kit::Pump();
  const Range& range = control->edit().range;
  EXPECT_EQ(range.curve.points.size(), 2u);
  // The start stayed at 4 while the end rose to 8, so the range kept by the row is no longer flat.
  EXPECT_FALSE(range.IsFlat());
  EXPECT_NEAR(range.Evaluate(1.0f, false, true), 8.0f, 0.2f);
}

TEST_F(UIRangeTest, VariationBarShowsAnyVariationAboveOnePercent) {
  Range range = Rising();
  range.variance = 0.02f;  // 0.2 % of the span
  EXPECT_EQ(RangeWindow::VariationBarRight(range, 0, 100), 0);
  range.variance = 0.2f;  // 2 %
  // Two percent of a 100-pixel bar would be 2 pixels, but the bar comes out 4 wide. Larger shares
  // are in proportion: 5 out of a span of 10 fills 50.
  EXPECT_EQ(RangeWindow::VariationBarRight(range, 0, 100), 4);
  range.variance = 5.0f;
  EXPECT_EQ(RangeWindow::VariationBarRight(range, 0, 100), 50);
  range.minimum = range.maximum = 3.0f;  // the span counts as 0.01
  range.variance = 0.005f;
  EXPECT_EQ(RangeWindow::VariationBarRight(range, 0, 100), 50);
}

}  // namespace
}  // namespace caldrix
