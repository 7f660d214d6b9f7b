/*
 * Fills the edit box and reads it back through one exchange call, with the clean-up applied only
 * when reading.
 */
#include "ui/textfielddlg.h"

#include <utility>

namespace caldrix {

TextFieldDlg::TextFieldDlg(int templateId, int editId, std::string initial, CleanText clean)
    : BaseDialog(templateId), text(std::move(initial)), editId_(editId), clean_(clean) {}

void TextFieldDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, editId_, text);
  if (save && clean_) text = clean_(text);
}

}  // namespace caldrix
