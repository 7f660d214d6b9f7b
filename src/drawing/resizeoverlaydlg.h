#pragma once

#include <optional>
#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// Asks the real distance between the two points of the overlay resize tool. The field starts
// with the measured distance in the design's length units; when it loses the focus (and so
// at OK) the text reads as a length, is kept within 1 .. 36000 inches and is shown again in
// the units. Text that reads as no length keeps the value the field showed before.
class ResizeOverlayDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 8426;
  static constexpr int kOk = 1;
  static constexpr int kDistanceId = 3065;
  static constexpr float kMinDistance = 1.0f;
  static constexpr float kMaxDistance = 36000.0f;

  // `measured` inches, as the two points lie.
  explicit ResizeOverlayDlg(float measured);

  // The confirmed distance, inches.
  float GetDistance() const;
  // The field's text for `typed` when the field showed `previous`.
  static std::string CorrectText(const std::string& typed, const std::string& previous);
  // The length a text reads as (inches); none for text without a digit.
  static std::optional<float> ReadDistance(std::string text);

  std::string distanceText;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
