#pragma once

#include <cstdint>
#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// Chooses which items of a developer sweep's numbered list to make: all of them, or the
// items from the start index to the end index (both included). The choice is remembered per
// kind in the profile section "Settings" ("TESTDLG_<kind>_Start", "..._End", "..._All"), so
// the next run of the same command offers it again; Cancel stores nothing.
class CreateTestObjDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4423;
  static constexpr int kAllId = 4421;
  static constexpr int kRangeId = 4422;
  static constexpr int kStartId = 4419;
  static constexpr int kEndId = 4420;

  // `typeName` names the kind in the caption and the profile keys; `itemCount` is the length
  // of the caller's list. The remembered choice is read and clamped at once.
  CreateTestObjDlg(std::string typeName, uint32_t itemCount);

  // Keeps the indices inside the list: 0 .. count - 1 for all items, else start first and
  // the end not before it.
  void Clamp();

  std::string typeName;
  std::string keyPrefix;
  int32_t startIndex = 0;
  int32_t endIndex = 0;
  uint32_t itemCount = 0;
  int32_t rangeMode = 0;  // 0 every item, 1 only the range

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
