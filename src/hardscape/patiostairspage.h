#pragma once

#include <cstdint>
#include <vector>

#include "panels/shapepropdlg.h"

namespace caldrix {

// The page of patio stairs, over the selected stairs or over the creation tool's settings: the
// main material with its plan look, point editing of the top edge, and rows enabled by the
// check boxes beside them (the total rise while it is not measured from the ground, the tread
// and riser materials while they are not the main one). UI thread only.
class PatioStairsPropDlg : public ShapePropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 233;
  static constexpr int32_t kToolHelpTopic = 109;

  explicit PatioStairsPropDlg(const std::vector<Object*>& selection);
  PatioStairsPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
  void UpdateControls() override;
};

}  // namespace caldrix
