#pragma once

#include <cstdint>
#include <string>
#include "foundation/math/point3.h"

#include "ui/slidervaluedlg.h"

namespace caldrix {

// The field-of-view dialog: sets the perspective field of view ("PerspFov") between 30 and 90
// degrees and moves the perspective eye along the line of sight so that the framing stays
// about the same. Every change applies at once; Cancel restores the opening value and eye.
// In the plan the setting changes and no camera moves. Works on the program's view
// (View::Global) and its host's settings; without a view it changes nothing.
class FovDlg : public SliderValueDlg {
 public:
  static constexpr int kTemplateId = 4080;
  // The command that opens it.
  static constexpr int kCommandId = 4082;
  static constexpr int kEditId = 3117;
  static constexpr int kSliderId = 3118;
  static constexpr int kResetId = 902;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 301;
  static constexpr int kMinimum = 30;
  static constexpr int kMaximum = 90;
  static constexpr int kDefault = 60;

  // Takes the value from the settings (whole degrees) and the current kind's eye.
  FovDlg();

  // Writes the value to the setting and, in perspective, moves the eye for it.
  void Apply();
  // Runs the dialog modally (command 4082).
  static int Run();

  int openingValue = kDefault;
  int appliedValue = kDefault;
  bool changed = false;
  Point3 openingEye;

 protected:
  // Whole degrees.
  std::string ShownText(int shown) const override;
  // A text that is no number reads as 0 and so becomes the minimum.
  int64_t ReadTyped(const std::string& typed) const override;
  // Applies a value that differs from the one applied last.
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
