#pragma once

#include <cstdint>
#include <vector>

#include "accessories/accessorypage.h"

namespace caldrix {

// The part's page: the accessory's, with the part's help topics ("adding-a-part" over the
// tool's settings, "part-properties" over placed parts).
class PartPropDlg : public AccessoryPropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 56;
  static constexpr int32_t kPartHelpTopic = 228;

  explicit PartPropDlg(const std::vector<Object*>& selection) : AccessoryPropDlg(selection) {}
  PartPropDlg(std::vector<Prop>* props, int32_t typeId) : AccessoryPropDlg(props, typeId) {}

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kPartHelpTopic; }
};

}  // namespace caldrix
