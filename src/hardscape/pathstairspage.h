#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The path stairs' page, over the selected flights or over the creation tool's template:
// the outline controls and the rows that follow their check boxes. UI thread only.
class PathStairsPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 231;
  static constexpr int32_t kToolHelpTopic = 108;

  explicit PathStairsPropDlg(const std::vector<Object*>& selection);
  PathStairsPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;

 private:
  // 1 ticked, 0 unticked or mixed, -1 no such row.
  int CheckState(int32_t id);
};

}  // namespace caldrix
