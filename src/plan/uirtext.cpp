/*
 * Shows a rich text value as a one-line preview and edits it through a modal dialog. The
 * constructor and a confirmed OnEdit both go through SetText, which stores the value, refreshes
 * the preview and reports to the owner. AttachRichTextRow registers the maker that builds such
 * rows for the property panel.
 */
#include "plan/uirtext.h"

#include "foundation/text/numbertext.h"
#include "objects/prop.h"
#include "panels/propdlg.h"
#include "plan/richtext.h"
#include "plan/rtextdlg.h"
#include "ui/static.h"

namespace caldrix {

UIRText::UIRText(UIControl* owner, int32_t propId, const std::string& value,
                 const std::string& caption, bool allowAlignment, bool allowEmpty)
    : UIText(owner, propId, caption, kType),
      allowAlignment_(allowAlignment),
      allowEmpty_(allowEmpty) {
  SetText(value, true, true);
}

bool UIRText::OnEdit() {
  RTextDlg dialog(value_, allowAlignment_, allowEmpty_);
  if (dialog.DoModal() != platform::kIdOk) return false;
  SetText(dialog.text, true, true);
  return true;
}

void UIRText::SetText(const std::string& text, bool final, bool notify) {
  value_ = text;
  RichText rich;
  rich.LoadFromHex(text);
  const std::string line = PreviewLine(rich.GetPlainText());
  // Compared before the preview takes the new line, or the two would be equal and no redraw would
  // follow. A change of formatting alone is still reported.
  const bool changed = line != preview_->Text();
  preview_->SetText(line);
  if (notify && owner) owner->ReportValue(propId, text, final);
  if (changed) preview_->Invalidate();
}

void AttachRichTextRow() {
  SetPropControlMaker(UIRText::kType, [](const Prop& prop, UIControl* owner) -> UIControl* {
    // A selection whose texts differ shows an empty row.
    const std::string value = prop.value == Prop::kNoSelText ? std::string() : prop.value;
    return new UIRText(owner, prop.id, value, prop.limits, ParseCInteger(prop.unit) > 0,
                       ParseCInteger(prop.extra) > 0);
  });
}

void DetachRichTextRow() { SetPropControlMaker(UIRText::kType, {}); }

}  // namespace caldrix
