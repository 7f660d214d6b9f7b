/*
 * Runs the smoothness dialog modally and checks how the edit, the slider, the stored setting and
 * the returned angle agree. A callback given to OnNextModal acts as the user: it has to be
 * registered before the dialog is run, because that call returns only once the dialog has ended.
 * Settings go to a profile in a temporary folder, new for each test.
 */
#include "ui/smoothnessdlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>

#include "persist/appservices.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "ui/edit.h"
#include "ui/uimetrics.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

// The profile is declared after the temporary folder and so is destroyed before it. TearDown
// withdraws it from the program first, so that no pointer to a destroyed profile stays behind.
class SmoothnessDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<platform::Profile>(temp_.path() / "profile.ini");
    SetAppProfile(profile_.get());
  }
  void TearDown() override { SetAppProfile(nullptr); }
  platform::Profile& profile() { return *profile_; }

  test::ProgramData data_;
  test::FakeUiHost app_;
  test::TempDir temp_;
  std::unique_ptr<platform::Profile> profile_;
};

TEST_F(SmoothnessDlgTest, ATypedValueIsBroughtIntoRangeWhenTheEditLosesTheFocus) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"150", "100"}, {"-5", "0"}, {"abc", "0"},  {"1", "1"},
               {"99", "99"},   {"0", "0"},  {" 42x", "42"}};
  for (const auto& c : cases) {
    SmoothnessDlg dialog;
    kit::OnNextModal([&](platform::Dialog& d) {
      auto* edit = d.Item<Edit>(SmoothnessDlg::kEditId);
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(edit->Text(), "30");
      edit->SetFocus();
      edit->SetText(c.typed);
      // Tab takes the focus away, and that is when the typed text is read, limited to 0 to 100 and
      // passed to the slider. Text without a leading number counts as 0, and " 42x" gives 42.
      kit::Key(Vk::kTab);
      EXPECT_EQ(edit->Text(), c.shown) << c.typed;
      EXPECT_FLOAT_EQ(dialog.slider().value, std::stof(c.shown)) << c.typed;
      d.EndDialog(platform::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  }
  // Cancel stores nothing.
  EXPECT_EQ(profile().GetInt("Settings", "PolySmoothness", -1), -1);
}

// The angle is the percentage of pi, at most 2/3 pi: 55 gives 0.55 pi, but 80 would give 0.8 pi
// and is cut. Only the angle is limited; the profile still receives 80. The passes share one
// profile, so the second starts from the 30 stored by the first.
TEST_F(SmoothnessDlgTest, OkStoresTheValueAndGivesTheAngleUpToItsLimit) {
  const struct {
    int stored;         // -1: nothing stored yet
    const char* typed;  // empty: untouched
    int written;
    float angle;
  } cases[] = {
      {-1, "", 30, 0.3f * std::numbers::pi_v<float>},
      {-1, "80", 80, 2.0f * std::numbers::pi_v<float> / 3.0f},
      {55, "", 55, 0.55f * std::numbers::pi_v<float>},
  };
  for (const auto& c : cases) {
    if (c.stored >= 0) profile().WriteInt("Settings", "PolySmoothness", c.stored);
    kit::OnNextModal([&](platform::Dialog& d) {
      if (*c.typed) {
        auto* edit = d.Item<Edit>(SmoothnessDlg::kEditId);
        edit->SetFocus();
        edit->SetText(c.typed);
      }
      // Enter while the edit still has the focus: the value commits before the dialog ends.
      kit::Key(Vk::kReturn);
    });
    float angle = -1;
    EXPECT_TRUE(SmoothnessDlg::Ask(angle));
    EXPECT_EQ(profile().GetInt("Settings", "PolySmoothness", -1), c.written);
    EXPECT_FLOAT_EQ(angle, c.angle);
  }
}

TEST_F(SmoothnessDlgTest, TheSliderMovesTheEditAndHelpOpensItsTopic) {
  SmoothnessDlg dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    // The last pixel of the track, clear of the plus arrow.
    Slider& slider = dialog.slider();
    const platform::Point end{slider.ClientRect().Width() - UiMetric(13) - 2, 5};
    kit::Press(slider, end);
    kit::Release(slider, end);
    // The slider's report reaches the dialog as a message after the handler has returned, so the
    // edit changes only once messages are pumped.
    kit::Pump();
    EXPECT_EQ(d.Item<Edit>(SmoothnessDlg::kEditId)->Text(), "100");
    kit::Click(*d.ItemWnd(SmoothnessDlg::kHelpId), {5, 5});
    kit::Pump();
    d.EndDialog(platform::kIdCancel);
  });
  dialog.DoModal();
  EXPECT_EQ(std::count(app_.seen.begin(), app_.seen.end(), "help 145"), 1);
}

}  // namespace
}  // namespace caldrix
