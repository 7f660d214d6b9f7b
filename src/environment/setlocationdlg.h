#pragma once

#include <string>

#include "ui/textfielddlg.h"

namespace caldrix {

// "Jméno místa": the name of a place to look up; after OK `text` is what was typed, without
// blanks at either end. UI thread only.
class SetLocationDlg : public TextFieldDlg {
 public:
  static constexpr int kTemplateId = 10810;
  static constexpr int kNameId = 3065;

  explicit SetLocationDlg(std::string text);
};

}  // namespace caldrix
