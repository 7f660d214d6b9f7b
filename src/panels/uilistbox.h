#pragma once

#include <string>
#include <vector>

#include "panels/uicomborow.h"

namespace caldrix {

class BitmapComboBox;

// A list row that chooses an item by index (kind 12); items may carry a picture. The value
// is "%d" of the index, empty for none. An item "#GDIHANDLE#<n>#text" shows picture n of the
// UiImageRegistry before its text.
class UIListBox : public UIComboRow {
 public:
  UIListBox(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption,
            const std::vector<std::string>& items);

  BitmapComboBox& list();
  int selectedIndex() const { return index_; }

  // Replaces the items; a selection past the new last item moves to it.
  void SetItems(const std::vector<std::string>& items);
  void OnSelChange() override;

  // ---- UIControl -------------------------------------------------------------------------
  // Selects the index the text starts with (-1 for an empty text); a changed index is
  // reported as "%d" with `notify`; an unchanged one reports nothing.
  void SetText(const std::string& text, bool final, bool notify) override;

 private:
  int index_ = -1;
};

}  // namespace caldrix
