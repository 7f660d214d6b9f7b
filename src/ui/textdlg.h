#pragma once

#include <string>

#include "ui/textfielddlg.h"

namespace caldrix {

// Edits a text of several lines (Enter types a new line). After OK `text` holds the edited
// text, which may be empty.
class TextDlg : public TextFieldDlg {
 public:
  static constexpr int kTemplateId = 4011;
  static constexpr int kEditId = 3065;

  explicit TextDlg(std::string text);
};

}  // namespace caldrix
