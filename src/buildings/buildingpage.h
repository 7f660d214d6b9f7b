#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of houses, over the selected houses or over the house tool's settings: the shape
// page with point editing, the roof's plan look and the siding material. UI thread only.
class BuildingPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 193;
  static constexpr int32_t kToolHelpTopic = 33;

  explicit BuildingPropDlg(const std::vector<Object*>& selection);
  BuildingPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
