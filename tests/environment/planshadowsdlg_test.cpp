/*
 * Drives the plan-shadows dialog through its real controls and checks what reaches the Settings
 * object that fixture and dialog share. DoModal does not return until the dialog ends, so each
 * test first hands kit::OnNextModal a handler that types, clicks, checks and finally closes the
 * dialog. Edits land in the settings while the dialog is still open; OK keeps them and Cancel puts
 * the opening values back.
 */
#include "environment/planshadowsdlg.h"

#include <gtest/gtest.h>

#include "persist/settings.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class PlanShadowsDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    // The opening values differ from what the tests type, so that both a change and its undoing
    // show.
    settings_.PlanShadowsEnabled = true;
    settings_.PlanShadowOffset = 5.0f;
    settings_.PlanShadowDarkness = 45;
    settings_.PlanShadowsUseCustomDir = true;
    settings_.PlanShadowsCustomDir = 315;
  }

  // Types `text` into the edit `id`, leaves it, and returns what it shows then.
  static std::string Type(platform::Dialog& d, int id, const char* text) {
    auto* edit = d.Item<platform::EditBox>(id);
    edit->SetFocus();
    edit->SetText(text);
    // Tab moves the focus away, and leaving the edit is what makes the dialog read and correct the
    // text. The text is therefore fetched only afterwards: "150" typed as darkness comes back as
    // "100".
    kit::Key(platform::Vk::kTab);
    return edit->Text();
  }

  test::ProgramData data_;
  test::FakeUiHost app_;
  Settings settings_;
};

// Typed values are brought into their ranges and go into the settings at once.
TEST_F(PlanShadowsDlgTest, TypedValuesAreClampedAndAppliedLive) {
  struct Case {
    int id;
    const char* typed;
    const char* shown;
    int darkness;
    int direction;
  };
  const Case cases[] = {
      {PlanShadowsDlg::kDarknessEditId, "5", "10", 10, 315},
      {PlanShadowsDlg::kDarknessEditId, "150", "100", 100, 315},
      {PlanShadowsDlg::kDirectionEditId, "400", "359\u00B0", 45, 359},
      {PlanShadowsDlg::kDirectionEditId, "-5", "0\u00B0", 45, 0},
  };
  for (const Case& c : cases) {
    // The settings outlive each dialog, so the previous row's result must be cleared; otherwise
    // the darkness of 100 from the second row would break the 45 expected in the third.
    settings_.PlanShadowDarkness = 45;
    settings_.PlanShadowsCustomDir = 315;
    PlanShadowsDlg dialog(settings_, nullptr);
    kit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_EQ(Type(d, c.id, c.typed), c.shown) << c.typed;
      EXPECT_EQ(settings_.PlanShadowDarkness, c.darkness) << c.typed;
      EXPECT_EQ(settings_.PlanShadowsCustomDir, c.direction) << c.typed;
      d.EndDialog(platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(settings_.PlanShadowDarkness, c.darkness);
  }
}

// A typed offset is read as a length, kept within 1 to 24 inches and taken in whole inches.
TEST_F(PlanShadowsDlgTest, OffsetsAreWholeInchesFromOneToTwentyFour) {
  struct Case {
    const char* typed;
    float inches;
  };
  // 5.5 inches gives 5, so fractions are dropped, not rounded; 0.5 is raised to the minimum of 1.
  const Case cases[] = {{"30\"", 24.0f}, {"0.5\"", 1.0f}, {"5.5\"", 5.0f}, {"1'", 12.0f}};
  for (const Case& c : cases) {
    PlanShadowsDlg dialog(settings_, nullptr);
    kit::OnNextModal([&](platform::Dialog& d) {
      Type(d, PlanShadowsDlg::kOffsetEditId, c.typed);
      d.EndDialog(platform::kIdOk);
    });
    dialog.DoModal();
    EXPECT_FLOAT_EQ(settings_.PlanShadowOffset, c.inches) << c.typed;
  }
}

// Switching the shadows off disables the other values; Cancel restores all five.
TEST_F(PlanShadowsDlgTest, CancelPutsBackTheValuesOfOpening) {
  PlanShadowsDlg dialog(settings_, nullptr);
  kit::OnNextModal([&](platform::Dialog& d) {
    // Both values are typed before the click, because switching the shadows off disables their
    // edits.
    Type(d, PlanShadowsDlg::kDarknessEditId, "80");
    Type(d, PlanShadowsDlg::kDirectionEditId, "90");
    kit::Click(*d.ItemWnd(PlanShadowsDlg::kEnableId), {4, 4});
    EXPECT_FALSE(settings_.PlanShadowsEnabled);
    EXPECT_FALSE(d.ItemWnd(PlanShadowsDlg::kDarknessEditId)->IsEnabled());
    EXPECT_FALSE(d.ItemWnd(PlanShadowsDlg::kDirectionEditId)->IsEnabled());
    // The 80 is already in the settings here, so the 45 found after Cancel is a real restore.
    EXPECT_EQ(settings_.PlanShadowDarkness, 80);
    kit::Click(*d.ItemWnd(platform::kIdCancel), {4, 4});
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  EXPECT_TRUE(settings_.PlanShadowsEnabled);
  EXPECT_EQ(settings_.PlanShadowDarkness, 45);
  EXPECT_EQ(settings_.PlanShadowsCustomDir, 315);
  EXPECT_FLOAT_EQ(settings_.PlanShadowOffset, 5.0f);
  EXPECT_TRUE(settings_.PlanShadowsUseCustomDir);
}

}  // namespace
}  // namespace caldrix
