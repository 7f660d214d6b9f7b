#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

class Object;

// The page of building details, over the selected details or the detail tool's settings. It
// shows only the rows the selected attach modes use; on the tool's page a new model brings
// its own attach mode and elevation. UI thread only.
class BuildingDetailPropDlg : public PropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 106;
  static constexpr int32_t kObjectHelpTopic = 191;
  static constexpr int kCustomMaterialDialog = 4010;

  explicit BuildingDetailPropDlg(const std::vector<Object*>& selection);
  BuildingDetailPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void RefreshControls() override;
  void OnControl(int32_t id, const std::string& text, bool final) override;
  void OnButton(int32_t id) override;

 private:
  // The tool's attach mode and elevation from the model in its settings.
  void TakeModelDefaults(const std::string& path);
  void ApplyRules();
};

}  // namespace caldrix
