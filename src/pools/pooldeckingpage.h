#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of pool deckings, over the selected deckings or over the creation tool's settings:
// point editing of the outline, the coping-edit mode that hands the edges to the coping edge
// tool, rows enabled by the values of others, and "Calculate" with its read-outs. UI thread
// only.
class PoolDeckingPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 253;
  static constexpr int32_t kToolHelpTopic = 111;
  // The tool that switches the coping on and off per outline edge, and the move tool.
  static constexpr int32_t kCopingEdgeTool = 74;
  static constexpr int32_t kMoveTool = 5;

  explicit PoolDeckingPropDlg(const std::vector<Object*>& selection);
  PoolDeckingPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  void ToggleEditPoints() override;
  void OnEditCoping();
  // "Calculate": with exactly one decking selected, measures it and shows the read-outs.
  void OnCalculate();
  // Every selected decking takes `mode`; a decking whose mode changes drops its measurement.
  void SetEditMode(int32_t mode);
};

}  // namespace caldrix
