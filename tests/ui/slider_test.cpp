/*
 * Drives a slider through simulated pointer input and a test clock, and checks its value, its
 * thumb, its arrows and what it reports. RecordingSlider turns each report into a short string, so
 * a test can compare a whole sequence, repeats and final report included. Timed behaviour advances
 * only through AdvanceClock, which is why the tests that need it create the clock before the
 * slider. The last test compares drawn sliders with stored contact sheets.
 */
#include "ui/slider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/testkit.h"
#include "ui/uimetrics.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// A slider that writes down its reports ("3 move", "4 end").
class RecordingSlider : public Slider {
 public:
  std::vector<std::string> reports;
  void OnPosChanged(float newValue, bool stillDragging) override {
    // The cast cuts off the fraction, so a value of 49.7 is written down as "49".
    reports.push_back(std::to_string(static_cast<int>(newValue)) +
                      (stillDragging ? " move" : " end"));
    // The base handler still runs, so recording adds to the slider's own behaviour and does not
    // replace it.
    Slider::OnPosChanged(newValue, stillDragging);
  }
};

// With a maximum of 5, 2.4 and 2.6 go to the nearest whole number while 2.5, exactly between two,
// stays. With a maximum of 100 fractions are kept, but 1e-6 must become a true 0, because
// EXPECT_FLOAT_EQ would not accept so small a rest.
TEST(SliderTest, SetPosClampsAndSnapsSmallRangesToWholeNumbers) {
  const struct {
    float maximum;
    bool clamp;
    float set;
    float expected;
  } cases[] = {
      {5, true, 2.4f, 2.0f}, {5, true, 2.5f, 2.5f},  {5, true, 2.6f, 3.0f}, {100, true, 2.4f, 2.4f},
      {100, true, 150, 100}, {100, false, 150, 150}, {100, true, -5, 0},    {100, true, 1e-6f, 0},
  };
  test::ControlHost host;
  for (const auto& c : cases) {
    Slider slider;
    ASSERT_TRUE(slider.Create(&host, {0, 0, 200, 24}, 3, c.clamp));
    slider.maximum = c.maximum;
    slider.SetPos(c.set);
    EXPECT_FLOAT_EQ(slider.value, c.expected) << c.maximum << " " << c.set;
  }
}

TEST(SliderTest, TheThumbSitsAtTheLeftEndForAnEmptyRangeAndTheRightForAValueBeyondIt) {
  test::ControlHost host;
  Slider slider;
  ASSERT_TRUE(slider.Create(&host, {0, 0, 200, 24}, 3, false));
  // The distance from either end of the control to the thumb's centre. If UiMetric returns its
  // argument unchanged, it is 6 + 1 + 13 = 20, the thumb starts at 20 - 6 + 1 = 15, and at the
  // right end at 174.
  const int inset = UiMetric(12) / 2 + 1 + UiMetric(13);
  // A range of zero length has no fraction to compute; the thumb must still get a defined place.
  slider.minimum = slider.maximum = 10;
  slider.SetPos(10);
  EXPECT_EQ(slider.ThumbRect().left, inset - UiMetric(12) / 2 + 1);
  slider.maximum = 100;
  slider.minimum = 0;
  // Created without clamping, the slider keeps the value 150, yet its thumb stops where 100 would
  // put it.
  slider.SetPos(150);
  EXPECT_EQ(slider.ThumbRect().left, 200 - 2 * inset - 1 + inset - UiMetric(12) / 2 + 1);
}

TEST(SliderTest, DraggingReportsEveryMoveAndTheEnd) {
  test::ControlHost host;
  RecordingSlider slider;
  ASSERT_TRUE(slider.Create(&host, {0, 0, 200, 24}, 3, true));
  const int inset = UiMetric(12) / 2 + 1 + UiMetric(13);
  const int span = 200 - 2 * inset - 1;
  kit::Press(slider, {inset, 12});  // the value is already 0: nothing to say
  // With an inset of 20 the span is 159 and its half 79, so the value is 79 / 159 * 100 = 49.7,
  // reported as 49. The same move again reports nothing, and x = 500 is held at 100. The release
  // reports even though the value has not changed.
  kit::MoveTo(slider, {inset + span / 2, 12});
  kit::MoveTo(slider, {inset + span / 2, 12});
  kit::MoveTo(slider, {500, 12});
  kit::Release(slider, {500, 12});
  EXPECT_EQ(slider.reports, (std::vector<std::string>{"49 move", "100 move", "100 end"}));
  EXPECT_FALSE(slider.dragging);
  // Each report reaches the parent as a scroll, once the handler has returned.
  EXPECT_EQ(host.Take(), std::vector<std::string>(3, "scroll 5"));
}

