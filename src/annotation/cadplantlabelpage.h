#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of plant labels: over the selected labels ("plant-label-properties") or over the
// plant label tool's settings ("adding-a-plant-label"). The arrow size is offered only while
// an arrow is chosen. UI thread only.
class CadPlantLabelPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 243;
  static constexpr int32_t kToolHelpTopic = 64;

  explicit CadPlantLabelPropDlg(const std::vector<Object*>& selection);
  CadPlantLabelPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return helpTopic_; }
  void UpdateControls() override;

 private:
  int32_t helpTopic_;
};

}  // namespace caldrix
