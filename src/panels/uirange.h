#pragma once

#include <string>

#include "panels/uisliderrow.h"

namespace caldrix {

class UIRangeEdit;
class UISlider;

// A range row (kind 31): a caption, a slider that sets the range to a single number, and the
// preview strip that opens the range dialog. The value is a Range text or a single number.
class UIRange : public UISliderRow {
 public:
  // The limits of a kind-31 property: "unit kind,decimals,slider min,slider max,caption";
  // any other number of fields gives zeros and no caption.
  struct Limits {
    int unitKind = 0;
    int decimals = 0;
    float sliderMin = 0;
    float sliderMax = 0;
    std::string caption;
  };
  static Limits ParseLimits(const std::string& limits);

  UIRange(UIControl* owner, int32_t propId, const std::string& value, const Limits& limits);

  UIRangeEdit& edit() { return *edit_; }
  UISlider& slider() { return *slider_; }

  // The slider shows the start of the curve.
  void RefreshSlider(bool final);

  // ---- UIControl -------------------------------------------------------------------------
  void SetText(const std::string& text, bool final, bool notify) override;
  // Only the strip's reports count; they go on under this row's property id.
  void ReportValue(int32_t id, const std::string& text, bool final) override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;

 private:
  UIRangeEdit* edit_;
};

}  // namespace caldrix
