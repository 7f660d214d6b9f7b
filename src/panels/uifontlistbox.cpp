/*
 * Ties a font list to a face name: a user's pick goes through SetText, which reports and stores a
 * changed name and selects it in the list.
 */
#include "panels/uifontlistbox.h"

#include "objects/prop.h"

#include <memory>

#include "foundation/text/stringtable.h"
#include "ui/fontcombobox.h"

namespace caldrix {

namespace {
constexpr uint32_t kFontCaptionId = 6295;

}  // namespace

UIFontListBox::UIFontListBox(UIControl* owner, int32_t propId, const std::string& faceName)
    : UIComboRow(owner, propId, Prop::kFontList, GetResString(kFontCaptionId), 400) {
  AttachCombo(std::make_unique<FontComboBox>());
  if (faceName != faceName_) {
    faceName_ = faceName;
    fonts().SelectFont(faceName_);
  }
}

FontComboBox& UIFontListBox::fonts() { return static_cast<FontComboBox&>(*combo_); }

void UIFontListBox::OnSelChange() {
  const int index = combo_->CurSel();
  // No selection counts as an empty face name.
  SetText(index >= 0 ? combo_->ItemText(index) : std::string(), true, true);
}

void UIFontListBox::SetText(const std::string& text, bool final, bool notify) {
  // Picking the current font again ends here, without a report.
  if (text == faceName_) return;
  if (notify && owner) owner->ReportValue(propId, text, final);
  faceName_ = text;
  fonts().SelectFont(faceName_);
}

}  // namespace caldrix
