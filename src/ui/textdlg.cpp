/*
 * Passes a fixed dialog template, edit box and starting text to TextFieldDlg.
 */
#include "ui/textdlg.h"

#include <utility>

namespace caldrix {

TextDlg::TextDlg(std::string initial) : TextFieldDlg(kTemplateId, kEditId, std::move(initial)) {}

}  // namespace caldrix
