#pragma once

#include <cstdint>

#include "ui/basedialog.h"

namespace caldrix {

// Chooses the range of tree-seed numbers that the developer command grows in every season.
// The numbers are taken as typed; OK remembers them in the profile section "Settings"
// ("TESTDLG_HDPLANT_Start" and "..._End", both 0 at first), Cancel stores nothing.
class CreateTestHDPlantsDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10526;
  static constexpr int kStartId = 4419;
  static constexpr int kEndId = 4420;

  CreateTestHDPlantsDlg();

  int32_t startNumber = 0;
  int32_t endNumber = 0;

 protected:
  void DoDataExchange(bool save) override;
  void OnOK() override;
};

}  // namespace caldrix
