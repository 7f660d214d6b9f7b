#pragma once

#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Static;

// The row of a property kind whose control this build does not have: its caption, greyed,
// so the panel keeps one control per property and the rows below stay in place. Each such
// kind is logged once.
class UIPlaceholder : public WndControl {
 public:
  UIPlaceholder(UIControl* owner, int32_t propId, int32_t propType, const std::string& caption);
  ~UIPlaceholder() override;

  // Stays disabled.
  void Enable(bool /*enable*/) override {}
  bool IsEnabled() override { return false; }
  UILayout CalcSize(int width) override { return {{0, 0}, {width, UnitsY(12, 8)}}; }

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  std::unique_ptr<Static> caption_;
};

}  // namespace caldrix
