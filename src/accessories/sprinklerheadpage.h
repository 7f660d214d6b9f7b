#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorypage.h"

namespace caldrix {

// The sprinkler head's page: the accessory's, with the sprinkler head's help topics ("adding a
// sprinkler head" over the tool's settings, "sprinkler head properties" over placed heads).
class SprinklerHeadPropDlg : public AccessoryPropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 90;
  static constexpr int32_t kObjectHelpTopic = 308;

  explicit SprinklerHeadPropDlg(const std::vector<Object*>& selection)
      : AccessoryPropDlg(selection) {}
  SprinklerHeadPropDlg(std::vector<Prop>* props, int32_t typeId)
      : AccessoryPropDlg(props, typeId) {}

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
