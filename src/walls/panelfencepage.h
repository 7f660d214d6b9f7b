#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"
#include "walls/fencegatepage.h"

namespace caldrix {

// The panel fence's page, over the selected fences or over the panel fence tool's settings:
// the outline controls, the panel model with the button that opens the editor of its
// materials (offered while the selected fences share one model), the panel size, elevation
// and stepping. UI thread only.
class PanelFencePropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 226;
  static constexpr int32_t kToolHelpTopic = 54;

  explicit PanelFencePropDlg(const std::vector<Object*>& selection);
  PanelFencePropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
};

// The panel gate's page: the garden gate's page with the button of the model's materials.
class PanelFenceGatePropDlg : public FenceGatePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 225;
  static constexpr int32_t kToolHelpTopic = 55;

  using FenceGatePropDlg::FenceGatePropDlg;

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void RefreshControls() override;
  void OnButton(int32_t id) override;
};

}  // namespace caldrix
