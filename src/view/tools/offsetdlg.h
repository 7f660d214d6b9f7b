#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// The typed distance of the offset tool: a length in the user's units, positive to grow the
// outlines, negative to shrink them, clamped to ±36000 inches when the field loses the focus.
class OffsetDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 7171;
  static constexpr int kOk = 1;
  static constexpr int kDistanceId = 3424;
  static constexpr float kMaxDistance = 36000.0f;
  static constexpr unsigned kDecimals = 2;

  OffsetDlg();

  // The confirmed distance, inches; 0 for text that reads as nothing.
  float GetDistance() const;
  // The field's text for `typed`: read, clamped and shown again.
  static std::string CorrectText(const std::string& typed);

  std::string distanceText;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
