#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The strip light's page: the outline page whose effect rows are enabled only when every
// selected strip has an effect, and whose point rows wait for a selected point while points
// are edited. UI thread only.
class StripLightPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 96;
  static constexpr int32_t kObjectHelpTopic = 316;

  explicit StripLightPropDlg(const std::vector<Object*>& selection);
  StripLightPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
};

}  // namespace caldrix
