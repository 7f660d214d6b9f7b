#pragma once

#include <string>

#include "panels/uicomborow.h"

namespace caldrix {

// A time-of-day row (kind 35): "use the current time", the 24 whole hours and a last entry
// that asks for any other time and then shows it. The value is "%f" of the hour + 1: 0 the
// current time, 1 to 24 the whole hours 0:00 to 23:00, a fraction a custom time.
class UITime : public UIComboRow {
 public:
  UITime(UIControl* owner, int32_t propId, const std::string& value, const std::string& caption);

  float value() const { return value_; }
  void OnSelChange() override;

  // ---- UIControl -------------------------------------------------------------------------
  // Empty: nothing selected, no report. Otherwise the number, kept within 0..25, selects its
  // entry; a changed value is reported with `notify`.
  void SetText(const std::string& text, bool final, bool notify) override;

 private:
  // The entry that shows `value`, setting or clearing the custom entry's text.
  int ShowValue(float value);

  int count_ = 0;
  float value_ = -1.0f;
};

}  // namespace caldrix
