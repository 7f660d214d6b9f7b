/*
 * Drives the automatic dimension settings dialog as a user would, with clicks, keys and typed
 * text, and checks what reaches the settings and the profile. Each test registers a callback with
 * OnNextModal and then calls DoModal, which runs the callback while the dialog is open. The
 * callback must close the dialog, either with EndDialog or by a key. The fixture supplies a
 * temporary profile and a short font list, both of which are global and are put back afterwards.
 */
#include "annotation/autodimsettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/fontlist.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "ui/colorwindow.h"
#include "ui/fontcombobox.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class AutoDimSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    profile_ = std::make_unique<platform::Profile>(temp_.path() / "profile.ini");
    SetAppProfile(profile_.get());
    // The font list is shared by the whole process, so its names are kept here and rebuilt in
    // TearDown. The three fonts below make the lookups independent of what the machine has
    // installed.
    fontsBefore_ = GetFontList().names();
    GetFontList().Build({"Arial", "Segoe UI", "Verdana"});
    settings_.AutoDim = true;
    settings_.AutoDimMode = 2;
    settings_.AutoDimFontName = "Segoe UI";
    settings_.AutoDimFontSize = 24;
  }
  void TearDown() override {
    GetFontList().Build(fontsBefore_);
    SetAppProfile(nullptr);
  }

  // A failed assertion leaves only this helper, not the calling test.
  static void ClickCentre(platform::Wnd* wnd) {
    ASSERT_NE(wnd, nullptr);
    const platform::Rect r = wnd->ClientRect();
    kit::Click(*wnd, {r.right / 2, r.bottom / 2});
  }

  // Types `text` into the size edit, leaves it, and returns what it shows then.
  static std::string TypeSize(platform::Dialog& d, const char* text) {
    // Setting the text alone does not clamp it. Tab moves the focus away, and leaving the edit
    // brings the number into range, so the text is read after the key.
    auto* edit = d.Item<platform::EditBox>(AutoDimSettings::kSizeEditId);
    edit->SetFocus();
    edit->SetText(text);
    kit::Key(platform::Vk::kTab);
    return edit->Text();
  }

  test::ProgramData data_;
  test::FakeUiHost app_;
  // Declared before the profile and so destroyed after it: the folder outlives the object that
  // uses a file in it.
  test::TempDir temp_;
  std::unique_ptr<platform::Profile> profile_;
  std::vector<std::string> fontsBefore_;
  Settings settings_;
};

// With the check box off every other setting control is disabled; ticking it enables them.
TEST_F(AutoDimSettingsTest, CheckBoxEnablesTheOtherControls) {
  settings_.AutoDim = false;
  AutoDimSettings dialog(settings_);
  const std::vector<int> ids = {AutoDimSettings::kModeListId, AutoDimSettings::kSizeEditId,
                                10832, 10833, 10834, 10835, 10836};
  kit::OnNextModal([&](platform::Dialog& d) {
    for (int id : ids) EXPECT_FALSE(d.ItemWnd(id)->IsEnabled()) << id;
    EXPECT_FALSE(dialog.fontList()->IsEnabled());
    EXPECT_FALSE(dialog.swatch(AutoDimSettings::kPlanColorId)->IsEnabled());
    // A real click is used, so the check box's own handling has to enable the controls.
    ClickCentre(d.ItemWnd(AutoDimSettings::kEnableId));
    for (int id : ids) EXPECT_TRUE(d.ItemWnd(id)->IsEnabled()) << id;
    EXPECT_TRUE(dialog.fontList()->IsEnabled());
    EXPECT_TRUE(dialog.swatch(AutoDimSettings::kPerspColorId)->IsEnabled());
    auto* modes = d.Item<platform::DropList>(AutoDimSettings::kModeListId);
    ASSERT_EQ(modes->Count(), 3);
    EXPECT_EQ(modes->ItemText(1), "3D (skutečné délky)");
    // The selection is the stored AutoDimMode of 2, counted from zero among the three items.
    EXPECT_EQ(modes->CurSel(), 2);
    d.EndDialog(platform::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  // Cancel changed nothing.
  EXPECT_FALSE(settings_.AutoDim);
}

// A typed size is brought into 12..60 when the edit is left; OK stores the clamped value.
TEST_F(AutoDimSettingsTest, SizesAreClampedWhenTheEditIsLeft) {
  // 100 is cut to 60 and 5 is raised to 12, while 12 stays as the lower bound. Text without a
  // number gives the minimum, and "33 px" keeps its leading number.
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"100", "60"}, {"5", "12"}, {"12", "12"}, {"abc", "12"}, {"33 px", "33"}};
  for (const auto& c : cases) {
    // Each case opens a new dialog that starts again from the stored size of 24, as Cancel never
    // writes back.
    AutoDimSettings dialog(settings_);
    kit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_EQ(TypeSize(d, c.typed), c.shown) << c.typed;
      d.EndDialog(platform::kIdCancel);
    });
    dialog.DoModal();
    // The dialog's own field can still be read after closing and holds the clamped number even
    // though the dialog was cancelled.
    EXPECT_EQ(dialog.fontSize, std::stoi(c.shown)) << c.typed;
  }
  // A profile size outside the range shows as 24.
  settings_.AutoDimFontSize = 80;
  // A stored size is treated differently from a typed one: 80 falls back to 24 and is not cut to
  // 60. Cancel then leaves the 80 in the settings.
  AutoDimSettings outside(settings_);
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_EQ(d.Item<platform::EditBox>(AutoDimSettings::kSizeEditId)->Text(), "24");
    d.EndDialog(platform::kIdCancel);
  });
  outside.DoModal();
  EXPECT_EQ(settings_.AutoDimFontSize, 80);
}

