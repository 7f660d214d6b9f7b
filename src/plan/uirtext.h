#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/uicontrol.h"
#include "platform/wnd.h"

namespace caldrix {

class Button;
class Static;

// A formatted text row (kind 17): the caption, the text's first line in a framed box, and a
// "..." button. The value is the formatted text's hex form. The button, and a click on the
// box, open the formatted text editor; OK makes its result the value as one final report.
// UI thread only.
class UIRText : public platform::Wnd, public UIControl {
 public:
  // The property kind this control serves.
  static constexpr int32_t kType = 17;
  static constexpr int kEditId = 100;
  static constexpr int kPreviewId = 101;

  // `allowAlignment` and `allowEmpty` go to the editor.
  UIRText(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
          bool allowAlignment, bool allowEmpty);
  ~UIRText() override;

  // Opens the editor; true when the user confirmed it.
  bool OnEdit();
  Static& preview() { return *preview_; }

  // ---- UIControl -------------------------------------------------------------------------
  // `text` (a hex form, or plain text) becomes the value; with `notify` it is reported.
  void SetText(const std::string& text, bool final, bool notify) override;
  std::string GetText() override { return value_; }
  platform::Wnd* GetWnd() override { return this; }
  void Enable(bool enable) override;
  bool IsEnabled() override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  std::unique_ptr<Static> caption_;
  std::unique_ptr<Static> preview_;
  std::unique_ptr<Button> edit_;
  std::string value_;
  bool allowAlignment_;
  bool allowEmpty_;
};

// Makes UIRText the property panel's control of kind 17; DetachRichTextRow undoes it.
void AttachRichTextRow();
void DetachRichTextRow();

}  // namespace caldrix
