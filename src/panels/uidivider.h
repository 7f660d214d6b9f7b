#pragma once

#include "panels/uicontrol.h"
#include "platform/wnd.h"

namespace caldrix {

// A thin grey line between the controls of a group (kind 23). It starts 3/4 of an x-unit
// left of the content column and runs past its right end.
class UIDivider : public platform::Wnd, public UIControl {
 public:
  UIDivider(UIControl* owner, int32_t propId);
  ~UIDivider() override { Destroy(); }

  platform::Wnd* GetWnd() override { return this; }
  void Enable(bool /*enable*/) override {}
  bool IsEnabled() override { return true; }
  UILayout CalcSize(int width) override;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
};

}  // namespace caldrix
