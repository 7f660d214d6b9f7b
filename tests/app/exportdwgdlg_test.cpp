/*
 * Checks the options dialog of the DWG export and the command that opens it. Each dialog test
 * registers a callback before the modal call, and the callback then plays the user: it reads the
 * controls, changes them and closes the dialog. The Settings object of the fixture is passed in,
 * so what Export or Cancel does is read from it once the call has returned. The command test also
 * scripts the file dialog and collects the messages.
 */
#include "app/exportdwgdlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persist/appservices.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "ui/checkbox.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class ExportDwgDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // All three values differ from the 0, false and 100 that the export test stores, so a setting
    // left unwritten fails that test.
    settings.DwgPlantSymbol = 1;
    settings.DwgPlanView = true;
    settings.DwgPlanFade = 50;
  }
  test::ProgramData data;
  test::FakeUiHost host;
  Settings settings;
};

TEST(ExportDwgFadeTest, TheIntensityIsKeptFrom0To100) {
  // The text is read as a leading whole number and then limited: 0.5 stops at the point and gives
  // 0, 7abc gives 7, no digits give 0, while 250 and -5 go to the nearer end.
  const std::pair<const char*, const char*> cases[] = {
      {"250", "100"}, {"-5", "0"}, {"0.5", "0"}, {"42", "42"}, {"", "0"}, {"7abc", "7"}};
  for (const auto& [typed, kept] : cases) EXPECT_EQ(ExportDwgDlg::CorrectFade(typed), kept) << typed;
}

// The dialog shows the settings and the file name; the plant symbols come from their string;
// the intensity is enabled with the plan picture and corrected when left; "Export" stores
// the three settings.
TEST_F(ExportDwgDlgTest, ExportStoresTheOptions) {
  ExportDwgDlg dialog(settings, "/tmp/zahrada.dwg");
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* symbols = d.Item<platform::DropList>(ExportDwgDlg::kPlantSymbolId);
    ASSERT_NE(symbols, nullptr);
    ASSERT_EQ(symbols->Count(), 2);
    EXPECT_EQ(symbols->ItemText(0), "Kružnice");
    EXPECT_EQ(symbols->ItemText(1), "Obrys");
    EXPECT_EQ(symbols->CurSel(), 1);
    EXPECT_EQ(d.ItemWnd(ExportDwgDlg::kFileNameId)->Text(), "/tmp/zahrada.dwg");
    auto* fade = d.Item<platform::EditBox>(ExportDwgDlg::kFadeId);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->Text(), "50");
    EXPECT_TRUE(fade->IsEnabled());
    fade->SetText("250");
    d.SendCommand(ExportDwgDlg::kFadeId, platform::EditBox::kKillFocus);
    EXPECT_EQ(fade->Text(), "100");
    auto* planView = d.Item<Checkbox>(ExportDwgDlg::kPlanViewId);
    ASSERT_NE(planView, nullptr);
    planView->SetChecked(false);
    // The command is sent by hand so that the dialog reacts to the new check state and disables
    // the intensity box.
    d.SendCommand(ExportDwgDlg::kPlanViewId);
    EXPECT_FALSE(fade->IsEnabled());
    symbols->SetCurSel(0);
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_EQ(settings.DwgPlantSymbol, 0);
  EXPECT_FALSE(settings.DwgPlanView);
  EXPECT_EQ(settings.DwgPlanFade, 100);
}

TEST_F(ExportDwgDlgTest, CancelChangesNothing) {
  ExportDwgDlg dialog(settings, "/tmp/zahrada.dwg");
  kit::OnNextModal([&](platform::Dialog& d) {
    d.Item<platform::EditBox>(ExportDwgDlg::kFadeId)->SetText("7");
    d.Item<platform::DropList>(ExportDwgDlg::kPlantSymbolId)->SetCurSel(0);
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  EXPECT_EQ(settings.DwgPlantSymbol, 1);
  EXPECT_TRUE(settings.DwgPlanView);
  EXPECT_EQ(settings.DwgPlanFade, 50);
}

// The command asks for the ".dwg" file with the design's title, shows the options and, on
// "Export", says that nothing was exported: no file appears at the chosen path.
TEST_F(ExportDwgDlgTest, TheCommandStoresTheOptionsAndWritesNoFile) {
  test::TempDir dir;
  const std::filesystem::path target = dir.path() / "zahrada.dwg";
  kit::Script script;
  script.File({true, target, 0});
  std::vector<std::string> messages;
  // The lambda holds a reference to the local messages, so the presenter is taken out again right
  // after the command, ahead of the first ASSERT that could leave the test early.
  SetMessagePresenter([&messages](MessageKind, const std::string& text) {
    messages.push_back(text);
    return kAnswerOk;
  });
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_NE(d.ItemWnd(ExportDwgDlg::kFileNameId)->Text().find("zahrada.dwg"), std::string::npos);
    // No kill-focus is sent here, so pressing Export has to correct -5 to 0 by itself.
    d.Item<platform::EditBox>(ExportDwgDlg::kFadeId)->SetText("-5");
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_TRUE(RunExportDwg(settings, "zahrada"));
  SetMessagePresenter(nullptr);
  ASSERT_EQ(script.files().size(), 1u);
  EXPECT_EQ(script.files()[0].fileName, "zahrada.dwg");
  EXPECT_EQ(messages, std::vector<std::string>{"Export zrušen"});
  EXPECT_EQ(settings.DwgPlanFade, 0);
  EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace caldrix
