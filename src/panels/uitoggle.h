#pragma once

#include <string>

#include "panels/uicontrol.h"
#include "ui/toggle.h"

namespace caldrix {

// A push-on, push-off button of the property panel (kind 10). Its pressed state is the
// page's: a click only tells the owner (OnButton), and the page's refresh sets the state
// with SetState. The toggle is its own window.
class UIToggle : public Toggle, public UIControl {
 public:
  // `caption` may be a string-table reference "#<n>", which also gives the tool tip of n.
  UIToggle(UIControl* owner, int32_t propId, const std::string& caption, int column, int count);
  ~UIToggle() override { Destroy(); }

  int state() const { return state_; }
  // -1 disables the toggle; 1 enables and presses it; 0 releases it and leaves the enabled
  // state as it is. The same state again changes nothing.
  void SetState(int state);

  void Notify() override;

  // ---- UIControl -------------------------------------------------------------------------
  // Shows the resolved caption; with `notify` a non-empty caption is reported.
  void SetText(const std::string& text, bool final, bool notify) override;
  platform::Wnd* GetWnd() override { return this; }
  void Enable(bool enable) override;
  bool IsEnabled() override { return platform::Wnd::IsEnabled(); }
  UILayout CalcSize(int width) override;

 private:
  int state_ = 0;
  int column_;
  int count_;
};

}  // namespace caldrix
