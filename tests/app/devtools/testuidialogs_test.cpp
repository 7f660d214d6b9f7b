// The UI-test recorder's two options dialogs, driven as the user would.

#include <gtest/gtest.h>

#include <memory>

#include "app/devtools/playtestuidlg.h"
#include "app/devtools/recordtestuidlg.h"
#include "app/programsession.h"
#include "persist/appservices.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "ui/checkbox.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class TestUiDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    ASSERT_TRUE(session_.Start(CALDRIX_SOURCE_DIR, false));
    profile_ = std::make_unique<platform::Profile>(temp_.path() / "profile.ini");
    SetAppProfile(profile_.get());
  }
  void TearDown() override { SetAppProfile(nullptr); }

  int Stored(const char* key) const { return profile_->GetInt("Settings", key, -1); }

  test::TempDir temp_;
  ProgramSession session_;
  std::unique_ptr<platform::Profile> profile_;
  test::FakeUiHost host_;
};

TEST_F(TestUiDialogsTest, RecordOptionsStartAsRememberedAndOkStoresThem) {
  {
    RecordTestUIDlg dialog;
    kit::OnNextModal([](platform::Dialog& d) {
      auto* box = d.Item<Checkbox>(RecordTestUIDlg::kNewFileId);
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->IsChecked());  // on when nothing is remembered
      box->SetChecked(false);
      kit::Key(platform::Vk::kEscape);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
    EXPECT_EQ(Stored("RecordTestUI_NewFile"), -1);
  }
  RecordTestUIDlg dialog;
  kit::OnNextModal([](platform::Dialog& d) {
    d.Item<Checkbox>(RecordTestUIDlg::kNewFileId)->SetChecked(false);
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_FALSE(dialog.newFile);
  EXPECT_EQ(Stored("RecordTestUI_NewFile"), 0);
  EXPECT_FALSE(RecordTestUIDlg().newFile);
}

TEST_F(TestUiDialogsTest, PlayOptionsStartAsRememberedAndOkStoresThem) {
  PlayTestUIDlg dialog;
  EXPECT_TRUE(dialog.loop);
  EXPECT_FALSE(dialog.randomDelay);
  EXPECT_TRUE(dialog.newFile);
  kit::OnNextModal([](platform::Dialog& d) {
    d.Item<Checkbox>(PlayTestUIDlg::kLoopId)->SetChecked(false);
    d.Item<Checkbox>(PlayTestUIDlg::kDelayId)->SetChecked(true);
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_EQ(Stored("PlayTestUI_Loop"), 0);
  EXPECT_EQ(Stored("PlayTestUI_Delay"), 1);
  EXPECT_EQ(Stored("PlayTestUI_NewFile"), 1);
  const PlayTestUIDlg again;
  EXPECT_FALSE(again.loop);
  EXPECT_TRUE(again.randomDelay);
  EXPECT_TRUE(again.newFile);
}

}  // namespace
}  // namespace caldrix
