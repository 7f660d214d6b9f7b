#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// Asks for a line width that is not one of the line style dialog's presets. The field shows
// the width as a length; leaving it reads it back, clamped to 0.1..72 inches (an unreadable
// text gives 0.1). After OK `text` holds the field's text.
class LineWidthDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4405;
  static constexpr int kEditId = 3330;
  static constexpr float kMinWidth = 0.1f;
  static constexpr float kMaxWidth = 72.0f;

  // `width` of 0 or less starts with an empty field.
  explicit LineWidthDlg(float width);

  std::string text;

  // The width (inches) a typed text stands for, within the limits.
  static float ReadWidth(std::string text);

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void OnEditKillFocus();
};

}  // namespace caldrix
