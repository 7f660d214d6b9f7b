#pragma once

#include <cstdint>
#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// Chooses the range of tree-seed numbers that the developer command grows in every season.
// A line under the edits names the numbers the library's seeds carry (named seeds are
// numbered in order, see NumberTreeSeeds). The numbers are taken as typed; OK remembers them
// in the profile section "Settings" ("TESTDLG_HDPLANT_Start" and "..._End", both 0 at first),
// Cancel stores nothing.
class CreateTestHDPlantsDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10526;
  static constexpr int kStartId = 4419;
  static constexpr int kEndId = 4420;
  static constexpr int kSeedsTextId = 4425;

  // `seedsText` is the line that says which numbers there are.
  explicit CreateTestHDPlantsDlg(std::string seedsText = {});

  int32_t startNumber = 0;
  int32_t endNumber = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;

 private:
  std::string seedsText_;
};

}  // namespace caldrix
