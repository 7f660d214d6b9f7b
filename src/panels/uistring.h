#pragma once

#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Static;
class UIStringEdit;

// A caption with a one-line text field (kind 3). The field's reports go on under this
// control's property id.
class UIString : public WndControl {
 public:
  UIString(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption);
  ~UIString() override;

  UIStringEdit& edit() { return *edit_; }

  // ---- UIControl -------------------------------------------------------------------------
  // Without `notify` the field shows the text; with it nothing happens (only the field
  // reports).
  void SetText(const std::string& text, bool final, bool notify) override;
  void ReportValue(int32_t id, const std::string& text, bool final) override;
  void Enable(bool enable) override;
  UILayout CalcSize(int width) override { return {{0, 0}, {width, UnitsY(12, 8)}}; }

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  std::unique_ptr<Static> caption_;
  std::unique_ptr<UIStringEdit> edit_;
};

}  // namespace caldrix
