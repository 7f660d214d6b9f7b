#pragma once

#include <string>

#include "panels/uitogglerow.h"

namespace caldrix {

// Four independent style toggles (kind 32), such as a text's bold and italic. The value has
// one character per toggle: '1' released, '2' pressed.
class UIFontStyle : public UIToggleRow {
 public:
  UIFontStyle(UIControl* owner, int32_t propId, const std::string& value,
              const std::string& limits);

  void OnToggle(int index) override;
  // A text of other than four characters counts as "1111". Per position '0' keeps the
  // toggle, '1' releases and '2' presses it; any other character keeps it and ends the
  // normalised text there.
  void SetText(const std::string& text, bool final, bool notify) override;
};

}  // namespace caldrix
