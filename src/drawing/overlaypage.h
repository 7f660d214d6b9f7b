#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of overlays, over the selected overlays or over the creation tool's settings: the
// picture rows with the look's plan tab, the size, angle, flips and walkthrough rows, and on
// an overlay's page the "Resize using known distance" toggle, which hands the selected
// overlays to the resize tool (and back to the select tool when pressed again). The angle
// waits while the overlay follows the compass; on the settings page the length waits while
// it follows the picture's proportions. UI thread only.
class OverlayPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 53;
  static constexpr int32_t kObjectHelpTopic = 222;
  static constexpr int32_t kSelectTool = 5;

  explicit OverlayPropDlg(const std::vector<Object*>& selection);
  OverlayPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;

  // Selects tool `index` in the view's tool manager, when there is one.
  static void SelectTool(int32_t index);
};

}  // namespace caldrix
