#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/unitformat.h"
#include "objects/cmd.h"
#include "panels/grsettings.h"
#include "panels/settingsdlghost.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "platform/input.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "render/device/device.h"
#include "support/tempdir.h"
#include "ui/uitestwindows.h"

namespace caldrix::test {

// A settings host that writes down what the dialogs ask of the application, and the look of
// the "view" at each redraw: the design's colour and effect values as they stand then.
class FakeSettingsHost : public SettingsDlgHost {
 public:
  FakeSettingsHost() { SetSettingsDlgHost(this); }
  ~FakeSettingsHost() override { SetSettingsDlgHost(nullptr); }

  void DrawView() override {
    ++draws;
    if (const Settings* s = Settings::Global()) {
      lastView = std::to_string(s->Vig) + " " + std::to_string(s->VigSize) + " " +
                 std::to_string(s->FogAmt) + " " + std::to_string(s->CS_Exp) + " " +
                 std::to_string(s->RP_Movie);
    }
  }
  int RunningDeviceType() const override { return deviceType; }
  std::string AdapterDescription() const override { return "llvmpipe (4.5)"; }
  Scene* GetScene() override { return scene; }
  void RestartLightCapture() override { ++lightRestarts; }
  void RepaintMainWindow() override { ++repaints; }

  int draws = 0;
  int lightRestarts = 0;
  int repaints = 0;
  int deviceType = kDeviceDx11Class;
  Scene* scene = nullptr;
  std::string lastView;
};

// The program's data and string table, a private profile, a settings object loaded from it
// and the fake hosts; the message boxes are written down and answered from `answers`.
class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testkit::App();
    profile_ = std::make_unique<platform::Profile>(temp_.path() / "profile.ini");
    SetAppProfile(profile_.get());
    settings_ = std::make_unique<Settings>();
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      shown.push_back(text);
      if (answers.empty()) return static_cast<int>(kAnswerOk);
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    });
  }
  void TearDown() override {
    SetUnitSettings({});
    SetMessagePresenter(nullptr);
    settings_.reset();
    SetAppProfile(nullptr);
  }
  platform::Profile& profile() { return *profile_; }
  Settings& settings() { return *settings_; }
  // Metric or imperial texts from now on.
  void Units(bool metric) {
    settings().Metric = metric;
    settings().PublishUnitSettings();
  }

  ProgramData data_;
  FakeUiHost ui_;
  FakeSettingsHost host_;
  TempDir temp_;
  std::vector<std::string> shown;
  std::vector<int> answers;

 private:
  std::unique_ptr<platform::Profile> profile_;
  std::unique_ptr<Settings> settings_;
};

// Types `text` into the dialog's edit `id` and moves the focus on, as the user leaves the
// edit; the edit's text afterwards.
inline std::string LeaveEdit(platform::Dialog& dialog, int id, const std::string& text) {
  auto* edit = dialog.Item<platform::EditBox>(id);
  EXPECT_NE(edit, nullptr) << id;
  if (!edit) return {};
  edit->SetFocus();
  edit->SetText(text);
  platform::testkit::Key(platform::Vk::kTab);
  return edit->Text();
}

// The graphics settings dialog over a design whose modified flag the test reads.
class GrSettingsDialogTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    SetCmdServices(&design_);
  }
  void TearDown() override {
    SetCmdServices(nullptr);
    SettingsDialogTest::TearDown();
  }
  // Runs the dialog on tab `tab`; `drive` acts and ends it.
  void Run(int tab, const std::function<void(GrSettings&)>& drive) {
    profile().WriteInt("Settings", "GrSettingsTab", tab);
    GrSettings dialog;
    platform::testkit::OnNextModal([&](platform::Dialog&) { drive(dialog); });
    dialog.DoModal();
  }
  BasicCmdServices design_;
};

}  // namespace caldrix::test
