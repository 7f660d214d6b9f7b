#pragma once

#include <cstdint>
#include <vector>

#include "water/rockedgepage.h"

namespace caldrix {

// The page of ponds, over the selected ponds or over the pond tool's settings. UI thread only.
class PondPropDlg : public RockEdgePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 67;
  static constexpr int32_t kObjectHelpTopic = 250;

  explicit PondPropDlg(const std::vector<Object*>& selection);
  PondPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
