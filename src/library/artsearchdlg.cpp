/*
 * Copies the search text between the dialog's edit field and a string, and trims that string when
 * OK is pressed.
 */
#include "library/artsearchdlg.h"

#include "platform/wnd.h"

namespace caldrix {

ArtSearchDlg::ArtSearchDlg(std::string searchText)
    : BaseDialog(kTemplateId), searchText_(std::move(searchText)) {}

void ArtSearchDlg::DoDataExchange(bool save) {
  platform::Wnd* edit = ItemWnd(kEditId);
  if (!edit) return;
  if (save)
    searchText_ = edit->Text();
  else
    edit->SetText(searchText_);
}

void ArtSearchDlg::OnOK() {
  BaseDialog::OnOK();
  // Text made of blanks alone has no first character to keep and becomes empty.
  const size_t first = searchText_.find_first_not_of(" \t\r\n");
  const size_t last = searchText_.find_last_not_of(" \t\r\n");
  searchText_ =
      first == std::string::npos ? std::string() : searchText_.substr(first, last - first + 1);
}

}  // namespace caldrix
