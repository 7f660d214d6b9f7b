#pragma once

#include <string>
#include <string_view>

#include "ui/basedialog.h"

namespace caldrix {

// A modal dialog that edits one text in one edit box: the text goes into the box when the
// dialog opens and comes back from it on OK, passed through the dialog's clean-up (when it has
// one) each time it is read. Cancel leaves the text as it came. UI thread only.
class TextFieldDlg : public BaseDialog {
 public:
  // What the text becomes each time it is read from the box.
  using CleanText = std::string (*)(std::string_view typed);

  // After OK: what was typed, cleaned.
  std::string text;

 protected:
  TextFieldDlg(int templateId, int editId, std::string text, CleanText clean = nullptr);
  void DoDataExchange(bool save) override;

 private:
  int editId_;
  CleanText clean_;
};

}  // namespace caldrix
