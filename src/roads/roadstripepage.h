#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The road stripe's page, over the selected stripes or over the creation tool's settings: the
// shape page with point editing and the curve type, no material parts.
class RoadStripePropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kToolHelpTopic = 82;
  static constexpr int32_t kStripeHelpTopic = 282;

  explicit RoadStripePropDlg(const std::vector<Object*>& selection);
  RoadStripePropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kStripeHelpTopic; }
};

}  // namespace caldrix
