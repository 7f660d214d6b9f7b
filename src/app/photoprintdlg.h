#pragma once

#include <optional>

#include "app/printoptionsdlg.h"
#include "app/printplan.h"

namespace caldrix {

// "Tisk" of photo designs: the design's drawing always fitted to one sheet or to a grid of
// sheets, with the options the plan print job reads. The orientation and black and white
// reach the settings at once; the rest at OK; Cancel puts the printer's orientation of the
// opening back. The design is not marked modified. UI thread.
class PhotoPrintDlg : public PrintOptionsDlg {
 public:
  static constexpr int kTemplateId = 4387;
  static constexpr int kHelpTopic = 262;

  explicit PhotoPrintDlg(Settings& settings);
  PhotoPrintDlg(Settings& settings, PrinterDriver& printer);

  int output = 0;  // 0 one sheet, 1 a grid
  // The photograph's frame the print shows in place of the drawing, when it does (PrintPlan).
  std::optional<LotSize> photoFrame;

 protected:
  void OnOK() override;
  void SetUpLayout(PrintLayout& layout) override;
  void ExchangeOwnData(bool save) override;
  bool OnOwnCommand(const platform::CommandEvent& event) override;
  bool GridChosen() const override { return output == 1; }
};

}  // namespace caldrix
