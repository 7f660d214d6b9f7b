#pragma once

#include <string>

#include "panels/customdrawingsizedlg.h"
#include "ui/basedialog.h"

namespace caldrix {

// Asks for the width and depth of the building lot for the page set-up: whole lengths in
// the user's units from 120 inches up to 3000 feet (914 m with metric units); a larger
// value is brought down to the maximum with a message.
class CustomLotSizeDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4364;
  static constexpr int kWidthId = 3330;
  static constexpr int kDepthId = 4367;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 224;
  static constexpr int kTooLargeMessage = 9928;
  static constexpr float kMinimum = 120.0f;
  static constexpr float kImperialMaximum = 36000.0f;
  static constexpr float kMetricMaximum = 35984.254f;

  // `size`: width and depth in inches.
  explicit CustomLotSizeDlg(SizeInches size);

  SizeInches ParseSize() const { return CustomDrawingSizeDlg::ParseSize(widthText, depthText); }

  std::string widthText;
  std::string depthText;
  // Inches; set when the dialog opens from the setting "Metric".
  float maximum = kImperialMaximum;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

// The page set-up's entry: the dialog over the current lot size; true after OK with `size`
// set.
bool AskCustomLotSize(SizeInches& size);

}  // namespace caldrix
