#pragma once

#include <string>

#include "panels/uitogglerow.h"

namespace caldrix {

// Three toggles for the kind of an outline's corners (kind 29); the value "%d" 1 to 3 names
// the pressed one, empty none.
class UICornerType : public UIToggleRow {
 public:
  UICornerType(UIControl* owner, int32_t propId, const std::string& value,
               const std::string& limits);

  void OnToggle(int index) override;
  void SetText(const std::string& text, bool final, bool notify) override;
};

}  // namespace caldrix
