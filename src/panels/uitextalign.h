#pragma once

#include <string>

#include "panels/uitogglerow.h"

namespace caldrix {

// Left, centred and right alignment of a text (kind 33); the value "%d" 0 to 2 names the
// pressed toggle, any other value none.
class UITextAlign : public UIToggleRow {
 public:
  // `limits`: the caption, then the tool tips of the left, centre and right toggles.
  UITextAlign(UIControl* owner, int32_t propId, const std::string& value,
              const std::string& limits);

  void OnToggle(int index) override;
  void SetText(const std::string& text, bool final, bool notify) override;
};

}  // namespace caldrix
