#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The railing's page, over the selected railings or over the railing tool's template (the
// settings of new railings): the outline controls, "Save Style...", and the rows that follow
// their check boxes. UI thread only.
class RailingPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 268;
  static constexpr int32_t kToolHelpTopic = 114;

  explicit RailingPropDlg(const std::vector<Object*>& selection);
  RailingPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;

 private:
  void SaveStyleAs();
};

}  // namespace caldrix
