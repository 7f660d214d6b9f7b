#pragma once

#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Static;

// A read-only note (kind 2): an optional caption in the label column and the text after it.
// The caption "(italic)" shows no caption and the text in italics.
class UIStatic : public WndControl {
 public:
  UIStatic(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption);
  ~UIStatic() override;

  Static* caption() { return caption_.get(); }
  Static& text() { return *text_; }

  // ---- UIControl -------------------------------------------------------------------------
  // Shows the text; never reports.
  void SetText(const std::string& text, bool final, bool notify) override;
  void Enable(bool enable) override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  std::unique_ptr<Static> caption_;
  std::unique_ptr<Static> text_;
};

}  // namespace caldrix
