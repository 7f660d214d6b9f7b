#pragma once

#include <cstdint>
#include <string>

#include "panels/uitext.h"

namespace caldrix {

// A formatted text row (kind 17): the longer text row whose value is the formatted text's hex
// form; the box shows the text's first line. The button, and a click on the box, open the
// formatted text editor; OK makes its result the value as one final report. UI thread only.
class UIRText : public UIText {
 public:
  // The property kind this control serves.
  static constexpr int32_t kType = 17;

  // `allowAlignment` and `allowEmpty` go to the editor.
  UIRText(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
          bool allowAlignment, bool allowEmpty);

  // Opens the editor; true when the user confirmed it.
  bool OnEdit() override;

  // `text` (a hex form, or plain text) becomes the value; with `notify` it is reported.
  void SetText(const std::string& text, bool final, bool notify) override;

 private:
  bool allowAlignment_;
  bool allowEmpty_;
};

// Makes UIRText the property panel's control of kind 17; DetachRichTextRow undoes it.
void AttachRichTextRow();
void DetachRichTextRow();

}  // namespace caldrix
