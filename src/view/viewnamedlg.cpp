/*
 * Asks for a view name, cleaning it at every data exchange and accepting OK only while something
 * is left.
 */
#include "view/viewnamedlg.h"

#include <utility>

#include "platform/editbox.h"

namespace caldrix {

std::string CleanViewName(std::string_view text) {
  // A design file keeps a name on one line: it ends at the first line break.
  std::string name(text.substr(0, text.find_first_of("\r\n")));
  const char* blanks = " \t\f\v";
  const size_t first = name.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  // For two blanks, "Plan A" and a blank, first is 2 and the last kept index 7, so 6 characters
  // remain.
  return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

ViewNameDlg::ViewNameDlg(std::string name) : BaseDialog(kTemplateId), name(std::move(name)) {}

void ViewNameDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kEditId, name);
  name = CleanViewName(name);
  if (platform::Wnd* apply = ItemWnd(platform::kIdOk)) apply->Enable(!name.empty());
}

void ViewNameDlg::OnOK() {
  SetFocus();
  UpdateData(true);
  // A blank name leaves the dialog open.
  if (name.empty()) return;
  EndDialog(platform::kIdOk);
}

void ViewNameDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kEditId && event.code == platform::EditBox::kChanged) {
    // Reading each edit back at once keeps the OK button in step with the typing.
    UpdateData(true);
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
