#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "ui/basedialog.h"

namespace caldrix {

class SettingsPage;
class Tabbar;

// The frame of the tabbed settings dialogs: a row of tabs over a page area, one child page
// shown at a time, OK ("Použít"), Cancel and Help. The frame remembers the last tab in the
// profile, lets every page apply its values after OK and undo its live changes after
// Cancel, and routes Help to the page shown. Subclasses own their pages and add them in tab
// order from their constructor.
class SettingsFrame : public BaseDialog {
 public:
  static constexpr int kHelpId = 9;
  static constexpr int kTabPlaceholderId = 9605;
  static constexpr int kPageAreaId = 3133;
  // Tab i posts command kFirstTabCommand + i.
  static constexpr int kFirstTabCommand = 100;

  // `tabKey`: the profile key of the remembered tab; `fallbackTopic`: the help topic when
  // there is no page.
  SettingsFrame(int templateId, std::string tabKey, int fallbackTopic);
  SettingsFrame(platform::DialogTemplate frameTemplate, std::string tabKey, int fallbackTopic);
  ~SettingsFrame() override;

  // Shows the page of tab `index` (0-based); out-of-range indices do nothing.
  void SelectTab(int index);
  // The page of the current tab, or null.
  SettingsPage* CurrentPage() const;
  const std::vector<SettingsPage*>& pages() const { return pages_; }
  Tabbar* tabbar() const { return tabbar_.get(); }
  const platform::Rect& pageRect() const { return pageRect_; }
  void OpenHelp();

  // 0 .. pages - 1.
  int currentTab = 0;

 protected:
  // `tabTextId`: the string of the page's tab. The tab posts `command` (by default
  // kFirstTabCommand + its index).
  void AddPage(SettingsPage& page, uint32_t tabTextId, int command = -1);
  void AddPage(SettingsPage& page, std::string tabText, int command = -1);
  // Whether the current page's UpdateControls follows each data exchange and tab change.
  bool updateControlsAfterExchange = false;
  // After the pages' OnOK (the graphics dialog marks the design changed there).
  virtual void AfterOK() {}

  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(const platform::CommandEvent& event) override;
  bool OnHelp() override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  void ShowCurrentPage();

  std::string tabKey_;
  int fallbackTopic_ = 0;
  std::vector<SettingsPage*> pages_;
  std::vector<std::string> tabTexts_;
  std::vector<int> tabCommands_;
  std::unique_ptr<Tabbar> tabbar_;
  platform::Rect pageRect_;
};

}  // namespace caldrix
