#pragma once

#include <string>
#include <vector>

#include "panels/uicomborow.h"

namespace caldrix {

// A list row that chooses an item by its text (kind 13). An optional custom entry, the last
// item, stands for any value outside the list and then shows that value. The value is the
// item text; empty for none.
class UIListBoxString : public UIComboRow {
 public:
  // `displayNames`: the items are data paths, shown by their library names.
  UIListBoxString(UIControl* owner, int32_t propId, const std::string& value,
                  const std::string& caption, const std::vector<std::string>& items,
                  const std::string& customEntry, bool displayNames);

  const std::string& currentText() const { return current_; }

  // Replaces the items (and the custom entry after them) and selects the current text.
  void SetItems(const std::vector<std::string>& items);
  // Makes `text` current and selects it: the first equal item (case counts), else the
  // custom entry showing it, else nothing.
  void SelectText(const std::string& text);
  void OnSelChange() override;

  // ---- UIControl -------------------------------------------------------------------------
  // A changed text is selected and, with `notify`, reported (the empty text too).
  void SetText(const std::string& text, bool final, bool notify) override;

 private:
  void SetCustomText(const std::string& text);

  std::string current_;
  std::string customEntry_;
  int index_ = -1;
};

}  // namespace caldrix
