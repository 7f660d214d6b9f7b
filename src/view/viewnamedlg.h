#pragma once

#include <string>
#include <string_view>

#include "ui/basedialog.h"

namespace caldrix {

// Asks for the name under which the current viewpoint is saved. The name is kept trimmed of
// blanks at both ends and without line breaks (a design file stores a name on one line);
// "Použít" is enabled only while it is not empty, and OK refuses an empty name by staying
// open. Cancel changes nothing.
class ViewNameDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 7155;
  static constexpr int kEditId = 3065;

  // `name` is the name offered at first.
  explicit ViewNameDlg(std::string name);

  std::string name;

 protected:
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;
};

// The name as a design file keeps it: up to its first line break, without blanks at both
// ends.
std::string CleanViewName(std::string_view text);

}  // namespace caldrix
