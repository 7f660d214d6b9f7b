#pragma once

#include <cstdint>
#include <vector>

#include "objects/prop.h"
#include "panels/shapepropdlg.h"

namespace caldrix {

class Object;

// The property page of hedges, over the selected hedges or over the hedge tool's template (the
// next hedge's defaults). To the outline page it adds one rule: in point-edit mode the point
// height row is enabled only while a point is selected. UI thread only.
class HedgePropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kTemplateHelpTopic = 29;
  static constexpr int32_t kObjectHelpTopic = 187;

  explicit HedgePropDlg(const std::vector<Object*>& selection);
  HedgePropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kTemplateHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
};

PropDlg* MakeHedgeCreationPage(std::vector<Prop>* props, int32_t typeId);

}  // namespace caldrix
