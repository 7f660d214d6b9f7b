#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The string light's page: the outline page with the colours of the chosen count, the stick
// lengths of stick bulbs and the effect rows that apply. UI thread only.
class StringLightPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 95;
  static constexpr int32_t kObjectHelpTopic = 315;

  explicit StringLightPropDlg(const std::vector<Object*>& selection);
  StringLightPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
};

}  // namespace caldrix
