/*
 * Keeps a combo row in step with one current text, which need not be among the items. A user's
 * pick and an outside change both pass through SetText, which drops an unchanged text, lets
 * SelectText find the index, and then reports if asked.
 */
#include "panels/uilistboxstring.h"

#include <memory>

#include "objects/prop.h"
#include "ui/combobox.h"
#include "ui/dpiscale.h"

namespace caldrix {

UIListBoxString::UIListBoxString(UIControl* owner, int32_t propId, const std::string& value,
                                 const std::string& caption, const std::vector<std::string>& items,
                                 const std::string& customEntry, bool displayNames)
    : UIComboRow(owner, propId, Prop::kListString, caption, 200), customEntry_(customEntry) {
  auto combo = std::make_unique<ComboBox>();
  combo->showResourceNames = displayNames;
  AttachCombo(std::move(combo));
  combo_->SetDroppedWidth(WidestItemWidth(items) + 4 * DpiScale(kEdgeWidth) +
                          DpiScale(kScrollBarWidth));
  SetItems(items);
  SetText(value, true, false);
}

// Refilling the list makes the old index meaningless, so the current text is looked up again: it
// may land on another index, or fall to the custom entry or to none. Nothing is reported, since
// the value itself stays.
void UIListBoxString::SetItems(const std::vector<std::string>& items) {
  combo_->Clear();
  for (const std::string& item : items) combo_->AddItem(item);
  if (!customEntry_.empty()) combo_->AddItem(customEntry_);
  SelectText(current_);
  combo_->Invalidate();
}

void UIListBoxString::SetCustomText(const std::string& text) {
  if (combo_->displayText == text) return;
  combo_->displayText = text;
  combo_->Invalidate();
}

void UIListBoxString::SelectText(const std::string& text) {
  current_ = text;
  const int count = combo_->Count();
  if (text.empty()) {
    index_ = -1;
    SetCustomText({});
  } else {
    index_ = -1;
    // The first match ends the loop, so duplicates resolve to the lowest index. With items "a",
    // "b" and custom entry "other", "b" gives index 1 and clears the custom text, while "x" gives
    // index 2 and shows "x".
    for (int i = 0; i < count && index_ < 0; ++i) {
      if (combo_->ItemText(i) == text) index_ = i;
    }
    if (index_ >= 0) {
      if (!customEntry_.empty() && index_ != count - 1) SetCustomText({});
    } else if (!customEntry_.empty()) {
      index_ = count - 1;
      SetCustomText(text);
    }
  }
  combo_->SetCurSel(index_);
}

void UIListBoxString::OnSelChange() {
  const int index = combo_->CurSel();
  SetText(index >= 0 ? combo_->ItemText(index) : std::string(), true, true);
}

void UIListBoxString::SetText(const std::string& text, bool final, bool notify) {
  if (text == current_) return;
  SelectText(text);
  if (notify && owner) owner->ReportValue(propId, text, final);
}

}  // namespace caldrix
