#pragma once

#include <memory>
#include <string>

#include "panels/uicontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Static;

// A read-only note (kind 2): an optional caption in the label column and the text after it.
// The caption "(italic)" shows no caption and the text in italics.
class UIStatic : public platform::Wnd, public UIControl {
 public:
  UIStatic(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption);
  ~UIStatic() override;

  Static* caption() { return caption_.get(); }
  Static& text() { return *text_; }

  // ---- UIControl -------------------------------------------------------------------------
  // Shows the text; never reports.
  void SetText(const std::string& text, bool final, bool notify) override;
  platform::Wnd* GetWnd() override { return this; }
  void Enable(bool enable) override;
  bool IsEnabled() override { return platform::Wnd::IsEnabled(); }
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  std::unique_ptr<Static> caption_;
  std::unique_ptr<Static> text_;
};

}  // namespace caldrix
