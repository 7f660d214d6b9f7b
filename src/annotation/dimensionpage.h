#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of 3D dimensions: the outline page with point editing (row 19) and the curve
// commands (row 21), no material pages. Over the tool's settings it answers the help topic
// "adding-a-3d-dimension", over placed dimensions "3d-dimension-properties". UI thread only.
class DimensionPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 11;
  static constexpr int32_t kObjectHelpTopic = 3;

  explicit DimensionPropDlg(const std::vector<Object*>& selection);
  DimensionPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