// OK writes every value: the program ones to the profile, AutoDim to the design only; a
// chosen colour is always stored opaque.
TEST_F(AutoDimSettingsTest, OkStoresTheValuesAndOpaqueColours) {
  // The script answers the colour chooser that the swatch click opens. Its colour has alpha 0, to
  // show that the stored one becomes opaque.
  kit::Script script;
  script.Color(platform::Color{10, 20, 30, 0});
  AutoDimSettings dialog(settings_);
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_EQ(dialog.fontList()->GetSelectedText(), "Segoe UI");
    dialog.fontList()->SelectFont("Verdana");
    d.Item<platform::DropList>(AutoDimSettings::kModeListId)->SetCurSel(0);
    ClickCentre(dialog.swatch(AutoDimSettings::kPlanColorId));
    // This unticks the box, since SetUp turned AutoDim on. The other values are still expected to
    // be stored.
    ClickCentre(d.ItemWnd(AutoDimSettings::kEnableId));
    auto* edit = d.Item<platform::EditBox>(AutoDimSettings::kSizeEditId);
    edit->SetFocus();
    edit->SetText("70");
    kit::Key(platform::Vk::kReturn);  // the pending edit commits on OK
  });
  // The callback has no EndDialog call; the Return key closes the dialog with OK.
  ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_FALSE(settings_.AutoDim);
  EXPECT_EQ(settings_.AutoDimMode, 0);
  EXPECT_EQ(settings_.AutoDimFontName, "Verdana");
  EXPECT_EQ(settings_.AutoDimFontIndex, GetFontList().FindFont("Verdana"));
  EXPECT_EQ(settings_.AutoDimFontSize, 60);
  // Red 10 (0x0A) is in the low byte, green 20 (0x14) in the next and blue 30 (0x1E) in the third.
  // The top byte is FF although the chosen alpha was 0.
  EXPECT_EQ(settings_.PlanAutoDimColor, 0xFF1E140Au);
  EXPECT_EQ(settings_.AutoDimColor, 0xFFFFFFFFu);
  EXPECT_EQ(profile_->GetString("Settings", "AutoDimFontName", ""), "Verdana");
  EXPECT_EQ(profile_->GetInt("Settings", "AutoDimFontSize", 0), 60);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(profile_->GetInt("Settings", "AutoDimMode", -1), 0);
  // Getting the fallback "none" back proves that no AutoDim key was written.
  EXPECT_EQ(profile_->GetString("Settings", "AutoDim", "none"), "none");
}

}  // namespace
}  // namespace caldrix
