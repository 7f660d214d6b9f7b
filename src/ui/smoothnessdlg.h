#pragma once

#include "ui/basedialog.h"
#include "ui/slider.h"

namespace caldrix {

// Asks for the smoothing value, 0 to 100, that the custom-model smoothing command applies,
// and remembers it as the program setting "PolySmoothness" (30 until set).
class SmoothnessDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4433;
  static constexpr int kEditId = 7132;
  static constexpr int kSliderId = 7133;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 145;

  SmoothnessDlg();

  int value = 30;

  // The value from the settings, the dialog, and after OK the smoothing angle (radians,
  // value/100 of a half turn, at most 2π/3). False after Cancel.
  static bool Ask(float& angle);
  static float SmoothingAngle(int smoothness);

  Slider& slider() { return slider_; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;

 private:
  void OnEditKillFocus();
  Slider slider_;
};

}  // namespace caldrix
