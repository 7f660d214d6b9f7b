#pragma once

#include <string>

#include "panels/uisliderrow.h"

namespace caldrix {

class UIFloatEdit;
class UISlider;

// The number control (kind 4): a caption, a slider and a number box side by side. The value
// travels as "%f" of a number in internal units; the box shows it in the user's units. The
// box and the slider report to this control, which keeps the other in step and reports under
// its own property id.
class UIFloat : public UISliderRow {
 public:
  // The limits of a kind-4 property: "unit kind,decimals,min,max,slider min,slider max,
  // caption"; any other number of fields gives zeros and no caption.
  struct Limits {
    int unitKind = 0;
    int decimals = 0;
    float minimum = 0;
    float maximum = 0;
    float sliderMin = 0;
    float sliderMax = 0;
    std::string caption;
  };
  static Limits ParseLimits(const std::string& limits);

  // `sliderStep` 0: one value unit per arrow click.
  UIFloat(UIControl* owner, int32_t propId, const std::string& value, const Limits& limits,
          bool editShown, float sliderStep);

  UIFloatEdit* edit() { return edit_; }
  UISlider* slider() { return slider_.get(); }
  // The caption beside the number (a panel may word it after the value of another row).
  std::string Caption() const;
  void SetCaption(const std::string& caption);

  // ---- UIControl -------------------------------------------------------------------------
  void SetText(const std::string& text, bool final, bool notify) override;
  // Only the number box's reports count.
  void ReportValue(int32_t id, const std::string& text, bool final) override;
  UILayout CalcSize(int width) override;

 protected:
  void OnSize(int width, int height) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  UIFloatEdit* edit_;
  bool editShown_;
};

}  // namespace caldrix
