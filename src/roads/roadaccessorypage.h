#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorypage.h"

namespace caldrix {

// The road accessory's page: the accessory's, with its own help topics ("adding-a-road-
// accessory" over the tool's settings, "road-accessory-properties" over placed ones).
class RoadAccessoryPropDlg : public AccessoryPropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 80;
  static constexpr int32_t kObjectHelpTopic = 279;

  explicit RoadAccessoryPropDlg(const std::vector<Object*>& selection)
      : AccessoryPropDlg(selection) {}
  RoadAccessoryPropDlg(std::vector<Prop>* props, int32_t typeId) : AccessoryPropDlg(props, typeId) {}

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
