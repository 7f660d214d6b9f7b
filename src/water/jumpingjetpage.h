#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorypage.h"

namespace caldrix {

// The page of jumping jets, over the selection or over the creation tool's settings: the
// accessory page, with the light rows after the timing greyed while a selected jet's light is
// switched off. UI thread only.
class JumpingJetPropDlg : public AccessoryPropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 35;
  static constexpr int32_t kObjectHelpTopic = 202;

  explicit JumpingJetPropDlg(const std::vector<Object*>& selection) : AccessoryPropDlg(selection) {}
  JumpingJetPropDlg(std::vector<Prop>* props, int32_t typeId) : AccessoryPropDlg(props, typeId) {}

  void UpdateControls() override;
  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
