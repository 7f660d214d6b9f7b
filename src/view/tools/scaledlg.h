#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// The typed percentage of the scale tool, 0.1 to 5000; text that does not read as a number
// keeps the value the field showed before.
class ScaleDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 7170;
  static constexpr int kOk = 1;
  static constexpr int kPercentId = 3236;
  static constexpr float kMinPercent = 0.1f;
  static constexpr float kMaxPercent = 5000.0f;

  ScaleDlg();

  // The confirmed percentage / 100.
  float GetFactor() const;
  // The field's text for `typed` when the field showed `previous`: clamped, 3 decimals.
  static std::string CorrectText(const std::string& typed, const std::string& previous);

  std::string percentText = "100";

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
