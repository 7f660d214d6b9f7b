#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The sprinkler line's page: the outline page with its point editing and curve type.
class SprinklerLinePropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 91;
  static constexpr int32_t kObjectHelpTopic = 309;

  explicit SprinklerLinePropDlg(const std::vector<Object*>& selection);
  SprinklerLinePropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
