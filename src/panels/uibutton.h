#pragma once

#include <string>

#include "panels/uicontrol.h"
#include "ui/button.h"

namespace caldrix {

// A push button of the property panel (kind 9). A click reports no value: the owner's
// OnButton hears of it and the panel page acts. Buttons may share a row with their
// neighbours (LayoutColumn). The button is its own window.
class UIButton : public Button, public UIControl {
 public:
  // `caption` may be a string-table reference "#<n>", which also gives the button the tool
  // tip registered for n.
  UIButton(UIControl* owner, int32_t propId, const std::string& caption, int column, int count);
  ~UIButton() override { Destroy(); }

  // ---- UIControl -------------------------------------------------------------------------
  // Shows the resolved caption; with `notify` a non-empty caption is reported.
  void SetText(const std::string& text, bool final, bool notify) override;
  platform::Wnd* GetWnd() override { return this; }
  void Enable(bool enable) override { platform::Wnd::Enable(enable); }
  bool IsEnabled() override { return platform::Wnd::IsEnabled(); }
  UILayout CalcSize(int width) override;

 protected:
  void Clicked() override;

 private:
  int column_;
  int count_;
};

}  // namespace caldrix
