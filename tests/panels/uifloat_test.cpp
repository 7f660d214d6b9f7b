/*
 * Tests a number row that joins a text box and a slider over one value, with limits parsed from a
 * comma-separated text. Reported values are in inches, while the box reads and shows text in the
 * user's units. Typing goes through Commit and dragging through OnPosChanged; both clamp to the
 * limits, bring the other part into line and report to the owner. The unit settings are shared by
 * the whole program, so the fixture restores them after a test.
 */
#include "panels/uifloat.h"

#include <gtest/gtest.h>

#include "foundation/programstrings.h"
#include "foundation/text/unitformat.h"
#include "panels/recordingowner.h"
#include "panels/uifloatedit.h"
#include "panels/uislider.h"
#include "ui/uifont.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class UIFloatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UseProgramStrings());
    ResetUIFont();
  }
  // Typed-text cases switch the settings to metric; left that way, later tests would read and show
  // lengths differently.
  void TearDown() override { SetUnitSettings(UnitSettings{}); }

  // A length row from 5 to 120 inches with two decimals and the number box shown.
  std::unique_ptr<UIFloat> MakeLength(const std::string& value, bool editShown = true) {
    // The value may run from 5 to 120 but the slider spans 0 to 120, so its position is value *
    // 100 / 120: 24 inches stand at 20.
    const UIFloat::Limits limits =
        UIFloat::ParseLimits("1,2,5.000000,120.000000,0.000000,120.000000,Výška");
    auto control = std::make_unique<UIFloat>(&owner, 11, value, limits, editShown, 0.0f);
    control->platform::Wnd::Move({0, 0, 280, 24});
    // Drops whatever building and placing the row reported, so a test sees only the reports it
    // causes.
    owner.Take();
    return control;
  }

  test::RecordingOwner owner;
};

TEST_F(UIFloatTest, LimitsNeedExactlySevenFields) {
  const UIFloat::Limits good = UIFloat::ParseLimits("3,1,-90,90,-45,45,Sklon");
  EXPECT_EQ(good.unitKind, 3);
  EXPECT_EQ(good.decimals, 1);
  EXPECT_EQ(good.minimum, -90.0f);
  EXPECT_EQ(good.sliderMax, 45.0f);
  EXPECT_EQ(good.caption, "Sklon");
  // Nothing, six fields and eight fields: a wrong count leaves the limits at their defaults
  // instead of filling the fields that could be read.
  for (const char* bad : {"", "3,1,-90,90,-45,45", "3,1,-90,90,-45,45,Sklon,navíc"}) {
    const UIFloat::Limits limits = UIFloat::ParseLimits(bad);
    EXPECT_EQ(limits.maximum, 0.0f) << bad;
    EXPECT_EQ(limits.caption, "") << bad;
  }
}

struct TypedCase {
  bool metric;
  const char* typed;
  const char* shown;
  const char* reported;
};

TEST_F(UIFloatTest, TypedTextIsReadInTheUsersUnitsClampedAndReported) {
  // Reports stay in inches whatever the display: 1 m is 39.370079 and 2'6" is 30. A word ends at
  // the minimum of 5 inches, shown as 0.13 m, and 500 ends at the maximum of 120 inches, which is
  // 3.05 m or 10'.
  const TypedCase cases[] = {
      {true, "abc", "0.13 m", "11=5.000000 final"},
      {true, "1 m", "1 m", "11=39.370079 final"},
      {true, "500", "3.05 m", "11=120.000000 final"},
      {false, "abc", "5\"", "11=5.000000 final"},
      {false, "2'6\"", "2'-6\"", "11=30.000000 final"},
      {false, "500", "10'", "11=120.000000 final"},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.typed + std::string(c.metric ? " metric" : " imperial"));
    UnitSettings settings;
    settings.metric = c.metric;
    // Set before the row is built, because the box reads and writes its text by these settings.
    SetUnitSettings(settings);
    auto control = MakeLength("24.000000");
    UIFloatEdit& edit = *control->edit();
    // The window's own SetText changes just the characters, as typing does; the value follows when
    // Commit reads them.
    edit.platform::Wnd::SetText(c.typed);
    edit.Commit();
    EXPECT_EQ(edit.Text(), c.shown);
    EXPECT_EQ(owner.Take(), std::vector<std::string>{c.reported});
    // The slider follows the clamped value.
    EXPECT_NEAR(control->slider()->value, edit.value() * 100.0f / 120.0f, 1e-3);
    // Leaving the box without typing reports nothing.
    edit.Commit();
    EXPECT_TRUE(owner.Take().empty());
  }
}

