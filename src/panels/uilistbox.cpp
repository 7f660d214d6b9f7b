/*
 * Shows a list of texts, some with pictures, whose value is the index of the chosen item. A pick
 * and a value from outside both end in SetText, which ignores an unchanged index, reports a new
 * one if asked and then selects it. index_ may name an item the list lacks; the box then shows no
 * selection.
 */
#include "panels/uilistbox.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "foundation/text/numbertext.h"
#include "objects/prop.h"
#include "ui/bitmapcombobox.h"
#include "ui/dpiscale.h"
#include "ui/uiimageregistry.h"

namespace caldrix {

namespace {

// The marker must stay in capitals, since only the item's text is converted before the comparison.
constexpr std::string_view kImageMarker = "#GDIHANDLE#";

bool StartsWithMarker(std::string_view text) {
  if (text.size() < kImageMarker.size()) return false;
  for (size_t i = 0; i < kImageMarker.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != kImageMarker[i]) return false;
  }
  return true;
}

int ReadIndex(const std::string& text) {
  // A text such as "3;Blue" from OnSelChange gives 3.
  return text.empty() ? -1 : static_cast<int>(ParseCInteger(text));
}

// An index outside the items selects nothing.
void SelectIndex(ComboBox& box, int index) {
  box.SetCurSel(index >= 0 && index < box.Count() ? index : -1);
}

}  // namespace

UIListBox::UIListBox(UIControl* owner, int32_t propId, const std::string& value,
                     const std::string& caption, const std::vector<std::string>& items)
    : UIComboRow(owner, propId, Prop::kListBox, caption, 200) {
  AttachCombo(std::make_unique<BitmapComboBox>());
  SetItems(items);
  const int index = ReadIndex(value);
  if (index != index_) {
    index_ = index;
    SelectIndex(*combo_, index_);
  }
}

BitmapComboBox& UIListBox::list() { return static_cast<BitmapComboBox&>(*combo_); }

void UIListBox::SetItems(const std::vector<std::string>& items) {
  BitmapComboBox& box = list();
  box.Clear();
  for (size_t i = 0; i < items.size(); ++i) {
    std::string_view text = items[i];
    platform::Image picture;
    if (StartsWithMarker(text)) {
      std::string_view rest = text.substr(kImageMarker.size());
      // Only the registry's own numbers name pictures: an unknown one shows none.
      if (const platform::Image* found =
              UiImageRegistry::Find(static_cast<int>(ParseCInteger(rest))))
        picture = *found;
      // "#gdihandle#12#Solid" asks for picture 12 and shows the text "Solid"; with no "#" after
      // the number the text is empty.
      const size_t hash = rest.find('#');
      text = hash == std::string_view::npos ? std::string_view() : rest.substr(hash + 1);
    }
    box.AddItem(text, static_cast<int>(i), picture);
  }
  box.SetDroppedWidth(box.widestItem + DpiScale(kBorderWidth) + DpiScale(kScrollBarWidth));
  // Index 5 becomes 2 with three new items and -1 with none.
  index_ = std::min(index_, box.Count() - 1);
  SelectIndex(box, index_);
  box.Invalidate();
}

void UIListBox::OnSelChange() {
  const int index = combo_->CurSel();
  SetText(std::to_string(index) + ";" + combo_->ItemText(index), true, true);
}

void UIListBox::SetText(const std::string& text, bool final, bool notify) {
  const int index = ReadIndex(text);
  if (index == index_) return;
  // The item's text is dropped here: "3;Blue" is reported as "3".
  if (notify && owner) owner->ReportValue(propId, text.empty() ? "" : std::to_string(index), final);
  index_ = index;
  SelectIndex(*combo_, index_);
}

}  // namespace caldrix
