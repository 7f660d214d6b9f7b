#pragma once

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

// A thin grey line between the controls of a group (kind 23). It starts 3/4 of an x-unit
// left of the content column and runs past its right end.
class UIDivider : public WndControl {
 public:
  UIDivider(UIControl* owner, int32_t propId);
  ~UIDivider() override { Destroy(); }

  void Enable(bool /*enable*/) override {}
  bool IsEnabled() override { return true; }
  UILayout CalcSize(int width) override;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
};

}  // namespace caldrix
