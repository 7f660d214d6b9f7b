#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Button;
class Static;

// A path row (kind 36): the caption, the path in a framed box (a long path is shortened in
// its middle; the value stays whole) and a "..." button. The button only tells the owner
// (OnButton with the property id): the page opens its own chooser and sets the chosen path
// back through SetText. The value is kept as the control window's text. UI thread only.
class UIPath : public WndControl {
 public:
  // The property kind this control serves.
  static constexpr int32_t kType = 36;
  static constexpr int kBrowseId = 100;

  UIPath(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption);
  ~UIPath() override;

  Static& valueBox() { return *value_; }

  // ---- UIControl -------------------------------------------------------------------------
  // The text becomes the value; with `notify`, an owner and a non-empty text it is reported.
  void SetText(const std::string& text, bool final, bool notify) override;
  void Enable(bool enable) override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

  // For rows of the same shape: the property kind, the style of the value box and the
  // message of the fatal report when the window cannot be made.
  UIPath(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
         int32_t type, unsigned valueStyle, const char* failure);

 private:
  std::unique_ptr<Static> caption_;
  std::unique_ptr<Static> value_;
  std::unique_ptr<Button> browse_;
};

}  // namespace caldrix
