#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of edgings, over the selected edgings or over the creation tool's settings: the
// shape page with point editing and the edging's look. In point-edit mode the height row
// edits the selected points and waits until one is selected. UI thread only.
class EdgingPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 157;
  static constexpr int32_t kToolHelpTopic = 105;

  explicit EdgingPropDlg(const std::vector<Object*>& selection);
  EdgingPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
};

}  // namespace caldrix
