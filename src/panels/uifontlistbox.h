#pragma once

#include <string>

#include "panels/uicomborow.h"

namespace caldrix {

class FontComboBox;

// A list row of the installed fonts (kind 14); the value is the face name.
class UIFontListBox : public UIComboRow {
 public:
  UIFontListBox(UIControl* owner, int32_t propId, const std::string& faceName);

  FontComboBox& fonts();
  void OnSelChange() override;

  // ---- UIControl -------------------------------------------------------------------------
  // A face name other than the current one is reported first (with `notify`), then
  // selected.
  void SetText(const std::string& text, bool final, bool notify) override;

 private:
  std::string faceName_;
};

}  // namespace caldrix
