#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/basedialog.h"

namespace caldrix {

// Chooses one accessory category for the developer sweep of the accessory library. On OK the
// caller's file list keeps only the models whose description names that category (every
// model when none was chosen), in their order; the choice is remembered as
// "TESTACC_CATEGORY" in the profile section "Settings". Cancel changes nothing.
class CreateTestAccessoryDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4432;
  static constexpr int kCategoryId = 4378;

  // Both lists must outlive the dialog; `files` holds data paths of model files.
  CreateTestAccessoryDlg(std::vector<std::string>& files,
                         const std::vector<std::string>& categories);

  // Keeps the files described with `category` (compared without regard to case).
  static void FilterByCategory(std::vector<std::string>& files, const std::string& category);

  int32_t categoryIndex = -1;  // -1: none

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnOK() override;

 private:
  std::vector<std::string>& files_;
  const std::vector<std::string>& categories_;
};

}  // namespace caldrix
