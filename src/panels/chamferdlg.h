#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// Asks for the size of a corner chamfer (the fillet tool in its chamfer mode): a length of
// 0 to 36000 inches in the user's units with 2 decimals.
class ChamferDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 7172;
  static constexpr int kSizeId = 3104;

  ChamferDlg();

  // The dialog; after OK `inches` holds the size typed. False after Cancel.
  static bool Ask(float& inches);

  std::string sizeText;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
