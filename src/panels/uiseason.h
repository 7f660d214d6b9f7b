#pragma once

#include <string>

#include "panels/uitogglerow.h"

namespace caldrix {

// The four seasons (kind 30); the value is "%u" of a mask, bit i for toggle i. With
// `oneOnly` a click chooses exactly one season.
class UISeason : public UIToggleRow {
 public:
  UISeason(UIControl* owner, int32_t propId, const std::string& value, const std::string& limits,
           bool oneOnly);

  void OnToggle(int index) override;
  void SetText(const std::string& text, bool final, bool notify) override;

 private:
  bool oneOnly_;
};

}  // namespace caldrix
