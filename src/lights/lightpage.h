#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorypage.h"

namespace caldrix {

// The page of lights: the accessory's, with the light rows' rules. The light rows are hidden
// when only lights without emitters are selected; the range only with "set range" ticked; the
// beam angle, soft edge and shadows not with a light profile; the effect's speed and offset
// only when every selected light has an effect. UI thread only.
class LightPropDlg : public AccessoryPropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 37;
  static constexpr int32_t kLightHelpTopic = 207;

  explicit LightPropDlg(const std::vector<Object*>& selection) : AccessoryPropDlg(selection) {}
  LightPropDlg(std::vector<Prop>* props, int32_t typeId) : AccessoryPropDlg(props, typeId) {}

  void UpdateControls() override;
  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kLightHelpTopic; }
  void OnControl(int32_t id, const std::string& text, bool final) override;
};

// The street light's page: the light page with the street light's help topics.
class StreetLightPropDlg : public LightPropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 94;
  static constexpr int32_t kStreetLightHelpTopic = 314;

  using LightPropDlg::LightPropDlg;
  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kStreetLightHelpTopic; }
};

}  // namespace caldrix
