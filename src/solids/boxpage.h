#pragma once

#include <cstdint>
#include <vector>

#include "solids/geomobjpage.h"

namespace caldrix {

// The box's page: over the selected boxes ("box-properties") or over the box tool's template
// ("adding-a-box").
class BoxPropDlg : public SolidPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 127;
  static constexpr int32_t kToolHelpTopic = 13;

  explicit BoxPropDlg(const std::vector<Object*>& selection);
  BoxPropDlg(std::vector<Prop>* props, int32_t typeId);
};

}  // namespace caldrix
