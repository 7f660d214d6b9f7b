#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of stone edgings, over the selected edgings or over the creation tool's settings:
// the shape page with point editing, and the model chooser's button that opens the editor of
// the stone's materials. UI thread only.
class StoneEdgingPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 311;
  static constexpr int32_t kToolHelpTopic = 115;
  static constexpr int kCustomMaterialDialog = 4010;

  explicit StoneEdgingPropDlg(const std::vector<Object*>& selection);
  StoneEdgingPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void OnControlNotify(int32_t id) override;
};

}  // namespace caldrix
