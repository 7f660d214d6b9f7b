#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/stringtable.h"
#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"
#include "platform/canvas.h"
#include "platform/folders.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"
#include "render/textures/texture.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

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
    registries_ = std::make_unique<ResourceRegistries>();
    SetResourceRegistries(registries_.get());
  }
  ~ProgramData() {
    ReleaseDefaultTextures();
    SetResourceRegistries(nullptr);
    SetSuperFileMgr(nullptr);
  }

 private:
  std::unique_ptr<SuperFileMgr> files_;
  std::unique_ptr<ResourceRegistries> registries_;
};

// A window in the theme's background that holds one family of controls in all its states.
class Sheet : public platform::Wnd {
 public:
  explicit Sheet(platform::Size size) {
    platform::testkit::App();
    Create(nullptr, platform::Rect::FromSize(60, 60, size.width, size.height));
    platform::testkit::ShowActive(*this);
  }
  template <typename T>
  T& Add(std::unique_ptr<T> control) {
    T& ref = *control;
    controls_.push_back(std::move(control));
    return ref;
  }
  platform::Image Grab() {
    for (auto& control : controls_) control->Invalidate();
    Invalidate();
    platform::testkit::Pump();
    return platform::testkit::Grab(*this);
  }

 protected:
  void OnPaint(platform::Canvas& canvas) override {
    canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
  }

 private:
  std::vector<std::unique_ptr<platform::Wnd>> controls_;
};

// Draws one family of controls in each of the three themes and compares each picture with
// its golden file "goldens/<family>_<theme>.png".
inline void ExpectContactSheets(const std::string& family, platform::Size size,
                                const std::function<void(Sheet&)>& fill) {
  ProgramData data;
  UITheme theme;
  SetUITheme(&theme);
  for (int index : {0, 1, 2}) {
    theme.Load(index, false);
    Sheet sheet(size);
    fill(sheet);
    platform::testkit::ExpectGolden(sheet.Grab(),
                                    std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens" /
                                        (family + "_" + std::to_string(index) + ".png"));
  }
  SetUITheme(nullptr);
  GetThemeColors() = ThemeColors();
}

}  // namespace caldrix::test
