#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of rock borders, over the selected borders or over the creation tool's settings:
// the shape page with point editing and the stones' material. UI thread only.
class RockBorderPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 283;
  static constexpr int32_t kToolHelpTopic = 84;

  explicit RockBorderPropDlg(const std::vector<Object*>& selection);
  RockBorderPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
