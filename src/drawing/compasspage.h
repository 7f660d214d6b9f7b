#pragma once

#include <cstdint>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

// The plain page of the design's compass: its size and its angle, the design's north. UI
// thread only.
class CompassPropDlg : public PropDlg {
 public:
  static constexpr int32_t kHelpTopic = 131;

  explicit CompassPropDlg(const std::vector<Object*>& selection);

  int32_t GetHelpTopic() override { return kHelpTopic; }
};

}  // namespace caldrix
