#pragma once

#include "ui/basedialog.h"

namespace caldrix {

// Tells the user that a newer release exists and offers its web page. "Navštívit stránku
// aktualizace" ends with kIdOk, "Odložit na později" with kIdCancel and `postponed` set;
// both store the check box as the setting "UpdateCheckEnabled" (program settings and
// profile). Esc ends with kIdCancel and stores nothing.
class UpdateDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10603;
  static constexpr int kIconId = 9338;
  static constexpr int kVisitId = 904;
  static constexpr int kAutoCheckId = 10604;
  static constexpr int kPostponeId = 10605;

  UpdateDlg();

  // The check box; starts as the setting "UpdateCheckEnabled".
  bool autoCheck = true;
  bool postponed = false;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnPaint(platform::Canvas& canvas) override;

 private:
  void StoreAutoCheck();
};

}  // namespace caldrix
