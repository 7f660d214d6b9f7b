#pragma once

#include <memory>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class ShapeOptionsButton;

// The host of the outline pages' shape-options button (kind 24), in the right half of a
// two-button row.
class UIShapeOptions : public WndControl {
 public:
  UIShapeOptions(UIControl* owner, int32_t propId);
  ~UIShapeOptions() override;

  ShapeOptionsButton& button() { return *button_; }

  // ---- UIControl -------------------------------------------------------------------------
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override { return LayoutColumn(width, UIButtonHeight(), 1, 2); }

 protected:
  void OnSize(int width, int height) override;

 private:
  std::unique_ptr<ShapeOptionsButton> button_;
};

}  // namespace caldrix
