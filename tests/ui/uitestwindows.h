#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/stringtable.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"
#include "ui/uihost.h"

namespace caldrix::test {

// A top-level window for controls to live in; it writes down the commands and scroll
// reports its children send ("cmd 7", "scroll 5").
class ControlHost : public platform::Wnd {
 public:
  explicit ControlHost(platform::Rect rect = {100, 100, 500, 400}) {
    platform::testkit::App();
    Create(nullptr, rect);
    platform::testkit::ShowActive(*this);
  }
  std::vector<std::string> seen;
  std::function<void(const platform::CommandEvent&)> onCommand;
  std::vector<std::string> Take() {
    platform::testkit::Pump();
    return std::exchange(seen, {});
  }

 protected:
  void OnCommand(const platform::CommandEvent& e) override {
    if (onCommand) onCommand(e);
    seen.push_back("cmd " + std::to_string(e.id) + (e.code ? ":" + std::to_string(e.code) : ""));
  }
  void OnScroll(const platform::ScrollEvent& e) override {
    seen.push_back("scroll " + std::to_string(e.code));
  }
};

// A host that writes down what the controls ask of the application.
class FakeUiHost : public UiHost {
 public:
  FakeUiHost() { SetUiHost(this); }
  ~FakeUiHost() override { SetUiHost(nullptr); }

  bool walkthrough = false;
  std::vector<std::string> seen;
  int cursorCount = 0;
  platform::Point hover{-1000, -1000};

  void ShowCursor(bool show) override { cursorCount += show ? 1 : -1; }
  platform::Point HoverCursorPos() const override { return hover; }
  void OpenHelpLink(int topic) override { seen.push_back("help " + std::to_string(topic)); }
  void UpdatePauseButton() override { seen.push_back("toolbar"); }
  bool IsWalkthroughRunning() const override { return walkthrough; }
  void MuteAll() override { seen.push_back("mute"); }
  void UnmuteAll() override { seen.push_back("unmute"); }
};

// The source tree's data library and string table, installed while it lives, so dialogs
// find their resource files.
class ProgramData {
 public:
  ProgramData() {
    static const bool strings = LoadStringTable(CALDRIX_SOURCE_DIR);
    (void)strings;
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    files_ = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files_.get());
  }
  ~ProgramData() { SetSuperFileMgr(nullptr); }

 private:
  std::unique_ptr<SuperFileMgr> files_;
};

}  // namespace caldrix::test
