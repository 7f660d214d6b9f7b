#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

class Settings;

// "Export do formátu DWG": the options of a drawing export, kept as design settings: the plant
// symbols ("DwgPlantSymbol": 0 circles, 1 outlines), whether the plan picture goes with the
// drawing ("DwgPlanView") and its intensity ("DwgPlanFade", 0 to 100). The settings change only
// on "Export". With no file name given the file question comes first; cancelling it closes the
// dialog.
class ExportDwgDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10771;
  static constexpr int kCommandId = 10767;
  static constexpr int kFileNameId = 3116;
  static constexpr int kChooseFileId = 3077;
  static constexpr int kPlantSymbolId = 10772;
  static constexpr int kPlanViewId = 10774;
  static constexpr int kFadeLabelId = 10775;
  static constexpr int kFadeId = 10776;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 173;

  ExportDwgDlg(Settings& settings, std::string fileName);

  // An intensity as it is kept: the number typed, 0 to 100 (below 1 is 0).
  static std::string CorrectFade(const std::string& typed);

  std::string fileName;
  int plantSymbol = 0;
  bool planView = false;
  std::string fadeText;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnOK() override;

 private:
  void UpdateControls();
  Settings& settings_;
};

// The drawing export's command: the ".dwg" file question, then the options. No drawing file is
// written here: confirming the options says "Export zrušen". False when nothing was confirmed.
bool RunExportDwg(Settings& settings, const std::string& designTitle);

}  // namespace caldrix
