#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// The typed angle of the rotate tool, in degrees as the user sees it (positive clockwise
// seen from above). Unreadable text reads as 0.
class RotateDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 7169;
  static constexpr int kOk = 1;
  static constexpr int kAngleId = 3413;

  RotateDlg();

  // The typed angle brought into [-180°, 180°), radians.
  float GetAngle() const;

  std::string angleText;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
