#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of photo edgings, over the selected edgings or over the creation tool's settings:
// width and material, and the point editing of the line. UI thread only.
class PhotoEdgingPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 157;
  static constexpr int32_t kToolHelpTopic = 105;

  explicit PhotoEdgingPropDlg(const std::vector<Object*>& selection);
  PhotoEdgingPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
