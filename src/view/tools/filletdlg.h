#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// The typed radius of the corner rounding: a length in the user's units, clamped to 0 .. 36000
// inches and shown again with 2 decimals when the field loses the focus.
class FilletDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 7173;
  static constexpr int kRadiusId = 4436;
  static constexpr float kMaxRadius = 36000.0f;
  // An initial radius of this or more leaves the field empty.
  static constexpr float kNoRadius = 9999999.0f;

  explicit FilletDlg(float radius = kNoRadius);

  // The confirmed radius, inches; 0 for text that reads as nothing.
  float GetRadius() const;
  // The field's text for `typed`: read, clamped and shown again.
  static std::string CorrectText(const std::string& typed);

  std::string radiusText;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
