#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of patios, over the selected patios or over the patio creation tool's settings. It
// runs two edit toggles, point editing of the outline and border editing (the border edge tool
// is current while it is down), and enables rows by the values of others. UI thread only.
class PatioPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 232;
  static constexpr int32_t kToolHelpTopic = 59;
  // The tool that switches the border on and off per outline edge.
  static constexpr int32_t kBorderEdgeTool = 74;

  explicit PatioPropDlg(const std::vector<Object*>& selection);
  PatioPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  void ToggleEditPoints() override;
  void ToggleBorderEdit();

 private:
  void SetEditMode(int32_t mode);
};

}  // namespace caldrix
