#pragma once

#include <cstdint>
#include <string>

#include "ui/slidervaluedlg.h"

namespace caldrix {

// Asks for the smoothing value, 0 to 100, that the custom-model smoothing command applies,
// and remembers it as the program setting "PolySmoothness" (30 until set).
class SmoothnessDlg : public SliderValueDlg {
 public:
  static constexpr int kTemplateId = 4433;
  static constexpr int kEditId = 7132;
  static constexpr int kSliderId = 7133;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 145;

  // The value starts at 30.
  SmoothnessDlg();

  // The value from the settings, the dialog, and after OK the smoothing angle (radians,
  // value/100 of a half turn, at most 2π/3). False after Cancel.
  static bool Ask(float& angle);
  static float SmoothingAngle(int smoothness);

 protected:
  std::string ShownText(int shown) const override { return std::to_string(shown); }
  int64_t ReadTyped(const std::string& typed) const override;
  void OnOK() override;
};

}  // namespace caldrix
