#pragma once

#include <cstdint>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

// The page of curb ramps, over the selected ramps or over the ramp tool's settings: the
// ramp's width along its host's edge. UI thread only.
class CurbRampPropDlg : public PropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 144;
  static constexpr int32_t kToolHelpTopic = 19;

  explicit CurbRampPropDlg(const std::vector<Object*>& selection);
  CurbRampPropDlg(std::vector<Prop>* props, int32_t typeId);

  int32_t GetHelpTopic() override { return isTemplate ? kToolHelpTopic : kObjectHelpTopic; }
};

}  // namespace caldrix
