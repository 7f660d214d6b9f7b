#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// "Jméno místa": the name of a place to look up. UI thread only.
class SetLocationDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10810;
  static constexpr int kNameId = 3065;

  explicit SetLocationDlg(std::string text);

  // After OK: what was typed, without blanks at either end.
  std::string text;

 protected:
  void DoDataExchange(bool save) override;
};

}  // namespace caldrix
