#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of pool water areas, over the selected areas or over the creation tool's settings:
// the shape page with point editing and the curve type, without material parts. UI thread
// only.
class PoolWaterPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 258;
  static constexpr int32_t kToolHelpTopic = 113;

  explicit PoolWaterPropDlg(const std::vector<Object*>& selection);
  PoolWaterPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
