#pragma once

#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Checkbox;

// A yes/no row (kind 11): a check box over the full width. The value is "1" (checked), "0"
// (clear) or empty (a selection that differs: the mixed state). The group window keeps the
// last value text as it was given.
class UICheckbox : public WndControl {
 public:
  static constexpr int kBoxId = 1000;
  // The value that stands for a mixed selection, beside the empty text.
  static constexpr int64_t kMixedValue = 9999999;

  UICheckbox(UIControl* owner, int32_t propId, const std::string& value,
             const std::string& caption);
  ~UICheckbox() override;

  Checkbox& box() { return *box_; }

  // As a click without the OnButton call: checked gives "0", clear "1", mixed "0".
  void Toggle();

  // ---- UIControl -------------------------------------------------------------------------
  // Shows the state of `text`; with `notify` reports the normalised text ("1", "0" or
  // empty), the empty text too.
  void SetText(const std::string& text, bool final, bool notify) override;
  // Enabling draws the state again from the value.
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override { return LayoutColumn(width, UnitsY(12, 8), 0, 1); }

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Checkbox> box_;
};

}  // namespace caldrix