TEST_F(UIFloatTest, EmptyValueShowsNothingAndReportsNothing) {
  auto control = MakeLength("");
  EXPECT_EQ(control->edit()->Text(), "");
  EXPECT_EQ(control->edit()->GetText(), "");
  // The empty value is not clamped to the minimum of 5: the slider rests at 0 and the box stays
  // blank.
  EXPECT_EQ(control->slider()->value, 0.0f);
  control->SetText("", true, true);
  EXPECT_TRUE(owner.Take().empty());
}

TEST_F(UIFloatTest, AClickIntoAnInactiveBoxSelectsItsNumber) {
  auto control = MakeLength("24.000000");
  auto other = MakeLength("30.000000");
  other->platform::Wnd::Move(platform::Rect::FromSize(0, 30, 280, 24));
  UIFloatEdit& edit = *control->edit();
  const int length = static_cast<int>(edit.Text().size());
  ASSERT_GT(length, 1);
  // The focus must be elsewhere first, otherwise the click would land in an active box and place
  // the caret.
  other->edit()->TakeFocus();
  kit::Pump();
  const platform::Rect box = edit.ClientRect();
  // The click falls near the right edge, so a selection from 0 to the end cannot be mistaken for a
  // caret placed under the mouse.
  kit::Click(edit, {box.right - 4, box.bottom / 2});
  kit::Pump();
  EXPECT_TRUE(edit.HasFocus());
  EXPECT_EQ(edit.Selection(), std::pair(0, length));
  // A click into the box that has the focus places the caret.
  kit::Click(edit, {2, box.bottom / 2});
  kit::Pump();
  EXPECT_EQ(edit.Selection(), std::pair(0, 0));
  EXPECT_TRUE(owner.Take().empty());
}

TEST_F(UIFloatTest, DragsReportOnlyChangedTextsAndTheReleaseAlways) {
  // Live positions are compared by the text they give, not by the number. The release skips that
  // comparison, which is why 60 appears twice, first live and then final.
  auto control = MakeLength("60.000000");
  UISlider& slider = *control->slider();
  slider.OnPosChanged(25.0f, true);    // 30 inches
  slider.OnPosChanged(25.0f, true);    // the same text: nothing
  slider.OnPosChanged(25.001f, true);  // still "30" at two decimals: nothing
  slider.OnPosChanged(50.0f, true);    // 60 inches
  slider.OnPosChanged(50.0f, false);   // the release
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"11=30.000000 live", "11=60.000000 live",
                                                    "11=60.000000 final"}));
  // Below the minimum the box clamps and the slider is put back.
  slider.OnPosChanged(1.0f, false);
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"11=5.000000 final"});
  // Position 1 means 1.2 inches, below the minimum of 5, so the slider moves back to 5 * 100 /
  // 120, about 4.17.
  EXPECT_NEAR(slider.value, 5.0f * 100.0f / 120.0f, 1e-3);
}

TEST_F(UIFloatTest, SliderScaleAndTheHiddenNumberBox) {
  // Here the slider's ends are equal. The scale is then 1, since a scale worked out from a span of
  // zero would divide by zero, and the position is 2 - 2 = 0.
  const UIFloat::Limits flat = UIFloat::ParseLimits("0,0,2,2,2,2,Plochý");
  UIFloat same(&owner, 12, "2", flat, true, 0.0f);
  EXPECT_EQ(same.slider()->scale(), 1.0f);
  EXPECT_EQ(same.slider()->value, 0.0f);  // value - minimum
  auto control = MakeLength("24.000000", false);
  EXPECT_TRUE(control->edit()->hidden);
  // With the number box hidden the slider alone sets the row's height.
  EXPECT_EQ(control->CalcSize(280).size.height, control->slider()->CalcSize(280).size.height);
  kit::Pump();
  // The caption takes 15 x-units and the slider the rest: with a unit of 7 pixels that is 280 -
  // 105 = 175.
  const int captionWidth = 15 * UIUnitX();
  EXPECT_EQ(control->slider()->ClientRect().Width(), 280 - captionWidth);
  control->platform::Wnd::Move({0, 0, captionWidth + 20, 24});
  kit::Pump();
  // Only 20 pixels are left beside the caption, but the slider does not shrink below 30.
  EXPECT_EQ(control->slider()->ClientRect().Width(), 30);
}

}  // namespace
}  // namespace caldrix