TEST(SliderTest, HoldingAnArrowRepeatsAfter200MsThenEvery60Ms) {
  kit::TestClock clock;
  test::FakeUiHost app;
  test::ControlHost host;
  RecordingSlider slider;
  ASSERT_TRUE(slider.Create(&host, {0, 0, 200, 24}, 3, true));
  slider.SetPos(50);
  // The pointer first rests on the host, outside the slider, so that the next move enters the
  // slider and brings up the arrows.
  kit::MoveTo(host, {250, 250});
  kit::MoveTo(slider, {100, 12});
  ASSERT_TRUE(slider.arrowsShown);
  SliderSpinButton& plus = slider.plusArrow();
  ASSERT_TRUE(plus.IsVisible());
  kit::Press(plus, {2, 2});
  std::vector<int> repeatsAt;
  for (int t = 10; t <= 360; t += 10) {
    const size_t before = slider.reports.size();
    kit::AdvanceClock(10);
    if (slider.reports.size() != before) repeatsAt.push_back(t);
  }
  // The press itself reports nothing. The first repeat shows at the 10 ms step after 200, then 60
  // ms apart; the next would come at 390, after the loop has ended. The release adds one more
  // step, the final 54.
  EXPECT_EQ(repeatsAt, (std::vector<int>{210, 270, 330}));
  kit::Release(plus, {2, 2});
  EXPECT_EQ(slider.reports, (std::vector<std::string>{"51 move", "52 move", "53 move", "54 end"}));
  // A plain click steps once, on release, as final.
  slider.reports.clear();
  kit::Click(slider.minusArrow(), {2, 2});
  EXPECT_EQ(slider.reports, (std::vector<std::string>{"53 end"}));
}

TEST(SliderTest, TheArrowsShowWhileThePointerIsOverTheSlider) {
  kit::TestClock clock;
  test::FakeUiHost app;
  test::ControlHost host;
  Slider slider;
  ASSERT_TRUE(slider.Create(&host, {0, 0, 200, 24}, 3, true));
  EXPECT_FALSE(slider.plusArrow().IsVisible());
  kit::MoveTo(host, {250, 250});
  kit::MoveTo(slider, {100, 12});
  EXPECT_TRUE(slider.plusArrow().IsVisible());
  EXPECT_TRUE(slider.minusArrow().IsVisible());
  // No move is sent from here on: the slider finds out where the pointer is from the host's hover
  // point, in screen coordinates, as the clock runs.
  app.hover = slider.ClientToScreen({100, 12});
  kit::AdvanceClock(20);
  EXPECT_TRUE(slider.arrowsShown);
  app.hover = {-500, -500};
  kit::AdvanceClock(20);
  EXPECT_FALSE(slider.arrowsShown);
  EXPECT_FALSE(slider.plusArrow().IsVisible());
}

// A hovered slider with its minus arrow pressed, and a disabled one at its end.
void FillSliders(test::Sheet& sheet) {
  auto slider = std::make_unique<Slider>();
  slider->Create(&sheet, platform::Rect::FromSize(4, 4, 200, 24), 13, true);
  slider->SetPos(30);
  // The sheet takes over the slider, so the reference it returns is used from here on; the local
  // pointer is empty after the move.
  Slider& hovered = sheet.Add(std::move(slider));
  hovered.minusArrow().Show(true);
  hovered.plusArrow().Show(true);
  hovered.minusArrow().pressed = true;
  auto disabled = std::make_unique<Slider>();
  disabled->Create(&sheet, platform::Rect::FromSize(4, 32, 200, 24), 14, true);
  disabled->SetPos(100);
  disabled->Enable(false);
  sheet.Add(std::move(disabled));
}

TEST(SliderTest, SlidersMatchTheirContactSheetInEveryTheme) {
  // The size leaves a margin of 4 round both sliders: 4 + 200 + 4 = 208 and 32 + 24 + 4 = 60.
  test::ExpectContactSheets("sliders", {208, 60}, FillSliders);
}

}  // namespace
}  // namespace caldrix
