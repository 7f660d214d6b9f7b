#pragma once

#include <string>
#include <vector>

#include "platform/wnd.h"

namespace caldrix {

// The program's own row of tabs, drawn with the theme's tab skins. It knows nothing of
// pages: choosing a tab posts the tab's command id to the parent (OnCommand{id, 0, bar}),
// which shows the page. A bar narrower than its tabs shows those that fit and, at its right
// end, a chevron whose menu offers the others.
class Tabbar : public platform::Wnd {
 public:
  struct Tab {
    int id = 0;        // the command posted when the tab is chosen
    std::string text;  // may hold help-text tokens' items
    int width = 0;     // pixels, set by the constructor
    bool visible = true;
  };

  // Makes the bar, hidden, over `rect` of `parent` (the owner shows it), and gives each tab
  // its width. Failing to make it is fatal.
  Tabbar(platform::Wnd* parent, std::vector<Tab> tabs, const platform::Rect& rect);

  // Makes the tab with command `id` current, without posting anything; nothing when it is
  // current already or absent.
  void SelectTab(int id);
  // The current tab's span widened by the overlap (within 0 .. the total width); both 0 when
  // no visible tab is current. The property panel leaves a gap in its divider there.
  void GetTabSpan(int& left, int& right) const;
  // The sum of the visible tabs' widths.
  int GetTotalWidth() const;
  // The height of the tabs: twice the interface font's.
  int TabHeight() const;
  // The index of the visible tab at `point` (the current one a little wider), with its
  // rectangle; -1 and an empty rectangle when none is there.
  int HitTest(platform::Point point, platform::Rect* rect = nullptr) const;
  // The tab at `index` shows: it is visible and not hidden behind the chevron.
  bool IsShown(int index) const;
  // Opens the menu of the tabs behind the chevron under it; a chosen one becomes current and
  // is posted as a click on it is. Nothing when every tab fits.
  void ShowOverflowMenu();

  int current = 0;
  int hotTab = -1;
  std::vector<Tab> tabs;
  bool lowerStyle = false;  // the lower tab skin, for tabs under their pages
  // The main tab skin and colours, for the tabs over the tool palette (over lowerStyle).
  bool mainStyle = false;
  // The window that takes the keyboard focus on a click, in place of the bar (not owned;
  // null: the bar itself). The main frame's bars hand it to the view, whose keys would
  // otherwise stay dead until the pointer passes over it.
  platform::Wnd* focusOnClick = nullptr;
  // The first tab hidden for want of room (-1 when all fit) and the chevron's place.
  int firstHidden = -1;
  platform::Rect chevron;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  void OnTimer(int id) override;
  bool OnSetCursor() override;
  void OnSize(int width, int height) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void LayOutOverflow();
  // Makes tab `index` current (repainting) and tells the parent, as a click does.
  void Choose(int index);
  void SetHot(int index);
  static constexpr int kHoverTimer = 1;
  static constexpr int kHoverPeriodMs = 100;  // pointer polling, as the hover of every bar
};

}  // namespace caldrix
