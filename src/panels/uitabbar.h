#pragma once

#include <memory>
#include <vector>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Tabbar;

// A row of tabs in the property panel (kind 20); each tab is a string-table text (up to its
// first line break). A click on another tab tells the owner through OnButton(property id);
// the page reads the current tab from the bar.
class UITabbar : public WndControl {
 public:
  UITabbar(UIControl* owner, int32_t propId, const std::vector<int32_t>& stringIds);
  ~UITabbar() override;

  Tabbar& tabbar() { return *tabbar_; }

  // ---- UIControl -------------------------------------------------------------------------
  void Enable(bool enable) override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Tabbar> tabbar_;
};

}  // namespace caldrix
