#pragma once

#include <cstdint>
#include <vector>

#include "solids/geomobjpage.h"

namespace caldrix {

// The ramp's page: over the selected ramps ("ramp-properties") or over the ramp tool's
// template ("adding-a-ramp").
class RampPropDlg : public SolidPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 269;
  static constexpr int32_t kToolHelpTopic = 73;

  explicit RampPropDlg(const std::vector<Object*>& selection);
  RampPropDlg(std::vector<Prop>* props, int32_t typeId);
};

}  // namespace caldrix
