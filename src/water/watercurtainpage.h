#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of water curtains, over the selection or over the creation tool's settings: the
// outline page, with the spacing greyed while a selected curtain is a sheet, the point height
// only for selected points in point editing, and the light rows after the timing greyed while
// a selected curtain's light is switched off. UI thread only.
class WaterCurtainPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 101;
  static constexpr int32_t kObjectHelpTopic = 342;

  explicit WaterCurtainPropDlg(const std::vector<Object*>& selection);
  WaterCurtainPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
};

}  // namespace caldrix
