#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/wizardpage.h"

namespace caldrix {

class ComboBox;

// The model wizards' page for a new house detail: how the model attaches to a house (wall,
// corner, gable peak, roof slope, upright on the roof). The choice is remembered as
// "BldDetailWiz_Attach" in "Settings", so the next wizard starts with it. UI thread only.
class BuildingDetailWizPage : public WizardPage {
 public:
  static constexpr int kTemplateId = 10830;
  static constexpr int kListId = 10829;
  static constexpr int kHelpTopic = 106;
  static constexpr uint32_t kModesText = 10763;
  static constexpr const char* kSetting = "BldDetailWiz_Attach";

  // `caption`: the string-table text the wizard's frame shows.
  explicit BuildingDetailWizPage(uint32_t caption);
  ~BuildingDetailWizPage() override;

  int attach() const { return attach_; }
  ComboBox* list() const { return list_.get(); }
  // The "_Type" that names `attach` in a model's description.
  static std::string_view TypeOfAttach(int attach);

  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnShowPage() override;
  void OnLeavePage() override;
  int GetHelpTopic() override { return kHelpTopic; }

 private:
  uint32_t caption_;
  int attach_ = 0;
  std::unique_ptr<ComboBox> list_;
};

// Writes the description beside the new model file `target` (a full path) that makes it a
// house detail attaching by `attach`; false (logged) when it cannot be written.
bool WriteDetailModelInfo(std::string_view target, int attach);

}  // namespace caldrix
