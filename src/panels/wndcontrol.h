#pragma once

#include "panels/uicontrol.h"
#include "platform/wnd.h"

namespace caldrix {

// A property control that is a window of its own (the rows, groups and the panel itself): the
// window it hands its owner, and whether it is enabled, are its window's.
class WndControl : public platform::Wnd, public UIControl {
 public:
  using UIControl::UIControl;

  platform::Wnd* GetWnd() override { return this; }
  bool IsEnabled() override { return platform::Wnd::IsEnabled(); }
};

}  // namespace caldrix
