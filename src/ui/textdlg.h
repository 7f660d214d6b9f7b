#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// Edits a text of several lines (Enter types a new line). After OK `text` holds the edited
// text, which may be empty.
class TextDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4011;
  static constexpr int kEditId = 3065;

  explicit TextDlg(std::string text);

  std::string text;

 protected:
  void DoDataExchange(bool save) override;
};

}  // namespace caldrix
