/*
 * Checks how a typed picture size is brought within limits, first on the bare rule function with a
 * table of texts, then through the dialog itself. Each dialog case queues a callback before
 * DoModal; it plays the user while the dialog is open and ends it, and the texts left in the
 * dialog object are then compared.
 */
#include "environment/customresdlg.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// The size rules of every data exchange.
TEST(CustomResRulesTest, SidesFollowTheLimitsAndTheAspect) {
  // A nonzero aspect is width over height and sets the height: 3000 / 1.5 gives 2000. Kind 1
  // halves the width instead, and its height may fall below 32, as 33 giving 16 shows.
  const struct {
    int kind;
    float aspect;
    const char* width;
    const char* height;
    const char* wantWidth;
    const char* wantHeight;
  } cases[] = {
      {0, 1.5f, "3000", "1", "3000", "2000"},
      {0, 0.5f, "6000", "1", "4096", "8192"},  // the height would be 12000
      {0, 0.0f, "10000", "500", "8192", "500"},
      {0, 0.0f, "10", "20", "32", "20"},  // the height is limited when its edit is left
      {1, 0.0f, "4000", "1", "4000", "2000"},
      {1, 0.0f, "33", "1", "33", "16"},
      {0, 2.0f, "20", "1", "32", "32"},
      {0, 0.001f, "8192", "1", "32", "8192"},
      {0, 0.0f, "abc", "", "32", "0"},
  };
  for (const auto& c : cases) {
    // The rules rewrite both texts in place, so each case works on copies. Limits win over the
    // ratio: 20 at aspect 2 becomes 32 wide, and the height of 16 is raised to 32.
    std::string width = c.width, height = c.height;
    CustomResDlg::ApplySizeRules(c.kind, c.aspect, width, height);
    EXPECT_EQ(width, c.wantWidth) << c.width << " at " << c.aspect;
    EXPECT_EQ(height, c.wantHeight) << c.width << " at " << c.aspect;
  }
}

class CustomResDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { kit::App(); }
  test::ProgramData data_;
  test::FakeUiHost app_;
};

// The kinds offered, the height edit's state and the limits applied as edits are left.
TEST_F(CustomResDlgTest, ShowsTheSizeAndLimitsTypedSides) {
  {
    // Kind 1 and height 100 both conflict with the fixed aspect, so the checks can tell replaced
    // values from kept ones.
    CustomResDlg dialog(1, 3000, 100, 1.5f);
    kit::OnNextModal([&](platform::Dialog& d) {
      auto* kinds = d.Item<platform::DropList>(CustomResDlg::kKindId);
      ASSERT_NE(kinds, nullptr);
      EXPECT_EQ(kinds->Count(), 1) << "a fixed aspect leaves only the normal picture";
      EXPECT_EQ(kinds->CurSel(), 0);
      EXPECT_FALSE(kinds->IsEnabled());
      EXPECT_EQ(d.Item<platform::EditBox>(CustomResDlg::kHeightId)->Text(), "2000");
      EXPECT_FALSE(d.ItemWnd(CustomResDlg::kHeightId)->IsEnabled());
      d.EndDialog(platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(dialog.pictureKind, 0) << "the kind passed is not used";
    EXPECT_EQ(dialog.widthText, "3000");
    EXPECT_EQ(dialog.heightText, "2000");
  }
  {
    CustomResDlg dialog(0, 800, 600, 0.0f);
    kit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_EQ(d.Item<platform::DropList>(CustomResDlg::kKindId)->Count(), 2);
      EXPECT_TRUE(d.ItemWnd(CustomResDlg::kHeightId)->IsEnabled());
      auto* height = d.Item<platform::EditBox>(CustomResDlg::kHeightId);
      // Tab only leaves this edit if it has the focus first.
      height->SetFocus();
      height->SetText("20");
      kit::Key(platform::Vk::kTab);
      EXPECT_EQ(height->Text(), "32");
      auto* width = d.Item<platform::EditBox>(CustomResDlg::kWidthId);
      width->SetFocus();
      width->SetText("10000");
      kit::Key(platform::Vk::kTab);
      EXPECT_EQ(width->Text(), "8192");
      d.EndDialog(platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_EQ(dialog.widthText, "8192");
    EXPECT_EQ(dialog.heightText, "32");
  }
}

}  // namespace
}  // namespace caldrix
