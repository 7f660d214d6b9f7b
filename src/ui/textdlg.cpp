#include "ui/textdlg.h"

#include <utility>

#include "platform/editbox.h"

namespace caldrix {

TextDlg::TextDlg(std::string initial) : BaseDialog(kTemplateId), text(std::move(initial)) {}

void TextDlg::DoDataExchange(bool save) {
  platform::EditBox* edit = Item<platform::EditBox>(kEditId);
  if (!edit) return;
  if (save) {
    text = edit->Text();
  } else {
    edit->SetText(text);
  }
}

}  // namespace caldrix
