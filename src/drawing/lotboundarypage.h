#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of lot boundaries, over the selected boundaries or over the creation tool's
// template: the outline page, with the label rows (bearings, units, font, style, height and
// colour) usable only while "show text in the plan" is ticked. UI thread only.
class LotBoundaryPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 42;
  static constexpr int32_t kObjectHelpTopic = 211;

  explicit LotBoundaryPropDlg(const std::vector<Object*>& selection);
  LotBoundaryPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
};

}  // namespace caldrix
