#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorypage.h"

namespace caldrix {

// The page of waterfalls (and fountains), over the selection or over a tool's settings: the
// accessory page, with the "AddFlowingWater" box shown only when a selected object's model
// holds water markers, and the light rows after the timing greyed while a selected object's
// light is switched off. UI thread only.
class WaterfallPropDlg : public AccessoryPropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 102;
  static constexpr int32_t kObjectHelpTopic = 343;

  explicit WaterfallPropDlg(const std::vector<Object*>& selection)
      : AccessoryPropDlg(selection) {}
  WaterfallPropDlg(std::vector<Prop>* props, int32_t typeId) : AccessoryPropDlg(props, typeId) {}

  void UpdateControls() override;
  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
