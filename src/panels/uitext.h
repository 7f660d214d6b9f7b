#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/wndcontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Button;
class Static;

// A longer text row (kind 16): the caption, the text's first line in a framed box, and a
// "..." button. The button, and a click on the box, open the text dialog over the whole
// text; OK makes the edited text (an emptied one too) the value as one final report. UI
// thread only.
class UIText : public WndControl {
 public:
  // The property kind this control serves.
  static constexpr int32_t kType = 16;
  static constexpr int kEditId = 100;
  static constexpr int kPreviewId = 101;
  // The preview shows at most this many characters of the first line.
  static constexpr size_t kPreviewLimit = 299;

  UIText(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption);
  ~UIText() override;

  // The preview line of a text: at most its first 299 characters, cut at the first line feed
  // among them with "..." appended.
  static std::string PreviewLine(const std::string& text);

  // Opens the text dialog; true when the user confirmed it.
  virtual bool OnEdit();
  Static& preview() { return *preview_; }

  // ---- UIControl -------------------------------------------------------------------------
  // `text` becomes the value; with `notify` it is reported, also when empty.
  void SetText(const std::string& text, bool final, bool notify) override;
  std::string GetText() override { return value_; }
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

 protected:
  // The row's windows for a control of property kind `propType`, still without a value.
  UIText(UIControl* owner, int32_t propId, const std::string& caption, int32_t propType);

  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

  std::unique_ptr<Static> preview_;
  std::string value_;

 private:
  std::unique_ptr<Static> caption_;
  std::unique_ptr<Button> edit_;
};

}  // namespace caldrix
