/*
 * Edits one length as text; leaving the field parses what was typed, limits it and writes the
 * result back, so the user sees the width that will apply.
 */
#include "plan/linewidthdlg.h"

#include <algorithm>

#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {

// Widths show with two decimals: the finest preset is a quarter of a centimetre.
constexpr unsigned kDecimals = 2;

}  // namespace

LineWidthDlg::LineWidthDlg(float width) : BaseDialog(kTemplateId) {
  if (width > 0.0f) text = FormatUnitValue(kUnitLength, width, kDecimals);
}

float LineWidthDlg::ReadWidth(std::string typed) {
  NormalizeNumberText(typed);
  const float width = ParseLength(typed);
  // A typed length of 100 inches comes back as 72, and 0 as 0.1.
  return std::clamp(width, kMinWidth, kMaxWidth);
}

void LineWidthDlg::DoDataExchange(bool save) {
  platform::EditBox* edit = Item<platform::EditBox>(kEditId);
  if (!edit) return;
  if (save)
    text = edit->Text();
  else
    edit->SetText(text);
}

void LineWidthDlg::OnEditKillFocus() {
  platform::EditBox* edit = Item<platform::EditBox>(kEditId);
  if (!edit) return;
  edit->SetText(FormatUnitValue(kUnitLength, ReadWidth(edit->Text()), kDecimals));
  // Saves the rewritten text into `text` through DoDataExchange, so the member matches the field
  // before OK.
  UpdateData(true);
}

void LineWidthDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kEditId && event.code == platform::EditBox::kKillFocus) {
    OnEditKillFocus();
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
